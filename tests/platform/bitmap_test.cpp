// The block transfers and box fills, against the plain per-pixel rules they
// stand for: whatever shortcut they take, the surface ends up the same.
#include <gtest/gtest.h>

#include <functional>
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

// Inside `within` the draw is the whole draw; outside it nothing changes. And
// the same picture drawn again over itself changes nothing, so the parts may overlap.
TEST(MaskedDraw, WithinAPartIsTheWholeDrawThere) {
  std::mt19937 rng(3);
  const platform::PixelRect parts[] = {{0, 0, 61, 47}, {10, 5, 20, 12}, {-10, -10, 15, 15}, {50, 40, 30, 30},
                                       {20, 0, 1, 47},  {70, 0, 5, 5},   {5, 5, 0, 8}};
  for (const bool sameSize : {true, false}) {
    const Bitmap mask = Noise(35, 34, rng), pic = Noise(sameSize ? 35 : 30, sameSize ? 34 : 20, rng);
    const Bitmap base = Noise(61, 47, rng);
    Bitmap whole = base;
    platform::MaskedDraw(whole, 8, 6, 35, 34, mask, pic);
    Bitmap twice = whole;
    platform::MaskedDraw(twice, 8, 6, 35, 34, mask, pic);
    EXPECT_EQ(twice.pixels, whole.pixels);
    for (const auto& r : parts) {
      SCOPED_TRACE(testing::Message() << sameSize << " " << r.x << "," << r.y << " " << r.w << "x" << r.h);
      Bitmap part = base;
      platform::MaskedDraw(part, 8, 6, 35, 34, mask, pic, r);
      for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) {
          const bool in = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          ASSERT_EQ(part.At(x, y), in ? whole.At(x, y) : base.At(x, y)) << x << "," << y;
        }
    }
  }
}

// Every drawing routine notes what it wrote: each pixel it changed lies in a
// noted rectangle, and every noted rectangle lies on the surface.
TEST(WriteRecord, EveryDrawNotesWhatItChanged) {
  std::mt19937 rng(19);
  const Bitmap mask = Noise(35, 34, rng), pic = Noise(35, 34, rng), small = Noise(20, 9, rng), other = Noise(61, 47, rng);
  const struct {
    const char* name;
    std::function<void(Bitmap&)> draw;
  } draws[] = {
      {"Clear", [](Bitmap& b) { platform::Clear(b, 0xFF112233u); }},
      {"BlitAnd", [&](Bitmap& b) { platform::BlitAnd(b, -5, 30, 35, 34, mask); }},
      {"BlitOr", [&](Bitmap& b) { platform::BlitOr(b, 40, -4, 35, 34, pic); }},
      {"MaskedDraw", [&](Bitmap& b) { platform::MaskedDraw(b, 13, 7, 35, 34, mask, pic); }},
      {"MaskedDraw, mask of another size", [&](Bitmap& b) { platform::MaskedDraw(b, 50, 20, 35, 34, small, pic); }},
      {"MaskedDraw within", [&](Bitmap& b) { platform::MaskedDraw(b, 13, 7, 35, 34, mask, pic, {20, 10, 8, 50}); }},
      {"FillBox", [](Bitmap& b) { platform::FillBox(b, 70, 3, 30, 9, 0xFF00FF00u); }},
      {"FillBoxes", [](Bitmap& b) {
         const platform::Box boxes[] = {{2, 2, 5, 5, 0xFFFF0000u}, {-9, 40, 3, 80, 0xFF0000FFu}, {30, 30, 30, 30, 1u}};
         platform::FillBoxes(b, boxes, 3);
       }},
      {"CopyRect", [&](Bitmap& b) { platform::CopyRect(b, other, {-3, 20, 25, 40}); }},
  };
  for (const auto& d : draws) {
    SCOPED_TRACE(d.name);
    Bitmap b = Noise(61, 47, rng);
    b.Written.Clear();
    const Bitmap before = b;
    d.draw(b);
    ASSERT_FALSE(b.Written.Empty());
    for (const platform::PixelRect& r : b.Written) {
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= b.width && r.y + r.h <= b.height)
          << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        if (b.At(x, y) == before.At(x, y)) continue;
        bool noted = false;
        for (const platform::PixelRect& r : b.Written)
          noted = noted || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
        ASSERT_TRUE(noted) << x << "," << y;
      }
  }
}

// Past its room the record keeps one box round everything noted.
TEST(WriteRecord, TooManyBecomeOneBoxRoundThemAll) {
  platform::WriteRecord record;
  for (size_t i = 0; i < platform::WriteRecord::kMost; ++i) record.Add({static_cast<int>(3 * i), 5, 2, 2});
  EXPECT_EQ(record.Size(), platform::WriteRecord::kMost);
  record.Add({1, 5, 1, 1});  // inside one already noted: nothing new
  EXPECT_EQ(record.Size(), platform::WriteRecord::kMost);
  record.Add({10, 40, 4, 3});
  ASSERT_EQ(record.Size(), 1u);
  const platform::PixelRect box = *record.begin();
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.y, 5);
  EXPECT_EQ(box.x + box.w, static_cast<int>(3 * (platform::WriteRecord::kMost - 1) + 2));
  EXPECT_EQ(box.y + box.h, 43);
}

}  // namespace
