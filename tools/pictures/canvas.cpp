/*
 * Rasterises shapes and finishing effects into a grid of pixels that are either opaque or clear.
 * Filled curves and polygons go through one scan that asks a predicate about each pixel centre.
 * Writes go through Set, which drops pixels off the canvas, and reads off the canvas give clear,
 * so shapes may overhang the edges. Outline and EdgeShade judge the figure by which pixels are
 * clear, so the order of drawing, shading and outlining changes the result.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace art {

// Shapes are tested at pixel centres: pixel (x, y) covers [x, x+1) x [y, y+1).
template <typename InsideFn>
void Canvas::FillWhere(InsideFn inside, Colour c, bool onlyDrawn) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (inside(x + 0.5, y + 0.5) && (!onlyDrawn || Opaque(x, y))) Set(x, y, c);
}

void Canvas::Rect(int x0, int y0, int x1, int y1, Colour c) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Set(x, y, c);
}

namespace {

bool InEllipse(double px, double py, double cx, double cy, double rx, double ry) {
  const double dx = (px - cx) / rx, dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

// Even-odd rule.
bool InPoly(double px, double py, const std::vector<Pt>& p) {
  bool in = false;
  // j starts at the last point, which closes the polygon. With no points the index wraps, but the
  // loop body never runs.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // The strict test on both ends counts a shared corner once and skips level edges, so the
    // division below never meets zero.
    if ((p[i].y > py) != (p[j].y > py)) {
      const double x = p[j].x + (py - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y);
      if (px < x) in = !in;
    }
  }
  return in;
}

}  // namespace

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Colour c) {
  FillWhere([&](double x, double y) { return InEllipse(x, y, cx, cy, rx, ry); }, c, false);
}

void Canvas::PaintEllipse(double cx, double cy, double rx, double ry, Colour c) {
  FillWhere([&](double x, double y) { return InEllipse(x, y, cx, cy, rx, ry); }, c, true);
}

void Canvas::Ring(double cx, double cy, double rx, double ry, double t, Colour c) {
  FillWhere([&](double x, double y) {
    return InEllipse(x, y, cx, cy, rx, ry) && !InEllipse(x, y, cx, cy, rx - t, ry - t);
  }, c, false);
}

void Canvas::Poly(const std::vector<Pt>& pts, Colour c) {
  FillWhere([&](double x, double y) { return InPoly(x, y, pts); }, c, false);
}

void Canvas::PaintPoly(const std::vector<Pt>& pts, Colour c) {
  FillWhere([&](double x, double y) { return InPoly(x, y, pts); }, c, true);
}

void Canvas::Line(int x0, int y0, int x1, int y1, Colour c) {
  // Bresenham's line with dy kept negative. From (0, 0) to (3, 1) err starts at 2 and the pixels
  // are (0,0), (1,0), (2,1), (3,1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Canvas::Path(const std::vector<Pt>& pts, Colour c) {
  for (size_t i = 1; i < pts.size(); ++i)
    Line(static_cast<int>(pts[i - 1].x), static_cast<int>(pts[i - 1].y), static_cast<int>(pts[i].x),
         static_cast<int>(pts[i].y), c);
}

void Canvas::Outline(Colour c) {
  // Results go to a copy while the tests read the old pixels; writing in place would let the
  // outline grow from itself.
  std::vector<Colour> out = px_;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (!Opaque(x, y) && (Opaque(x - 1, y) || Opaque(x + 1, y) || Opaque(x, y - 1) || Opaque(x, y + 1)))
        out[Index(x, y)] = c;
  px_ = std::move(out);
}

void Canvas::EdgeShade(Colour from, Colour to, int dx, int dy, int depth) {
  std::vector<Colour> out = px_;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (At(x, y) != from) continue;
      // Only clear pixels count as an edge, and off the canvas is clear too; another opaque colour
      // next door is no edge.
      for (int k = 1; k <= depth; ++k)
        if (!Opaque(x + dx * k, y + dy * k)) {
          out[Index(x, y)] = to;
          break;
        }
    }
  px_ = std::move(out);
}

void Canvas::Replace(Colour from, Colour to) {
  for (auto& p : px_)
    if (p == from) p = to;
}

void Canvas::Stamp(const Canvas& src, int ox, int oy) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x)
      if (src.Opaque(x, y)) Set(ox + x, oy + y, src.At(x, y));
}

void Canvas::Layer(const Canvas& part, Colour outline) {
  Canvas p = part;
  p.Outline(outline);
  Stamp(p, 0, 0);
}

Canvas Canvas::Mirrored() const {
  Canvas m(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) m.Set(w_ - 1 - x, y, At(x, y));
  return m;
}

Canvas Canvas::Shifted(int dx, int dy) const {
  Canvas m(w_, h_);
  m.Stamp(*this, dx, dy);
  return m;
}

}  // namespace art
