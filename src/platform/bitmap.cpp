#include "platform/bitmap.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {
namespace {

struct Span {
  int x0, y0, x1, y1;  // destination rectangle, clipped, exclusive ends
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The destination rectangle of a transfer, clipped to dst, to src's size and
// to within.
Span Clip(const Bitmap& dst, int x, int y, int w, int h, const Bitmap& src, const PixelRect& within) {
  // Sums are made in 64 bits, as x + w may not fit an int. With x = -3, w = 10, a source 8 wide
  // and a large dst, the columns run from 0 up to but not including 5, since the source ends at -3
  // + 8.
  long long x0 = x, y0 = y;
  long long x1 = static_cast<long long>(x) + std::min(w, src.width);
  long long y1 = static_cast<long long>(y) + std::min(h, src.height);
  x0 = std::max<long long>({x0, 0, within.x});
  y0 = std::max<long long>({y0, 0, within.y});
  x1 = std::min<long long>({x1, dst.width, static_cast<long long>(within.x) + within.w});
  y1 = std::min<long long>({y1, dst.height, static_cast<long long>(within.y) + within.h});
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(x0, x1)),
          static_cast<int>(std::max(y0, y1))};
}

// The row kernels work on eight pixels at a time (two SSE registers, or one
// AVX2 register on processors that have it); the surfaces never overlap.
typedef uint32_t Pixels8 __attribute__((vector_size(32)));

// (Not under ThreadSanitizer: the clones' resolvers run before it is set up,
// and crash the program as it loads.)
#if defined(__x86_64__) && !defined(__clang__) && defined(__GLIBC__) && !defined(__SANITIZE_THREAD__)
#define VARNOK_WIDE __attribute__((target_clones("avx2", "default")))
#else
#define VARNOK_WIDE
#endif

// Eight pixels are moved with memcpy inside each kernel, never through a
// helper of its own, whose calling convention would differ between the
// kernel's instruction sets.
VARNOK_WIDE void FillRow(uint32_t* __restrict d, size_t n, uint32_t v) {
  const Pixels8 all = {v, v, v, v, v, v, v, v};
  size_t i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(d + i, &all, sizeof all);
  // Up to seven pixels are left over: with n = 19, two blocks cover 0 to 15 and this loop the last
  // three.
  for (; i < n; ++i) d[i] = v;
}

VARNOK_WIDE void AndRow(uint32_t* __restrict d, const uint32_t* __restrict s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Pixels8 a, b;
    std::memcpy(&a, d + i, sizeof a);
    std::memcpy(&b, s + i, sizeof b);
    a &= b;
    std::memcpy(d + i, &a, sizeof a);
  }
  for (; i < n; ++i) d[i] &= s[i];
}

VARNOK_WIDE void OrRow(uint32_t* __restrict d, const uint32_t* __restrict s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Pixels8 a, b;
    std::memcpy(&a, d + i, sizeof a);
    std::memcpy(&b, s + i, sizeof b);
    a |= b;
    std::memcpy(d + i, &a, sizeof a);
  }
  for (; i < n; ++i) d[i] |= s[i];
}

VARNOK_WIDE void MaskRow(uint32_t* __restrict d, const uint32_t* __restrict m, const uint32_t* __restrict p,
                         size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Pixels8 a, b, c;
    std::memcpy(&a, d + i, sizeof a);
    std::memcpy(&b, m + i, sizeof b);
    std::memcpy(&c, p + i, sizeof c);
    // Where the mask is all ones and the picture zero, dst stays; where the mask is zero, the
    // picture's pixel replaces it.
    a = (a & b) | c;
    std::memcpy(d + i, &a, sizeof a);
  }
  for (; i < n; ++i) d[i] = (d[i] & m[i]) | p[i];
}

void Note(Bitmap& dst, const Span& s) { dst.Written.Add({s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0}); }

// Reaches from -1073741824 up to 1073741823, far beyond a real surface's size, so clipping to it
// changes nothing.
constexpr PixelRect kEverywhere{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX, INT32_MAX};

template <typename Row>
void Blit(Bitmap& dst, int x, int y, int w, int h, const Bitmap& src, Row row, const PixelRect& within = kEverywhere) {
  if (w <= 0 || h <= 0) return;
  Span s = Clip(dst, x, y, w, h, src, within);
  if (s.empty()) return;
  Note(dst, s);
  const size_t n = static_cast<size_t>(s.x1 - s.x0);
  for (int r = s.y0; r < s.y1; ++r) {
    uint32_t* d = &dst.pixels[static_cast<size_t>(r) * dst.width + static_cast<size_t>(s.x0)];
    // The source is read relative to the unclipped corner: with x = -3 the first column written is
    // 0 and it comes from source column 3.
    const uint32_t* p = &src.pixels[static_cast<size_t>(r - y) * src.width + static_cast<size_t>(s.x0 - x)];
    row(d, p, n);
  }
}

