/*
 * Keeps the chosen canvas objects as a list without duplicates or Bare hits, and finds the objects
 * of one layer under a point or inside a band. Both searches count the layer's slots from 1 and
 * pass over slots whose ObjectRect is empty. ForgetFreedSelection filters the model's selection
 * once slots may have been freed.
 */
#include "editor/canvas_selection.h"

#include <algorithm>

#include "editor/canvas_edit.h"
#include "editor/canvas_objects.h"
#include "editor/editor_model.h"

bool CanvasSelection::Contains(CanvasHit what) const {
  return std::find(items_.begin(), items_.end(), what) != items_.end();
}

void CanvasSelection::Only(CanvasHit what) {
  items_.clear();
  // Going through Add means that a Bare hit leaves the selection empty.
  Add(what);
}

void CanvasSelection::Add(CanvasHit what) {
  if (what.Target != CanvasTarget::Bare && !Contains(what)) items_.push_back(what);
}

void CanvasSelection::Remove(CanvasHit what) { items_.erase(std::remove(items_.begin(), items_.end(), what), items_.end()); }

void CanvasSelection::Toggle(CanvasHit what) {
  if (Contains(what)) Remove(what);
  else Add(what);
}

CanvasTarget PageLayer(const EditorModel& m) {
  switch (m.Palette.Layer) {
    case PaletteLayer::Sprite: return CanvasTarget::Sprite;
    case PaletteLayer::Background: return CanvasTarget::BG;
    case PaletteLayer::Colors: return CanvasTarget::Area;
    case PaletteLayer::LevelOptions: break;
  }
  return CanvasTarget::Bare;
}

namespace {

int SlotsOf(CanvasTarget layer) {
  switch (layer) {
    case CanvasTarget::Sprite: return kSpriteSlots;
    case CanvasTarget::BG: return kBGArraySlots;
    case CanvasTarget::Area: return kColourSlots;
    case CanvasTarget::Bare: break;
  }
  // Zero slots make both searches find nothing on a Bare layer.
  return 0;
}

}  // namespace

CanvasHit ObjectOfLayerAt(const EditorModel& m, const Catalogue& pictures, CanvasTarget layer, int32_t x, int32_t y) {
  // The highest slot is drawn last, so it is the one on top.
  for (int i = SlotsOf(layer); i >= 1; --i) {
    const CanvasRect r = ObjectRect(m, pictures, {layer, i});
    if (r.Empty()) continue;
    // The right and bottom edges lie outside: Left 10 with Width 5 covers x 10 to 14. The 64-bit
    // sums cannot overflow near the int32 limit.
    if (x >= r.Left && y >= r.Top && int64_t{x} < int64_t{r.Left} + r.Width && int64_t{y} < int64_t{r.Top} + r.Height)
      return {layer, i};
  }
  return {};
}

std::vector<CanvasHit> ObjectsInBand(const EditorModel& m, const Catalogue& pictures, CanvasTarget layer, int32_t x0,
                                     int32_t y0, int32_t x1, int32_t y1) {
  const int64_t l = std::min(x0, x1), t = std::min(y0, y1), r = std::max(x0, x1), b = std::max(y0, y1);
  std::vector<CanvasHit> inside;
  for (int i = 1; i <= SlotsOf(layer); ++i) {
    const CanvasRect o = ObjectRect(m, pictures, {layer, i});
    if (o.Empty()) continue;
    // Both corners belong to the band, hence the + 1: corners 10 and 14 hold Left 10 with Width 5,
    // as 15 <= 14 + 1.
    if (o.Left >= l && o.Top >= t && int64_t{o.Left} + o.Width <= r + 1 && int64_t{o.Top} + o.Height <= b + 1)
      inside.push_back({layer, i});
  }
  return inside;
}

void ForgetFreedSelection(EditorModel& m) {
  CanvasSelection kept;
  for (CanvasHit h : m.Selected.Items()) {
    int32_t l = 0, t = 0;
    // Only the result matters here; the position is dropped. Adding in turn keeps the order of
    // choice.
    if (ObjectPosition(m, h, l, t)) kept.Add(h);
  }
  m.Selected = kept;
}
