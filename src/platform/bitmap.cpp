#include "platform/bitmap.h"

#include <algorithm>

namespace platform {
namespace {

struct Span {
  int x0, y0, x1, y1;  // destination rectangle, clipped, exclusive ends
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Span Clip(const Bitmap& dst, int x, int y, int w, int h, const Bitmap& src) {
  long long x0 = x, y0 = y;
  long long x1 = static_cast<long long>(x) + std::min(w, src.width);
  long long y1 = static_cast<long long>(y) + std::min(h, src.height);
  x0 = std::max<long long>(x0, 0);
  y0 = std::max<long long>(y0, 0);
  x1 = std::min<long long>(x1, dst.width);
  y1 = std::min<long long>(y1, dst.height);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(x0, x1)),
          static_cast<int>(std::max(y0, y1))};
}

// One row of a transfer; the two surfaces never overlap, which lets the
// compiler work on several pixels at once.
template <typename Op>
void BlitRow(uint32_t* __restrict d, const uint32_t* __restrict p, size_t n, Op op) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t k = 0; k < 8; ++k) d[i + k] = op(d[i + k], p[i + k]);
  }
  for (; i < n; ++i) d[i] = op(d[i], p[i]);
}

template <typename Op>
void Blit(Bitmap& dst, int x, int y, int w, int h, const Bitmap& src, Op op) {
  if (w <= 0 || h <= 0) return;
  Span s = Clip(dst, x, y, w, h, src);
  if (s.empty()) return;
  const size_t n = static_cast<size_t>(s.x1 - s.x0);
  for (int row = s.y0; row < s.y1; ++row) {
    uint32_t* d = &dst.pixels[static_cast<size_t>(row) * dst.width + static_cast<size_t>(s.x0)];
    const uint32_t* p = &src.pixels[static_cast<size_t>(row - y) * src.width + static_cast<size_t>(s.x0 - x)];
    BlitRow(d, p, n, op);
  }
}

class NoText final : public TextPainter {
 public:
  void TextOut(Bitmap&, int, int, const std::string&, const FontSpec&, uint32_t) override {}
};
NoText gNoText;
TextPainter* gText = &gNoText;

}  // namespace

void Clear(Bitmap& dst, uint32_t argb) { std::fill(dst.pixels.begin(), dst.pixels.end(), argb); }

void BlitAnd(Bitmap& dst, int x, int y, int w, int h, const Bitmap& src) {
  Blit(dst, x, y, w, h, src, [](uint32_t d, uint32_t s) { return d & s; });
}

void BlitOr(Bitmap& dst, int x, int y, int w, int h, const Bitmap& src) {
  Blit(dst, x, y, w, h, src, [](uint32_t d, uint32_t s) { return d | s; });
}

void FillBox(Bitmap& dst, long long x1, long long y1, long long x2, long long y2, uint32_t argb) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max<long long>(x1, 0);
  y1 = std::max<long long>(y1, 0);
  x2 = std::min<long long>(x2, dst.width - 1);
  y2 = std::min<long long>(y2, dst.height - 1);
  // A box wholly outside the surface draws nothing.
  if (x1 > x2 || y1 > y2) return;
  for (long long row = y1; row <= y2; ++row) {
    uint32_t* d = &dst.pixels[static_cast<size_t>(row) * dst.width];
    std::fill(d + x1, d + x2 + 1, argb);
  }
}

TextPainter& Text() { return *gText; }
void SetTextPainter(TextPainter* painter) { gText = painter ? painter : &gNoText; }

}  // namespace platform