class NoText final : public TextPainter {
 public:
  void TextOut(Bitmap&, int, int, const std::string&, const FontSpec&, uint32_t) override {}
};
// gText points here until a painter is installed, so Text() has an object to return at any time.
NoText gNoText;
TextPainter* gText = &gNoText;

}  // namespace

void WriteRecord::Add(PixelRect r) {
  if (r.Empty()) return;
  for (size_t i = 0; i < n_; ++i) {
    const PixelRect& a = rects_[i];
    if (r.x >= a.x && r.y >= a.y && r.x + r.w <= a.x + a.w && r.y + r.h <= a.y + a.h) return;  // noted already
  }
  if (n_ < kMost) {
    rects_[n_++] = r;
    return;
  }
  // Too many to keep apart: one box round them all.
  int x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  // The 65th separate rectangle ends up here. The box may take in pixels nobody wrote, but it
  // misses none that were noted; collecting then goes on from this single entry.
  for (size_t i = 0; i < n_; ++i) {
    x0 = std::min(x0, rects_[i].x);
    y0 = std::min(y0, rects_[i].y);
    x1 = std::max(x1, rects_[i].x + rects_[i].w);
    y1 = std::max(y1, rects_[i].y + rects_[i].h);
  }
  rects_[0] = {x0, y0, x1 - x0, y1 - y0};
  n_ = 1;
}

void WriteRecord::Add(const WriteRecord& other) {
  for (const PixelRect& r : other) Add(r);
}

void Clear(Bitmap& dst, uint32_t argb) {
  FillRow(dst.pixels.data(), dst.pixels.size(), argb);
  dst.NoteAll();
}

void CopyRect(Bitmap& dst, const Bitmap& src, PixelRect r) {
  // Both surfaces use the same coordinates, so one lower limit of 0 and the smaller of the two
  // sizes serve for reading and writing alike.
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = static_cast<int>(std::min<long long>({static_cast<long long>(r.x) + r.w, dst.width, src.width}));
  const int y1 = static_cast<int>(std::min<long long>({static_cast<long long>(r.y) + r.h, dst.height, src.height}));
  if (x0 >= x1 || y0 >= y1) return;
  const size_t n = static_cast<size_t>(x1 - x0);
  for (int row = y0; row < y1; ++row)
    std::memcpy(&dst.pixels[static_cast<size_t>(row) * dst.width + static_cast<size_t>(x0)],
                &src.pixels[static_cast<size_t>(row) * src.width + static_cast<size_t>(x0)], n * sizeof(uint32_t));
  Note(dst, {x0, y0, x1, y1});
}

void BlitAnd(Bitmap& dst, int x, int y, int w, int h, const Bitmap& src) { Blit(dst, x, y, w, h, src, AndRow); }

void BlitOr(Bitmap& dst, int x, int y, int w, int h, const Bitmap& src) { Blit(dst, x, y, w, h, src, OrRow); }

void MaskedDraw(Bitmap& dst, int x, int y, int w, int h, const Bitmap& mask, const Bitmap& pic) {
  MaskedDraw(dst, x, y, w, h, mask, pic, kEverywhere);
}

void MaskedDraw(Bitmap& dst, int x, int y, int w, int h, const Bitmap& mask, const Bitmap& pic, PixelRect within) {
  // With w = 10, a mask 10 wide and a picture 8 wide, columns 8 and 9 are still ANDed but get
  // nothing from the picture, which one shared span could not express.
  if (mask.width != pic.width || mask.height != pic.height) {
    // The two transfers clip differently: each on its own.
    Blit(dst, x, y, w, h, mask, AndRow, within);
    Blit(dst, x, y, w, h, pic, OrRow, within);
    return;
  }
  if (w <= 0 || h <= 0) return;
  const Span s = Clip(dst, x, y, w, h, pic, within);
  if (s.empty()) return;  // wholly outside: nothing to do
  Note(dst, s);
  const size_t n = static_cast<size_t>(s.x1 - s.x0);
  for (int r = s.y0; r < s.y1; ++r) {
    const size_t from = static_cast<size_t>(r - y) * pic.width + static_cast<size_t>(s.x0 - x);
    MaskRow(&dst.pixels[static_cast<size_t>(r) * dst.width + static_cast<size_t>(s.x0)], &mask.pixels[from],
            &pic.pixels[from], n);
  }
}

namespace {

// A box with sorted corners clipped to the surface, inclusive; false when
// nothing of it is on the surface.
bool ClipBox(const Bitmap& dst, long long& x1, long long& y1, long long& x2, long long& y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max<long long>(x1, 0);
  y1 = std::max<long long>(y1, 0);
  // The corners are inclusive, so the last column is width - 1; a surface of width 0 gives -1 and
  // the box is rejected.
  x2 = std::min<long long>(x2, dst.width - 1);
  y2 = std::min<long long>(y2, dst.height - 1);
  return x1 <= x2 && y1 <= y2;
}

}  // namespace

