#pragma once
// Where the canvas's objects stand and what a point on the canvas hits.
// Images take the size of their thumbnail; a kind without one stands as a
// placeholder box, so that it keeps its slot and is saved back unchanged.
#include <cstdint>

#include "editor/editor_model.h"
#include "level/catalogue.h"

inline constexpr int32_t kPlaceholderSize = 35;  // the usual thumbnail size

struct ImageBox {
  int32_t Width = 0;
  int32_t Height = 0;
  bool Placeholder = false;  // the catalogue has no thumbnail for the kind
};

ImageBox SpriteImageBox(const Catalogue& pictures, int kind);
ImageBox BGImageBox(const Catalogue& pictures, int kind);

// The topmost object at (x, y). Stacking, back to front: coloured areas,
// background objects, sprites, each in slot order, as the game draws them.
CanvasHit ObjectAt(const EditorModel& m, const Catalogue& pictures, int32_t x, int32_t y);

// The rectangle an object covers on the canvas; empty for a free slot.
struct CanvasRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
};
CanvasRect ObjectRect(const EditorModel& m, const Catalogue& pictures, CanvasHit what);
