#pragma once
// The objects chosen on the canvas, and what a press finds on each page: the
// Sprite page works on sprites, the Background page on background objects,
// the Colors page on coloured areas; a press on an object of another layer
// passes through to the page's own.
#include <cstdint>
#include <vector>

#include "editor/canvas_model.h"

struct EditorModel;
class Catalogue;

// The chosen objects, in the order they were chosen. A single object converts
// to a selection of one, and compares equal to one.
class CanvasSelection {
 public:
  CanvasSelection() = default;
  CanvasSelection(CanvasHit one) { Only(one); }  // NOLINT: a selection of one

  bool Empty() const { return items_.empty(); }
  size_t Size() const { return items_.size(); }
  const std::vector<CanvasHit>& Items() const { return items_; }
  bool Contains(CanvasHit what) const;
  // The first chosen, or Bare when nothing is.
  CanvasHit First() const { return items_.empty() ? CanvasHit{} : items_.front(); }

  void Clear() { items_.clear(); }
  void Only(CanvasHit what);
  void Add(CanvasHit what);
  void Remove(CanvasHit what);
  void Toggle(CanvasHit what);

  bool operator==(const CanvasSelection&) const = default;
  bool operator==(CanvasHit one) const { return items_.size() == 1 && items_[0] == one; }

 private:
  std::vector<CanvasHit> items_;
};

// The layer the chosen palette page works on: Bare for the level options.
CanvasTarget PageLayer(const EditorModel& m);

// The topmost object of one layer at (x, y), or Bare.
CanvasHit ObjectOfLayerAt(const EditorModel& m, const Catalogue& pictures, CanvasTarget layer, int32_t x, int32_t y);

// The objects of one layer that lie wholly inside the band between two corners.
std::vector<CanvasHit> ObjectsInBand(const EditorModel& m, const Catalogue& pictures, CanvasTarget layer, int32_t x0,
                                     int32_t y0, int32_t x1, int32_t y1);

// Drops chosen objects whose slot is no longer used (after undo, open, removal).
void ForgetFreedSelection(EditorModel& m);
