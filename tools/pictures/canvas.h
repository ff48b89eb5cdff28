#pragma once
// A small pixel canvas for drawing the game's pictures by hand-placed shapes.
// Every pixel is either fully opaque (0xFFRRGGBB) or fully transparent (0), so
// the masks the game derives from the pictures are exact.
#include <cstdint>
#include <string>
#include <vector>

namespace art {

using Colour = uint32_t;
inline constexpr Colour kClear = 0;
constexpr Colour Rgb(uint32_t rgb) { return 0xFF000000u | rgb; }

struct Pt {
  double x, y;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, kClear) {}

  int Width() const { return w_; }
  int Height() const { return h_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Colour At(int x, int y) const { return Inside(x, y) ? px_[Index(x, y)] : kClear; }
  bool Opaque(int x, int y) const { return At(x, y) != kClear; }
  const std::vector<Colour>& Pixels() const { return px_; }

  void Set(int x, int y, Colour c) {
    if (Inside(x, y)) px_[Index(x, y)] = c;
  }
  // Sets only where something is drawn already (details stay inside the figure).
  void Paint(int x, int y, Colour c) {
    if (Opaque(x, y)) Set(x, y, c);
  }

  // Filled shapes; corners and edges inclusive, coordinates in pixels.
  void Rect(int x0, int y0, int x1, int y1, Colour c);
  void Ellipse(double cx, double cy, double rx, double ry, Colour c);
  void Ring(double cx, double cy, double rx, double ry, double thickness, Colour c);
  void Poly(const std::vector<Pt>& pts, Colour c);
  void Line(int x0, int y0, int x1, int y1, Colour c);
  // A run of points joined by lines.
  void Path(const std::vector<Pt>& pts, Colour c);

  // The same shapes, but only over pixels already drawn (patches, shading).
  void PaintEllipse(double cx, double cy, double rx, double ry, Colour c);
  void PaintPoly(const std::vector<Pt>& pts, Colour c);

  // Every clear pixel that touches the figure side-on becomes the outline.
  void Outline(Colour c);
  // Pixels of colour `from` within `depth` pixels of the figure's edge in
  // direction (dx, dy) turn `to`: shade on the far side, light on the near.
  void EdgeShade(Colour from, Colour to, int dx, int dy, int depth);
  void Replace(Colour from, Colour to);
  // Copies the opaque pixels of src with its top-left at (x, y).
  void Stamp(const Canvas& src, int x, int y);
  // The part with its own outline laid over what is drawn: parts drawn later
  // stand in front, their outline separating them from the parts behind.
  void Layer(const Canvas& part, Colour outline);
  Canvas Mirrored() const;
  // Every pixel of the figure moved by (dx, dy), clipped.
  Canvas Shifted(int dx, int dy) const;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
  template <typename Inside>
  void FillWhere(Inside inside, Colour c, bool onlyDrawn);

  int w_ = 0, h_ = 0;
  std::vector<Colour> px_;
};

}  // namespace art
