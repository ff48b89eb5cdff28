#include "editor/canvas_edit.h"

#include "editor/sprite_config.h"

namespace {

template <typename A>
int FirstFree(const A& slots, int last) {
  for (int i = 1; i <= last; ++i)
    if (!slots[static_cast<size_t>(i)].Visible) return i;
  return 0;
}

void PlaceSprite(EditorModel& m, int32_t x, int32_t y) {
  CanvasModel& c = m.TheCanvas();
  c.CurrentSlot = kNoSlot;
  // Only kinds the palette has a thumbnail for can stand on the canvas.
  if (!HasSpriteThumbIndex(m.State.SelectedKind)) return;
  const int i = FirstFree(c.Enemy, kSpriteSlots);
  if (i == 0) return;
  const auto n = static_cast<size_t>(i);
  c.CurrentSlot = static_cast<int16_t>(i);
  c.Enemy[n] = {true, x, y};
  EditorState& s = m.State;
  s.Sprites(n).SpriteKind = s.SelectedKind;
  // The new sprite takes the palette's values, as the dialog's Save would store them.
  StoreSpriteBoxes(s, i, m.ThePalette().NewSprite);
}

void PlaceBG(EditorModel& m, int32_t x, int32_t y) {
  CanvasModel& c = m.TheCanvas();
  c.CurrentSlot = kNoSlot;
  if (!HasBGThumbIndex(m.State.SelectedKind)) return;
  const int i = FirstFree(c.bg, kBGSlots);
  if (i == 0) return;
  const auto n = static_cast<size_t>(i);
  c.CurrentSlot = static_cast<int16_t>(i);
  c.bg[n] = {true, x, y};
  m.State.BGKind(n) = m.State.SelectedKind;
  m.State.BGFore(n) = m.ThePalette().chkFore ? kTrue : kFalse;
}

void StartArea(EditorModel& m, const Catalogue& pictures, int32_t x, int32_t y) {
  CanvasModel& c = m.TheCanvas();
  c.CurrentSlot = kNoSlot;
  auto colour = pictures.SwatchColor(m.State.SelectedKind);
  if (!colour) return;
  const int i = FirstFree(c.shpColor, kColourSlots);
  if (i == 0) return;
  c.CurrentSlot = static_cast<int16_t>(i);
  c.shpColor[static_cast<size_t>(i)] = {true, x, y, 10, 10, static_cast<int32_t>(*colour)};
  m.State.EditLayer = kLayerStretch;
}

}  // namespace

void PressCanvas(EditorModel& m, const Catalogue& pictures, MouseButton button, int32_t x, int32_t y) {
  if (button != MouseButton::Left) return;
  switch (m.State.EditLayer) {
    case kLayerSprite: PlaceSprite(m, x, y); break;
    case kLayerBG: PlaceBG(m, x, y); break;
    case kLayerColour: StartArea(m, pictures, x, y); break;
    case kLayerStretch:
      // Fixing an area never starts the next one.
      m.State.EditLayer = kLayerColour;
      break;
    default: break;
  }
}

void MoveOverCanvas(EditorModel& m, int32_t x, int32_t y) {
  CanvasModel& c = m.TheCanvas();
  c.XPos = std::to_string(x);
  c.YPos = std::to_string(y);
  if (m.State.EditLayer != kLayerStretch) return;
  if (!IsColourSlot(c.CurrentSlot)) return;
  ColourArea& a = c.shpColor[static_cast<size_t>(c.CurrentSlot)];
  // The corner follows the mouse only to the right of and below the start.
  const int64_t w = static_cast<int64_t>(x) - a.Left;
  const int64_t h = static_cast<int64_t>(y) - a.Top;
  if (w <= 0 || h <= 0) return;
  a.Width = static_cast<int32_t>(w);
  a.Height = static_cast<int32_t>(h);
}

bool PressSprite(EditorModel& m, int i, MouseButton button) {
  if (!IsSpriteSlot(i)) return false;
  if (button == MouseButton::Left) {
    m.State.ConfigSlot = static_cast<int16_t>(i);
    return true;
  }
  // The slot's values stay until it is filled again.
  m.TheCanvas().Enemy[static_cast<size_t>(i)].Visible = false;
  return false;
}

void ClickBG(EditorModel& m, int i, MouseButton button) {
  if (!IsBGSlot(i) || button == MouseButton::Middle) return;
  m.TheCanvas().bg[static_cast<size_t>(i)].Visible = false;
}
