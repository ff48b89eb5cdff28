#pragma once
// Pixel surfaces and the block transfers the game draws with. A pixel is
// 0xAARRGGBB in memory (the layout of a 32-bit Qt image); game pictures and
// the level's off-screen image are opaque. Level files store colours as
// Windows colour values 0x00BBGGRR, turned into pixels with FromWinColor.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A rectangle of pixels: left, top, width and height.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};

// The parts of a surface written since the record was last emptied: up to
// kMost rectangles, past that one box round all of them. A fixed array, so
// that noting a frame's writes allocates nothing.
class WriteRecord {
 public:
  static constexpr size_t kMost = 64;
  void Add(PixelRect r);
  void Add(const WriteRecord& other);
  void Clear() { n_ = 0; }
  bool Empty() const { return n_ == 0; }
  size_t Size() const { return n_; }
  const PixelRect* begin() const { return rects_; }
  const PixelRect* end() const { return rects_ + n_; }

 private:
  PixelRect rects_[kMost];
  size_t n_ = 0;
};

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major, width * height
  // Every drawing routine below notes here what it wrote. Code that writes
  // pixels directly must note it too (the whole surface, when unsure).
  WriteRecord Written;

  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0xFF000000u)
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {
    NoteAll();
  }
  void NoteAll() { Written.Add({0, 0, width, height}); }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Empty() const { return width <= 0 || height <= 0; }
};

inline constexpr uint32_t FromWinColor(uint32_t bgr) {
  return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
inline constexpr uint32_t ToWinColor(uint32_t argb) {
  return ((argb & 0xFFu) << 16) | (argb & 0xFF00u) | ((argb >> 16) & 0xFFu);
}

// Fills the whole surface.
void Clear(Bitmap& dst, uint32_t argb);

// Copies the rectangle r of src to the same place of dst, clipped to both.
void CopyRect(Bitmap& dst, const Bitmap& src, PixelRect r);

// Block transfers of the rectangle (x, y, w, h) of dst, read from src's origin,
// clipped to both surfaces: SRCAND (dst &= src) and SRCPAINT (dst |= src).
void BlitAnd(Bitmap& dst, int x, int y, int w, int h, const Bitmap& src);
void BlitOr(Bitmap& dst, int x, int y, int w, int h, const Bitmap& src);

// The masked draw: the mask with AND, then the picture with OR (one pass
// over the pixels when both have the same size; the result is the same).
void MaskedDraw(Bitmap& dst, int x, int y, int w, int h, const Bitmap& mask, const Bitmap& pic);
// The same draw, only where it falls inside within. Drawing one picture again
// over what it drew changes nothing, so the parts of a draw may overlap.
void MaskedDraw(Bitmap& dst, int x, int y, int w, int h, const Bitmap& mask, const Bitmap& pic, PixelRect within);

// A box from corner (x1, y1) to corner (x2, y2), outlined and filled in one
// colour, both corners included (the corners may come in any order).
void FillBox(Bitmap& dst, long long x1, long long y1, long long x2, long long y2, uint32_t argb);

// Boxes as FillBox draws them, one after the other (a later one covers an
// earlier one); the surface ends up the same, but each pixel is written once.
struct Box {
  long long x1, y1, x2, y2;
  uint32_t argb;
};
void FillBoxes(Bitmap& dst, const Box* boxes, size_t count);

// Text output onto a surface, provided by the window-system side.
struct FontSpec {
  std::string name = "Arial";
  int points = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

class TextPainter {
 public:
  virtual ~TextPainter() = default;
  // Draws text with its top-left at (x, y), transparent background, and
  // notes in dst.Written every pixel it may have touched.
  virtual void TextOut(Bitmap& dst, int x, int y, const std::string& text, const FontSpec& font,
                       uint32_t argb) = 0;
};

TextPainter& Text();
void SetTextPainter(TextPainter* painter);  // nullptr: text is not drawn
// The calling thread's own painter over the process's (nullptr: the process's).
TextPainter* ThreadTextPainter();
void SetThreadTextPainter(TextPainter* painter);

}  // namespace platform
