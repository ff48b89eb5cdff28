// The block transfers and box fills, against the plain per-pixel rules they
// stand for: whatever shortcut they take, the surface ends up the same.
#include <gtest/gtest.h>

#include <random>

#include "platform/bitmap.h"

namespace {

using platform::Bitmap;

Bitmap Noise(int w, int h, std::mt19937& rng) {
  Bitmap b(w, h);
  for (auto& p : b.pixels) p = rng();
  return b;
}

// The rules pixel by pixel: dst &= mask, then dst |= picture, each clipped to
// both surfaces on its own; a box includes both corners.
void SlowMaskedDraw(Bitmap& dst, int x, int y, int w, int h, const Bitmap& mask, const Bitmap& pic) {
  for (const Bitmap* src : {&mask, &pic})
    for (int r = 0; r < std::min(h, src->height); ++r)
      for (int c = 0; c < std::min(w, src->width); ++c) {
        const long long dx = static_cast<long long>(x) + c, dy = static_cast<long long>(y) + r;
        if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
        uint32_t& d = dst.At(static_cast<int>(dx), static_cast<int>(dy));
        d = src == &mask ? (d & src->At(c, r)) : (d | src->At(c, r));
      }
}

void SlowBox(Bitmap& dst, const platform::Box& b) {
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x)
      if (x >= std::min(b.x1, b.x2) && x <= std::max(b.x1, b.x2) && y >= std::min(b.y1, b.y2) &&
          y <= std::max(b.y1, b.y2))
        dst.At(x, y) = b.argb;
}

TEST(MaskedDraw, SameBitsAsTheTwoTransfers) {
  std::mt19937 rng(7);
  const struct {
    int x, y, w, h;  // the rectangle, against a 35 x 34 picture on a 61 x 47 surface
  } cases[] = {{0, 0, 35, 34},   {13, 5, 35, 34},  {-20, -9, 35, 34}, {40, 30, 35, 34}, {-35, 0, 35, 34},
               {61, 0, 35, 34},  {0, 47, 35, 34},  {5, 5, 10, 7},     {5, 5, 80, 80},   {5, 5, 0, 9},
               {5, 5, -3, 9},    {-100000, 3, 35, 34}, {2147483600, 0, 35, 34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    const Bitmap mask = Noise(35, 34, rng), pic = Noise(35, 34, rng), base = Noise(61, 47, rng);
    Bitmap fast = base, slow = base;
    platform::MaskedDraw(fast, c.x, c.y, c.w, c.h, mask, pic);
    SlowMaskedDraw(slow, c.x, c.y, c.w, c.h, mask, pic);
    ASSERT_EQ(fast.pixels, slow.pixels);
  }
  // A mask of another size than its picture: each transfer clips on its own.
  const Bitmap mask = Noise(20, 10, rng), pic = Noise(35, 34, rng), base = Noise(61, 47, rng);
  Bitmap fast = base, slow = base;
  platform::MaskedDraw(fast, 3, 4, 35, 34, mask, pic);
  SlowMaskedDraw(slow, 3, 4, 35, 34, mask, pic);
  EXPECT_EQ(fast.pixels, slow.pixels);
}

TEST(FillBoxes, SameAsEachBoxInTurn) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pos(-30, 90), count(0, 20);
  for (int round = 0; round < 300; ++round) {
    std::vector<platform::Box> boxes(static_cast<size_t>(count(rng)));
    for (auto& b : boxes) b = {pos(rng), pos(rng), pos(rng), pos(rng), static_cast<uint32_t>(rng())};
    // Now and then a box much larger than the surface, or a single pixel.
    if (!boxes.empty() && round % 7 == 0) boxes.front() = {-5000000000LL, -3, 5000000000LL, 4, 0xFF123456u};
    if (!boxes.empty() && round % 5 == 0) boxes.back() = {10, 10, 10, 10, 0xFF00FF00u};
    Bitmap fast(61, 47, 0xFF008000u), slow = fast, each = fast;
    platform::FillBoxes(fast, boxes.data(), boxes.size());
    for (const auto& b : boxes) {
      SlowBox(slow, b);
      platform::FillBox(each, b.x1, b.y1, b.x2, b.y2, b.argb);
    }
    ASSERT_EQ(fast.pixels, slow.pixels) << "round " << round;
    ASSERT_EQ(each.pixels, slow.pixels) << "round " << round;
  }
}

}  // namespace