void FillBox(Bitmap& dst, long long x1, long long y1, long long x2, long long y2, uint32_t argb) {
  // A box wholly outside the surface draws nothing.
  if (!ClipBox(dst, x1, y1, x2, y2)) return;
  // Span has exclusive ends while the box includes its last row and column, hence the + 1.
  Note(dst, {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 + 1), static_cast<int>(y2 + 1)});
  for (long long row = y1; row <= y2; ++row)
    FillRow(&dst.pixels[static_cast<size_t>(row) * dst.width + static_cast<size_t>(x1)],
            static_cast<size_t>(x2 - x1 + 1), argb);
}

void FillBoxes(Bitmap& dst, const Box* boxes, size_t count) {
  // The boxes on the surface, clipped; at most a fixed few are ever asked for.
  constexpr size_t kMost = 64;
  if (count > kMost) {
    for (size_t i = 0; i < count; ++i) FillBox(dst, boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2, boxes[i].argb);
    return;
  }
  Box on[kMost];
  size_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    Box b = boxes[i];
    if (ClipBox(dst, b.x1, b.y1, b.x2, b.y2)) {
      on[n++] = b;
      Note(dst, {static_cast<int>(b.x1), static_cast<int>(b.y1), static_cast<int>(b.x2 + 1), static_cast<int>(b.y2 + 1)});
    }
  }
  if (n == 0) return;
  // Bands of rows in which the same boxes take part, from one box edge to the next.
  long long edges[2 * kMost];
  size_t e = 0;
  for (size_t i = 0; i < n; ++i) {
    edges[e++] = on[i].y1;
    // Boxes on rows 0 to 9 and 5 to 14 give the edges 0, 5, 10 and 15, hence the bands 0-4, 5-9
    // and 10-14.
    edges[e++] = on[i].y2 + 1;
  }
  std::sort(edges, edges + e);
  e = static_cast<size_t>(std::unique(edges, edges + e) - edges);
  struct Run {
    long long x1, x2;
    uint32_t argb;
  };
  Run runs[2 * kMost + 1];
  long long covered[2 * kMost][2];
  for (size_t b = 0; b + 1 < e; ++b) {
    const long long top = edges[b], bottom = edges[b + 1] - 1;
    // From the last box to the first, each takes what no later box covers.
    size_t nCovered = 0, nRuns = 0;
    for (size_t i = n; i-- > 0;) {
      const Box& box = on[i];
      // No box starts or ends inside a band, so a box that fails this test misses the band
      // altogether.
      if (box.y1 > top || box.y2 < bottom) continue;
      long long x = box.x1;
      for (size_t c = 0; c < nCovered && x <= box.x2; ++c) {
        if (covered[c][1] < x) continue;
        if (covered[c][0] > box.x2) break;
        // The gap before a covered interval is still free. A box on columns 0 to 9 with 3 to 5
        // covered yields the runs 0-2 and 6-9, the second after the loop.
        if (covered[c][0] > x) runs[nRuns++] = {x, covered[c][0] - 1, box.argb};
        x = std::max(x, covered[c][1] + 1);
      }
      if (x <= box.x2) runs[nRuns++] = {x, box.x2, box.argb};
      // Add the box to the covered intervals, kept sorted and merged.
      long long a = box.x1, z = box.x2;
      size_t out = 0;
      long long merged[2 * kMost + 1][2];
      bool placed = false;
      for (size_t c = 0; c < nCovered; ++c) {
        // Intervals that only touch are joined as well: 0-4 and 5-9 become 0-9. The list stays
        // sorted with gaps between entries, which the search above relies on to stop early.
        if (covered[c][1] + 1 < a) {
          merged[out][0] = covered[c][0], merged[out][1] = covered[c][1], ++out;
        } else if (covered[c][0] > z + 1) {
          if (!placed) merged[out][0] = a, merged[out][1] = z, ++out, placed = true;
          merged[out][0] = covered[c][0], merged[out][1] = covered[c][1], ++out;
        } else {
          a = std::min(a, covered[c][0]);
          z = std::max(z, covered[c][1]);
        }
      }
      if (!placed) merged[out][0] = a, merged[out][1] = z, ++out;
      nCovered = out;
      for (size_t c = 0; c < out; ++c) covered[c][0] = merged[c][0], covered[c][1] = merged[c][1];
    }
    for (long long row = top; row <= bottom; ++row) {
      uint32_t* d = &dst.pixels[static_cast<size_t>(row) * dst.width];
      for (size_t r = 0; r < nRuns; ++r) FillRow(d + runs[r].x1, static_cast<size_t>(runs[r].x2 - runs[r].x1 + 1), runs[r].argb);
    }
  }
}

namespace {
thread_local TextPainter* tText = nullptr;
}

TextPainter& Text() { return tText ? *tText : *gText; }
TextPainter* ThreadTextPainter() { return tText; }
void SetThreadTextPainter(TextPainter* painter) { tText = painter; }
void SetTextPainter(TextPainter* painter) { gText = painter ? painter : &gNoText; }

}  // namespace platform
