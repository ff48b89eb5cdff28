/*
 * Applies moves, removals and copies to the whole selection by way of the single-object functions
 * and Put. Copying takes a snapshot of each chosen object with its values, and Put writes such
 * snapshots into free slots and selects the results. Pasting and duplicating differ only in where
 * the snapshots come from and how the offset is found.
 */
#include "editor/canvas_group.h"

#include <algorithm>
#include <climits>

#include "editor/canvas_edit.h"
#include "editor/editor_model.h"

std::vector<PlacedAt> SelectionPlaces(const EditorModel& m) {
  std::vector<PlacedAt> places;
  for (CanvasHit h : m.Selected.Items()) {
    PlacedAt p{h};
    if (ObjectPosition(m, h, p.Left, p.Top)) places.push_back(p);
  }
  return places;
}

void MoveGroupBy(EditorModel& m, const std::vector<PlacedAt>& from, int32_t dx, int32_t dy) {
  // The offset counts from the recorded places, not the current ones, so repeated calls during a
  // drag do not add up. An object recorded at 40 and moved by 5, then by 8, ends at 48.
  for (const PlacedAt& p : from) MoveObject(m, p.What, p.Left + dx, p.Top + dy);
}

void RemoveSelection(EditorModel& m) {
  // RemoveObject takes each hit out of m.Selected, so the loop walks a copy that does not change
  // beneath it.
  const CanvasSelection chosen = m.Selected;
  for (CanvasHit h : chosen.Items()) RemoveObject(m, h);
  m.Selected.Clear();
}

namespace {

std::vector<CopiedObject> Copy(const EditorModel& m) {
  std::vector<CopiedObject> out;
  for (CanvasHit h : m.Selected.Items()) {
    CopiedObject c{h.Target, h.Slot};
    if (!ObjectPosition(m, h, c.Left, c.Top)) continue;
    const auto n = static_cast<size_t>(h.Slot);
    switch (h.Target) {
      case CanvasTarget::Sprite: c.Sprite = m.State.Sprites(n); break;
      case CanvasTarget::BG:
        c.BGKind = m.State.BGKind(n);
        c.BGFore = m.State.BGFore(n);
        break;
      case CanvasTarget::Area: c.Area = m.Canvas.shpColor[n]; break;
      // This continues the outer loop, so nothing is pushed for a bare hit.
      case CanvasTarget::Bare: continue;
    }
    out.push_back(c);
  }
  // Pasted in layer and slot order, so they stack among themselves as they did.
  std::sort(out.begin(), out.end(), [](const CopiedObject& a, const CopiedObject& b) {
    // Targets compare in enum order: areas, then sprites, then background objects.
    return a.Target != b.Target ? a.Target < b.Target : a.Slot < b.Slot;
  });
  return out;
}

template <typename A>
int FreeSlot(const A& slots, int last) {
  for (int i = 1; i <= last; ++i)
    if (!slots[static_cast<size_t>(i)].Visible) return i;
  return 0;
}

// Puts the objects dx, dy from where they were copied; returns how many found no slot.
int Put(EditorModel& m, const std::vector<CopiedObject>& objects, int64_t dx, int64_t dy) {
  CanvasModel& c = m.TheCanvas();
  CanvasSelection pasted;
  int left = 0;
  for (const CopiedObject& o : objects) {
    // The sum is made in 64 bits and then held to the 16-bit range that MoveObject also keeps.
    const auto x = static_cast<int32_t>(std::clamp<int64_t>(o.Left + dx, INT16_MIN, INT16_MAX));
    const auto y = static_cast<int32_t>(std::clamp<int64_t>(o.Top + dy, INT16_MIN, INT16_MAX));
    int i = 0;
    switch (o.Target) {
      case CanvasTarget::Sprite:
        // The break leaves i at 0, which is counted below as an object without a slot. A
        // successful placement sets Visible, so the next search passes over that slot.
        if ((i = FreeSlot(c.Enemy, kSpriteSlots)) == 0) break;
        c.Enemy[static_cast<size_t>(i)] = {true, x, y};
        m.State.Sprites(static_cast<size_t>(i)) = o.Sprite;
        break;
      case CanvasTarget::BG:
        if ((i = FreeSlot(c.bg, kBGSlots)) == 0) break;
        c.bg[static_cast<size_t>(i)] = {true, x, y};
        m.State.BGKind(static_cast<size_t>(i)) = o.BGKind;
        m.State.BGFore(static_cast<size_t>(i)) = o.BGFore;
        break;
      case CanvasTarget::Area:
        if ((i = FreeSlot(c.shpColor, kColourSlots)) == 0) break;
        c.shpColor[static_cast<size_t>(i)] = o.Area;
        c.shpColor[static_cast<size_t>(i)].Left = x;
        c.shpColor[static_cast<size_t>(i)].Top = y;
        break;
      case CanvasTarget::Bare: break;
    }
    if (i == 0) ++left;
    else pasted.Add({o.Target, i});
  }
  // Replaces the old selection even when nothing found a slot, which leaves it empty.
  m.Selected = pasted;
  return left;
}

}  // namespace

bool CopySelection(EditorModel& m) {
  std::vector<CopiedObject> objects = Copy(m);
  // An empty selection leaves the earlier clipboard contents in place.
  if (objects.empty()) return false;
  m.Clipboard.Objects = std::move(objects);
  return true;
}

int PasteAt(EditorModel& m, int32_t x, int32_t y) {
  if (m.Clipboard.Empty()) return 0;
  int32_t l = INT32_MAX, t = INT32_MAX;
  for (const CopiedObject& o : m.Clipboard.Objects) {
    l = std::min(l, o.Left);
    t = std::min(t, o.Top);
  }
  // The smallest left and top may come from different objects. Copies from (20, 30) and (50, 10)
  // have their corner at (20, 10); pasted at (100, 100) they shift by (80, 90) to (100, 120) and
  // (130, 100).
  return Put(m, m.Clipboard.Objects, int64_t{x} - l, int64_t{y} - t);
}

int DuplicateSelection(EditorModel& m, int32_t offset) {
  const std::vector<CopiedObject> objects = Copy(m);
  if (objects.empty()) return 0;
  return Put(m, objects, offset, offset);
}
