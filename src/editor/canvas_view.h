#pragma once
// How the designer sees the canvas: its zoom, and the grid that placing and
// dragging snap to. Neither is part of the level.
#include <cstdint>

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;
inline constexpr int kGridSteps[] = {5, 10, 20};

struct CanvasView {
  int Zoom = 1;          // canvas pixels a level pixel is drawn with, each way
  bool Grid = false;     // drawn, and placing and dragging snap to it
  int GridStep = 10;     // pixels
  bool ShowPointer = true;  // the big X/Y labels while the mouse is over the canvas
};

inline int ClampZoom(int z) { return z < kMinZoom ? kMinZoom : z > kMaxZoom ? kMaxZoom : z; }

// The nearest grid line to v when the grid is on; v as it is when it is off.
inline int32_t Snap(const CanvasView& view, int32_t v) {
  if (!view.Grid || view.GridStep <= 1) return v;
  const int64_t s = view.GridStep;
  const int64_t r = ((static_cast<int64_t>(v) % s) + s) % s;  // how far past the line below
  const int64_t down = static_cast<int64_t>(v) - r;
  return static_cast<int32_t>(2 * r >= s ? down + s : down);  // halfway goes on
}

// The level pixel under a point of the window, with the view scrolled by
// (scrollX, scrollY) window pixels: every window pixel maps to exactly one.
inline int32_t LevelCoordinate(double windowAt, int scroll, int zoom) {
  const double level = (windowAt + scroll) / zoom;
  const auto whole = static_cast<int64_t>(level);
  return static_cast<int32_t>(level < 0 && static_cast<double>(whole) != level ? whole - 1 : whole);
}
