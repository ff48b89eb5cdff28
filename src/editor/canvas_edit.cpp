/*
 * Turns mouse presses and moves into changes of the editor model, and offers direct edits of one
 * object named by a CanvasHit or slot. PressCanvas acts by State.EditLayer: a sprite or background
 * object is placed with one press, while a coloured area starts with one press, follows
 * MoveOverCanvas and is fixed by the next. CurrentSlot carries the area from the press to the
 * moves. Objects live in fixed slots whose Visible flag marks them as taken, so removing one only
 * clears the flag.
 */
#include "editor/canvas_edit.h"

#include <algorithm>

#include "editor/sprite_config.h"

namespace {

// Returns the lowest slot from 1 to last whose image is hidden, or 0 when all are taken. Slot 0
// can mean "full" because it never holds an object.
template <typename A>
int FirstFree(const A& slots, int last) {
  for (int i = 1; i <= last; ++i)
    if (!slots[static_cast<size_t>(i)].Visible) return i;
  return 0;
}

void PlaceSprite(EditorModel& m, int32_t x, int32_t y) {
  CanvasModel& c = m.TheCanvas();
  // Cleared before the checks, so a refused placement leaves no slot current instead of the
  // previous one.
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
  // The search ends at kBGSlots, not at kBGArraySlots, which sizes the array.
  const int i = FirstFree(c.bg, kBGSlots);
  if (i == 0) return;
  const auto n = static_cast<size_t>(i);
  c.CurrentSlot = static_cast<int16_t>(i);
  c.bg[n] = {true, x, y};
  m.State.BGKind(n) = m.State.SelectedKind;
  m.State.BGFore(n) = m.ThePalette().chkFore ? kTrue : kFalse;
}

// Begins an area at the pressed point and switches to the stretch layer, which makes later mouse
// moves resize it. Without a swatch for the selected kind or a free slot, the layer stays as it is
// and the next press tries again.
void StartArea(EditorModel& m, const Catalogue& pictures, int32_t x, int32_t y) {
  CanvasModel& c = m.TheCanvas();
  c.CurrentSlot = kNoSlot;
  auto colour = pictures.SwatchColor(m.State.SelectedKind);
  if (!colour) return;
  const int i = FirstFree(c.shpColor, kColourSlots);
  if (i == 0) return;
  c.CurrentSlot = static_cast<int16_t>(i);
  // The area starts at 10 by 10 pixels, so it can be seen and hit even if the mouse never moves
  // before the fixing press.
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
  // The position labels are updated on every layer; only stretching goes further.
  if (m.State.EditLayer != kLayerStretch) return;
  if (!IsColourSlot(c.CurrentSlot)) return;
  ColourArea& a = c.shpColor[static_cast<size_t>(c.CurrentSlot)];
  // The corner follows the mouse only to the right of and below the start.
  const int64_t w = static_cast<int64_t>(x) - a.Left;
  // The difference is taken in 64 bits, since subtracting a negative corner from a large
  // coordinate could overflow 32.
  const int64_t h = static_cast<int64_t>(y) - a.Top;
  // Both sides must be positive or neither changes. With the start at (100, 50), a move to (130,
  // 90) gives 30 by 40; a further move to (90, 95) gives a width of -10 and leaves 30 by 40.
  if (w <= 0 || h <= 0) return;
  a.Width = static_cast<int32_t>(w);
  a.Height = static_cast<int32_t>(h);
}

// The left button picks the sprite for the dialog; either other button frees its slot and returns
// false, so no dialog is shown.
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

// Also serves as the check that an object exists: MoveObject and RemoveObject call it before they
// index a slot. left and top are written only when it returns true.
bool ObjectPosition(const EditorModel& m, CanvasHit what, int32_t& left, int32_t& top) {
  const CanvasModel& c = m.Canvas;
  // A negative slot wraps to a huge index here, which is harmless because each case tests the
  // slot's range before using n.
  const auto n = static_cast<size_t>(what.Slot);
  switch (what.Target) {
    case CanvasTarget::Sprite:
      if (!IsSpriteSlot(what.Slot) || !c.Enemy[n].Visible) return false;
      left = c.Enemy[n].Left;
      top = c.Enemy[n].Top;
      return true;
    case CanvasTarget::BG:
      if (!IsBGSlot(what.Slot) || !c.bg[n].Visible) return false;
      left = c.bg[n].Left;
      top = c.bg[n].Top;
      return true;
    case CanvasTarget::Area:
      if (!IsColourSlot(what.Slot) || !c.shpColor[n].Visible) return false;
      left = c.shpColor[n].Left;
      top = c.shpColor[n].Top;
      return true;
    case CanvasTarget::Bare: break;
  }
  return false;
}

void MoveObject(EditorModel& m, CanvasHit what, int32_t left, int32_t top) {
  // The old position is not needed; the call only rejects free or out-of-range slots.
  int32_t l = 0, t = 0;
  if (!ObjectPosition(m, what, l, t)) return;
  // Positions are written to the file as 16-bit numbers.
  left = std::clamp<int32_t>(left, -32768, 32767);
  // A top of 40000, for example, is stored as 32767.
  top = std::clamp<int32_t>(top, -32768, 32767);
  CanvasModel& c = m.Canvas;
  const auto n = static_cast<size_t>(what.Slot);
  switch (what.Target) {
    case CanvasTarget::Sprite: c.Enemy[n].Left = left; c.Enemy[n].Top = top; break;
    case CanvasTarget::BG: c.bg[n].Left = left; c.bg[n].Top = top; break;
    case CanvasTarget::Area: c.shpColor[n].Left = left; c.shpColor[n].Top = top; break;
    case CanvasTarget::Bare: break;
  }
}

void RemoveObject(EditorModel& m, CanvasHit what) {
  int32_t l = 0, t = 0;
  if (!ObjectPosition(m, what, l, t)) return;
  CanvasModel& c = m.Canvas;
  const auto n = static_cast<size_t>(what.Slot);
  switch (what.Target) {
    case CanvasTarget::Sprite: c.Enemy[n].Visible = false; break;
    case CanvasTarget::BG: c.bg[n].Visible = false; break;
    case CanvasTarget::Area: c.shpColor[n].Visible = false; break;
    case CanvasTarget::Bare: break;
  }
  // The selection must not keep naming a slot that the next placement may fill with a different
  // object.
  m.Selected.Remove(what);
}

void ResizeArea(EditorModel& m, int slot, int32_t width, int32_t height) {
  if (!IsColourSlot(slot)) return;
  ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(slot)];
  if (!a.Visible) return;
  // A width of 0 or less becomes 1, so the area keeps at least one pixel that can be hit.
  a.Width = std::clamp<int32_t>(width, 1, 32767);
  a.Height = std::clamp<int32_t>(height, 1, 32767);
}

// Slot, visibility and swatch are all checked before the write, so a false result leaves the
// colour unchanged.
bool RecolourArea(EditorModel& m, const Catalogue& pictures, int slot, int index) {
  if (!IsColourSlot(slot)) return false;
  ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(slot)];
  auto colour = pictures.SwatchColor(index);
  if (!a.Visible || !colour) return false;
  a.FillColor = static_cast<int32_t>(*colour);
  return true;
}
