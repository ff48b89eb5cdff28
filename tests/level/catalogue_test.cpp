/*
 * Checks the picture catalogue against the real picture files: sizes, masks, mirrored pairs,
 * thumbnails, scene pictures and swatches, and then how loading behaves. The first groups of tests
 * read one ready catalogue and compare its sets with each other and with sizes written out here,
 * so a wrong picture and a wrong table both show. The tests built on PictureFolder work on their
 * own copy of the files, spoil or remove some, and load afresh. There a load runs in two steps:
 * each file is decoded once to check it, and a picture is decoded again only when it is first
 * asked for. Counting decoders and threads held on purpose make that order visible. The last test
 * carries the sizes on into a loaded level.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <filesystem>
#include <future>
#include <fstream>
#include <set>
#include <thread>

#include "level/catalogue.h"
#include "level/loader.h"
#include "support/fake_seams.h"
#include "support/qt_picture.h"
#include "support/temp_folder.h"
#include "platform/qt/picture_file.h"

namespace {

// Pixels are 0xAARRGGBB, so both of these are opaque. In a mask, black marks a pixel the picture
// covers and white one where the scene shows through.
constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

// The index is not checked, so callers must stay within 0 to 18. Left and right pictures of one
// kind share a size: 6 and 7 are both 35 by 34, while 17 and 18 are 40 by 33.
PictureSize SpriteSizeOf(int kind) {
  // The sizes the game's hit boxes and turning limits are made for.
  static const PictureSize sizes[19] = {
      {35, 35}, {35, 35}, {35, 35}, {35, 35}, {35, 35}, {35, 35}, {35, 34}, {35, 34}, {35, 34}, {35, 34},
      {35, 35}, {35, 35}, {35, 35}, {35, 34}, {35, 34}, {35, 34}, {35, 34}, {40, 33}, {40, 33}};
  return sizes[kind];
}
// The first five background kinds, as the game's drawing and hit handling
// were made for them; the kit's sizes are those of its table.
constexpr PictureSize kBGSizes[5] = {{90, 160}, {225, 169}, {20, 8}, {34, 21}, {35, 31}};
// The early kinds are measured against the numbers written out above, so a change to the game's
// own table cannot change the expectation with it. For kit kinds the expectation is the table
// itself, and a test then proves only that picture and table agree.
PictureSize BGSizeOf(int kind) {
  // kBGSizes ends at index 4, so this branch relies on kFirstKitKind being no greater than 5.
  if (kind < kFirstKitKind) return kBGSizes[kind];
  return {kBGKinds[kind].Picture.Width, kBGKinds[kind].Picture.Height};
}

// Pixels lie in one flat array, so 20 by 8 and 8 by 20 hold equally many. Both sides must match
// before two pictures are compared index by index.
bool SameSize(const platform::Bitmap& a, const platform::Bitmap& b) {
  return a.width == b.width && a.height == b.height;
}

// One index finds both the picture and its mask, each in its own set, and one size holds for the
// two of them.
struct PictureRef {
  PictureSet picture, mask;
  int index;
  PictureSize size;
};

// Sprites come first, then backgrounds, each with the size expected of it. Tests that walk this
// list cover a newly added kind without being changed, but SpriteSizeOf must then have an entry
// for it.
std::vector<PictureRef> AllGamePictures() {
  std::vector<PictureRef> all;
  for (int i = 0; i < kSpritePictures; ++i)
    all.push_back({PictureSet::Sprite, PictureSet::SpriteMask, i, SpriteSizeOf(i)});
  for (int i = 0; i < kBGPictures; ++i) all.push_back({PictureSet::BG, PictureSet::BGMask, i, BGSizeOf(i)});
  return all;
}

// Gives failure messages such as "sprite 3" or "bg 3". The mask's set is not looked at, so a fault
// in a mask is reported under its picture's name.
std::string Name(const PictureRef& r) {
  return (r.picture == PictureSet::Sprite ? "sprite " : "bg ") + std::to_string(r.index);
}

// The size is asked for in two ways, from Size and from the picture itself, because Size can
// answer without a decode and the two could drift apart.
TEST(CatalogueGamePictures, EveryPictureAndMaskHasItsSize) {
  const Catalogue& c = RealCatalogue();
  for (const auto& r : AllGamePictures()) {
    for (PictureSet set : {r.picture, r.mask}) {
      auto size = c.Size(set, r.index);
      // This has to be an ASSERT: the next lines read through the optional, which must not be
      // empty.
      ASSERT_TRUE(size) << Name(r);
      EXPECT_EQ(size->Width, r.size.Width) << Name(r);
      EXPECT_EQ(size->Height, r.size.Height) << Name(r);
      ASSERT_NE(c.Picture(set, r.index), nullptr) << Name(r);
      EXPECT_EQ(c.Picture(set, r.index)->width, r.size.Width) << Name(r);
      EXPECT_EQ(c.Picture(set, r.index)->height, r.size.Height) << Name(r);
    }
  }
}

// A masked draw combines picture and mask pixel by pixel. It gives clean edges only if the mask
// holds nothing but black and white, and the picture is black wherever the mask is white; any
// other colour there would stain the scene round the figure.
TEST(CatalogueGamePictures, PictureAndMaskObeyTheMaskedDrawRules) {
  const Catalogue& c = RealCatalogue();
  for (const auto& r : AllGamePictures()) {
    const platform::Bitmap& pic = *c.Picture(r.picture, r.index);
    const platform::Bitmap& mask = *c.Picture(r.mask, r.index);
    ASSERT_TRUE(SameSize(pic, mask)) << Name(r);
    // Faults are counted over the whole picture and judged once at the end, so a bad picture gives
    // one message and not one for each pixel.
    int covered = 0, clear = 0, badMask = 0, showsThrough = 0, translucent = 0;
    for (size_t i = 0; i < pic.pixels.size(); ++i) {
      const uint32_t m = mask.pixels[i], p = pic.pixels[i];
      if (m == kBlack) ++covered;
      else if (m == kWhite) ++clear;
      else ++badMask;
      if (m == kWhite && p != kBlack) ++showsThrough;
      // The top byte is the alpha. Game pictures must be opaque even where the mask is white,
      // since the mask alone decides what shows.
      if ((p >> 24) != 0xFF) ++translucent;
    }
    EXPECT_EQ(badMask, 0) << Name(r) << ": the mask has a third colour";
    EXPECT_EQ(showsThrough, 0) << Name(r) << ": picture not black where the mask is white";
    EXPECT_EQ(translucent, 0) << Name(r);
    // Every picture shows something and lets the scene through round it;
    // the kit's skies and fields cover their whole box, its stars only specks.
    const bool kit = r.picture == PictureSet::BG && r.index >= kFirstKitKind;
    // The division rounds down and the comparison is strict: the 20 by 8 hole has 160 pixels, 160
    // / 8 is 20, so at least 21 must be covered. Kit pictures need only more than a hundredth.
    EXPECT_GT(covered, static_cast<int>(pic.pixels.size()) / (kit ? 100 : 8)) << Name(r);
    if (!kit) {
      EXPECT_GT(clear, 0) << Name(r);
    }
  }
}

// The twins differ from kinds 13 and 14 only in their palette thumbnails. In play the pictures and
// the masks must match to the pixel.
TEST(CatalogueGamePictures, BlackWolfTwinsUseThePicturesOf13And14) {
  const Catalogue& c = RealCatalogue();
  for (auto [twin, original] : {std::pair{15, 13}, std::pair{16, 14}})
    for (PictureSet set : {PictureSet::Sprite, PictureSet::SpriteMask})
      EXPECT_EQ(c.Picture(set, twin)->pixels, c.Picture(set, original)->pixels) << twin;
}

TEST(CatalogueGamePictures, LeftAndRightPicturesAreMirrorImages) {
  const Catalogue& c = RealCatalogue();
  // Kind 10 is in no pair, as it has no partner facing the other way. The first of each pair is
  // compared with the second read backwards.
  const std::pair<int, int> pairs[] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {11, 12}, {13, 14}, {15, 16}, {17, 18}};
  for (auto [a, b] : pairs)
    for (PictureSet set : {PictureSet::Sprite, PictureSet::SpriteMask}) {
      const platform::Bitmap &l = *c.Picture(set, a), &r = *c.Picture(set, b);
      ASSERT_TRUE(SameSize(l, r)) << a;
      int differ = 0;
      // Column x is matched with width - 1 - x in the same row. At a width of 35, column 0 meets
      // column 34 and the middle column 17 meets itself.
      for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) differ += l.At(x, y) != r.At(l.width - 1 - x, y);
      EXPECT_EQ(differ, 0) << a << " and " << b;
    }
  // Mirrors of themselves would pass the loop above: the pairs must really turn.
  EXPECT_NE(c.Picture(PictureSet::Sprite, 0)->pixels, c.Picture(PictureSet::Sprite, 1)->pixels);
}

TEST(CatalogueIndexes, AnIndexOutsideASetIsMissing) {
  const Catalogue& c = RealCatalogue();
  // The cases sit on both edges of the sets: -1 just below, 19 and kBGPictures just past the last
  // index, and 999 far outside.
  const std::pair<PictureSet, int> outside[] = {{PictureSet::Sprite, 19},    {PictureSet::Sprite, -1},
                                                {PictureSet::SpriteMask, 19}, {PictureSet::BG, kBGPictures},
                                                {PictureSet::BGMask, -1},    {PictureSet::BG, 999}};
  for (auto [set, i] : outside) {
    // A missing picture is a null pointer and a missing size an empty optional, so a caller can
    // ask with an unchecked index and test the answer.
    EXPECT_EQ(c.Picture(set, i), nullptr) << i;
    EXPECT_FALSE(c.Size(set, i)) << i;
  }
  EXPECT_EQ(c.SpriteThumb(18), nullptr);  // the second dog is never offered
  EXPECT_EQ(c.SpriteThumb(-1), nullptr);
  EXPECT_EQ(c.BGThumb(kBGThumbs), nullptr);
  EXPECT_EQ(c.SwatchPicture(8), nullptr);
}

// Opaque pixels of a thumbnail, or of a game picture's covered part.
std::vector<bool> Covered(const platform::Bitmap& b) {
  std::vector<bool> v(b.pixels.size());
  // Only the value 0 means transparent in a thumbnail. An opaque black pixel is 0xFF000000 and so
  // counts as covered.
  for (size_t i = 0; i < v.size(); ++i) v[i] = b.pixels[i] != 0;
  return v;
}
// The mask's counterpart of Covered. The two results can be compared directly when the bitmaps
// have the same size, since both keep the order of the pixels.
std::vector<bool> CoveredByMask(const platform::Bitmap& mask) {
  std::vector<bool> v(mask.pixels.size());
  for (size_t i = 0; i < v.size(); ++i) v[i] = mask.pixels[i] == kBlack;
  return v;
}

// Names and expected sizes are gathered in two lists that run in step, so one loop can judge
// sprites and backgrounds alike. A thumbnail pushed without its size would shift every later
// comparison.
TEST(CatalogueThumbnails, SizesAndOneTransparentColour) {
  const Catalogue& c = RealCatalogue();
  std::vector<std::pair<std::string, const platform::Bitmap*>> thumbs;
  std::vector<PictureSize> sizes;
  for (int i = 0; i < kSpriteThumbs; ++i) {
    thumbs.push_back({"sprite thumb " + std::to_string(i), c.SpriteThumb(i)});
    // The dog's thumbnail is a drawing of its own, 32 by 32, and not the 40 by 33 of its game
    // picture.
    sizes.push_back(i == 17 ? PictureSize{32, 32} : SpriteSizeOf(i));
  }
  // Three of these differ from the game's sizes: the hole is 20 by 20 and not 20 by 8, and the
  // last two stand in boxes of 35 by 35.
  const PictureSize bgThumbSizes[5] = {{90, 160}, {225, 169}, {20, 20}, {35, 35}, {35, 35}};
  for (int i = 0; i < kBGThumbs; ++i) {
    thumbs.push_back({"bg thumb " + std::to_string(i), c.BGThumb(i)});
    sizes.push_back(i < kFirstKitKind ? bgThumbSizes[i] : BGSizeOf(i));
  }
  for (size_t k = 0; k < thumbs.size(); ++k) {
    const auto& [name, t] = thumbs[k];
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->width, sizes[k].Width) << name;
    EXPECT_EQ(t->height, sizes[k].Height) << name;
    int halfClear = 0, opaque = 0;
    for (uint32_t p : t->pixels) {
      // A pixel with an alpha of zero but some colour left counts as a fault too: transparent has
      // to be exactly 0, because that is the value the other checks look for.
      if (p != 0 && (p >> 24) != 0xFF) ++halfClear;
      opaque += p != 0;
    }
    EXPECT_EQ(halfClear, 0) << name;
    EXPECT_GT(opaque, 0) << name;
    // rfind with position 0 asks whether the name begins with "bg thumb ". Those are nine
    // characters, so substr(9) is the number, and stoi is reached only for background names. Kit
    // thumbnails may fill their box; the others must leave something clear.
    if (name.rfind("bg thumb ", 0) != 0 || std::stoi(name.substr(9)) < kFirstKitKind) {
      EXPECT_LT(opaque, static_cast<int>(t->pixels.size())) << name;
    }
  }
}

TEST(CatalogueThumbnails, SpriteThumbnailsShowTheGamePicture) {
  const Catalogue& c = RealCatalogue();
  // Stops before 15. The twins' thumbnails have an outline the game pictures lack, and the dog's
  // thumbnail has another size.
  for (int i = 0; i < 15; ++i) {
    const platform::Bitmap& t = *c.SpriteThumb(i);
    const platform::Bitmap& pic = *c.Picture(PictureSet::Sprite, i);
    ASSERT_TRUE(SameSize(t, pic)) << i;
    // The shape is compared first, as a whole: the thumbnail must be clear exactly where the mask
    // is white. The loop after it then needs to compare colours only.
    EXPECT_EQ(Covered(t), CoveredByMask(*c.Picture(PictureSet::SpriteMask, i))) << i;
    // Clear pixels are passed over because the two sides differ there by rule: the thumbnail holds
    // 0, the game picture opaque black.
    for (size_t p = 0; p < t.pixels.size(); ++p)
      if (t.pixels[p] != 0) {
        ASSERT_EQ(t.pixels[p], pic.pixels[p]) << i;
      }
  }
}

// The kit's palette thumbnails are its game pictures, covering what the mask
// covers; each kind is a drawing of its own, not a copy of another.
TEST(CatalogueThumbnails, KitThumbnailsShowTheGamePicture) {
  const Catalogue& c = RealCatalogue();
  // Keeps the loop below from passing over too few kinds, or over none at all.
  ASSERT_GE(kBGPictures - kFirstKitKind, 16);
  // The loop uses one index for thumbnails and game pictures, so both sets must be equally long.
  EXPECT_EQ(kBGThumbs, kBGPictures);
  for (int i = kFirstKitKind; i < kBGPictures; ++i) {
    SCOPED_TRACE(kBGKinds[i].Name);
    const platform::Bitmap& t = *c.BGThumb(i);
    const platform::Bitmap& pic = *c.Picture(PictureSet::BG, i);
    ASSERT_TRUE(SameSize(t, pic)) << i;
    EXPECT_EQ(Covered(t), CoveredByMask(*c.Picture(PictureSet::BGMask, i))) << i;
    for (size_t p = 0; p < t.pixels.size(); ++p)
      if (t.pixels[p] != 0) {
        ASSERT_EQ(t.pixels[p], pic.pixels[p]) << i;
      }
    // Each kind is compared with every kind before it, the first five included, so each pair with
    // a kit kind in it is met once. The pixels are compared only when the sizes agree.
    for (int j = 0; j < i; ++j) {
      const platform::Bitmap& other = *c.Picture(PictureSet::BG, j);
      EXPECT_FALSE(SameSize(other, pic) && other.pixels == pic.pixels) << i << " is a copy of " << j;
    }
  }
}

TEST(CatalogueKinds, EveryBackgroundKindHasAName) {
  std::set<std::string> names;
  for (int i = 0; i < kBGPictures; ++i) {
    // The name is turned into a std::string on the next line, which must not be done with a null
    // pointer, so the test has to stop here.
    ASSERT_NE(kBGKinds[i].Name, nullptr) << i;
    EXPECT_FALSE(std::string(kBGKinds[i].Name).empty()) << i;
    names.insert(kBGKinds[i].Name);
  }
  // A set drops duplicates, so two kinds with one name would make it smaller than the number of
  // kinds.
  EXPECT_EQ(names.size(), static_cast<size_t>(kBGPictures)) << "names tell the kinds apart";
  // The first kinds keep the sizes the game was made for.
  for (int i = 0; i < kFirstKitKind; ++i) {
    EXPECT_EQ(kBGKinds[i].Picture.Width, kBGSizes[i].Width) << i;
    EXPECT_EQ(kBGKinds[i].Picture.Height, kBGSizes[i].Height) << i;
  }
}

// Takes a strong blue with little red and not too much green. 0xFF0000FF passes; white fails on
// its red, which is 0xFF and so above 0x60.
bool Blue(uint32_t p) {
  const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return p != 0 && b >= 0xC0 && r <= 0x60 && g <= 0x80;
}

// Splits the thumbnail into an outline and an inside. The outline must be blue throughout, and the
// inside must equal the game picture, so the blue may replace the rim of the wolf but not reach
// further in.
TEST(CatalogueThumbnails, TwinsOfTheBlackWolfAreOutlinedInBlue) {
  const Catalogue& c = RealCatalogue();
  for (int i : {15, 16}) {
    const platform::Bitmap& t = *c.SpriteThumb(i);
    const platform::Bitmap& pic = *c.Picture(PictureSet::Sprite, i);
    ASSERT_TRUE(SameSize(t, pic));
    EXPECT_EQ(Covered(t), CoveredByMask(*c.Picture(PictureSet::SpriteMask, i))) << i;
    int edge = 0, blueEdge = 0, changedInside = 0;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        const uint32_t p = t.At(x, y);
        if (p == 0) continue;
        // A place beyond the border counts as clear, so a wolf pixel on the border belongs to the
        // outline. The bounds are tested first, which keeps At from being called outside the
        // picture.
        auto clearAt = [&](int xx, int yy) {
          return xx < 0 || yy < 0 || xx >= t.width || yy >= t.height || t.At(xx, yy) == 0;
        };
        // Only the four direct neighbours count. A pixel that touches a clear one just at a corner
        // is inside and has to keep its colour.
        if (clearAt(x - 1, y) || clearAt(x + 1, y) || clearAt(x, y - 1) || clearAt(x, y + 1)) {
          ++edge;
          blueEdge += Blue(p);
        } else {
          changedInside += p != pic.At(x, y);
        }
      }
    // Without a lower bound, a thumbnail with hardly any outline would still pass the next check,
    // and with none at all it would be 0 against 0.
    EXPECT_GT(edge, 40) << i;
    EXPECT_EQ(blueEdge, edge) << i << ": the whole outline is blue";
    EXPECT_EQ(changedInside, 0) << i << ": inside the outline it is the black wolf";
  }
  // The black wolves the palette offers first carry no blue.
  for (int i : {13, 14})
    for (uint32_t p : c.SpriteThumb(i)->pixels) ASSERT_FALSE(Blue(p)) << i;
}

// Brightness from 0 to 255, weighing red, green and blue as 3, 6 and 1 tenths. White gives 2550 /
// 10 = 255, pure green 153 and pure blue only 25.
int Luma(uint32_t p) { return (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10; }

// The black wolves carry a light rim, so they read on dark grass and in the
// barn's dark doorway: nearly every pixel of their outer edge is light.
TEST(CatalogueGamePictures, BlackWolvesHaveALightRim) {
  const Catalogue& c = RealCatalogue();
  for (int kind : {13, 14}) {
    const platform::Bitmap& pic = *c.Picture(PictureSet::Sprite, kind);
    const platform::Bitmap& mask = *c.Picture(PictureSet::SpriteMask, kind);
    // The mask decides what belongs to the wolf, because the game picture is black both in the
    // dark fur and outside the figure. Places beyond the border count as not covered.
    auto covered = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < mask.width && y < mask.height && mask.At(x, y) == kBlack;
    };
    int edge = 0, light = 0, darkInside = 0, inside = 0;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        if (!covered(x, y)) continue;
        if (!covered(x - 1, y) || !covered(x + 1, y) || !covered(x, y - 1) || !covered(x, y + 1)) {
          ++edge;
          // 90 is the dividing line for both counts: a rim pixel is light from 90 upwards, and an
          // inner pixel is dark below it.
          light += Luma(pic.At(x, y)) >= 90;
        } else {
          ++inside;
          darkInside += Luma(pic.At(x, y)) < 90;
        }
      }
    // Whole numbers in place of a division: light * 10 > edge * 9 asks for more than nine tenths.
    // Of 100 edge pixels at least 91 must be light; exactly 90 fails.
    EXPECT_GT(light * 10, edge * 9) << kind << ": " << light << " of " << edge << " edge pixels light";
    // The other half of the rule, more than eight tenths dark inside. A wolf brightened all over
    // would pass the rim check but fails here.
    EXPECT_GT(darkInside * 10, inside * 8) << kind << ": the wolf itself stays black";
  }
}

// The winged wolf is one figure: halo, wings and wolf touch, nothing floats apart.
TEST(CatalogueGamePictures, WingedWolfIsOnePiece) {
  const Catalogue& c = RealCatalogue();
  for (int kind : {8, 9}) {
    const platform::Bitmap& mask = *c.Picture(PictureSet::SpriteMask, kind);
    // Shared by all the fills of one mask, so a pixel reached from one start is not taken as the
    // start of another piece.
    std::vector<int> seen(mask.pixels.size(), 0);
    int pieces = 0;
    // A covered pixel that no earlier fill has reached must belong to a new piece. The fill below
    // then marks everything joined to it, so the number of starts is the number of pieces.
    for (int start = 0; start < static_cast<int>(mask.pixels.size()); ++start) {
      if (mask.pixels[static_cast<size_t>(start)] != kBlack || seen[static_cast<size_t>(start)]) continue;
      ++pieces;
      std::vector<int> todo{start};
      // Pixels are marked when they are put on the list, not when they are taken off. Otherwise
      // one with several covered neighbours could be listed several times.
      seen[static_cast<size_t>(start)] = 1;
      while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        // Turns the flat index back into a place: at a width of 35, index 72 is column 2 of row 2.
        const int x = i % mask.width, y = i / mask.width;
        const std::pair<int, int> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (auto [nx, ny] : next) {
          // Has to come before the flat index is worked out: column -1 of a row would otherwise
          // become the last pixel of the row above and join pieces that do not touch.
          if (nx < 0 || ny < 0 || nx >= mask.width || ny >= mask.height) continue;
          const size_t n = static_cast<size_t>(ny * mask.width + nx);
          if (mask.pixels[n] == kBlack && !seen[n]) {
            seen[n] = 1;
            todo.push_back(static_cast<int>(n));
          }
        }
      }
    }
    EXPECT_EQ(pieces, 1) << kind;
  }
}

// First and last rows of a thumbnail that hold anything.
std::pair<int, int> UsedRows(const platform::Bitmap& t) {
  // A thumbnail with nothing in it gives {-1, -1}. Rows are visited from the top, so first is set
  // once and last moves down with each used row.
  int first = -1, last = -1;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      if (t.At(x, y) != 0) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

TEST(CatalogueThumbnails, HoleAndBloodSitInTheirRows) {
  const Catalogue& c = RealCatalogue();
  // Rows 7 to 14 are eight rows, the height of the game's hole, and rows 12 to 32 are 21, the
  // height of the game's blood.
  EXPECT_EQ(UsedRows(*c.BGThumb(2)), std::make_pair(7, 14));
  EXPECT_EQ(UsedRows(*c.BGThumb(3)), std::make_pair(12, 32));
  // The hole the palette shows is the game's hole, seven rows lower.
  const platform::Bitmap& hole = *c.BGThumb(2);
  const platform::Bitmap& mask = *c.Picture(PictureSet::BGMask, 2);
  // Runs over the mask's eight rows, which land on rows 7 to 14 of the thumbnail. The check goes
  // both ways: covered must be drawn, and white must be clear.
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      ASSERT_EQ(hole.At(x, y + 7) != 0, mask.At(x, y) == kBlack) << x << "," << y;
}

TEST(CatalogueScenes, TitleAndLoadingScreensShowCopiesOfThumbnails) {
  const Catalogue& c = RealCatalogue();
  const std::pair<ScenePicture, const platform::Bitmap*> scenes[] = {
      {ScenePicture::Tree, c.BGThumb(0)},        {ScenePicture::Barn, c.BGThumb(1)},
      {ScenePicture::PigRight, c.SpriteThumb(1)}, {ScenePicture::CowLeft, c.SpriteThumb(2)},
      {ScenePicture::SheepLeft, c.SpriteThumb(4)}, {ScenePicture::Dog, c.SpriteThumb(17)}};
  // Equal pixels are asked for, not the same object. The fixed sizes after the loop make sure the
  // pairs are not merely alike but of the expected pictures.
  for (auto [which, thumb] : scenes) {
    const platform::Bitmap* s = c.Scene(which);
    ASSERT_NE(s, nullptr) << static_cast<int>(which);
    ASSERT_TRUE(SameSize(*s, *thumb)) << static_cast<int>(which);
    EXPECT_EQ(s->pixels, thumb->pixels) << static_cast<int>(which);
  }
  EXPECT_EQ(c.Scene(ScenePicture::Dog)->width, 32);
  EXPECT_EQ(c.Scene(ScenePicture::Tree)->height, 160);
  EXPECT_EQ(c.Scene(ScenePicture::Barn)->width, 225);
}

TEST(CatalogueSwatches, ValuesAndDrawnColours) {
  struct Swatch {
    uint32_t value;  // what level files store, 0x00BBGGRR
    uint32_t drawn;  // the swatch picture, 0xAARRGGBB
  };
  // Value and drawn colour are not mere reorderings of each other. 16711680 is 0xFF0000, which
  // read as blue, green, red is pure blue and is drawn so; but 32768 is a green of 0x80 drawn as
  // 0xC6, and the grey of 0xC0 is drawn as 0xC6 too.
  const Swatch table[8] = {{0, 0xFF000000},        {16711680, 0xFF0000FF}, {16776960, 0xFF00FFFF},
                           {32768, 0xFF00C600},    {255, 0xFFFF0000},      {16777215, 0xFFFFFFFF},
                           {65535, 0xFFFFFF00},    {12632256, 0xFFC6C6C6}};
  const Catalogue& c = RealCatalogue();
  for (int i = 0; i < kSwatches; ++i) {
    // An empty optional is unequal to any number, so a missing swatch fails here without being
    // read.
    EXPECT_EQ(c.SwatchColor(i), table[i].value) << i;
    const platform::Bitmap* pic = c.SwatchPicture(i);
    ASSERT_NE(pic, nullptr) << i;
    EXPECT_EQ(pic->width, 10);
    EXPECT_EQ(pic->height, 10);
    for (uint32_t p : pic->pixels) ASSERT_EQ(p, table[i].drawn) << i;
  }
  EXPECT_FALSE(c.SwatchColor(-1));
  EXPECT_FALSE(c.SwatchColor(8));
}

TEST(CatalogueLevelColours, CaptionsAndValues) {
  const std::pair<std::string, uint32_t> table[5] = {
      {"Dark Green", 32768}, {"Light Green", 49152}, {"Grey", 12632256}, {"Red", 255}, {"Sky", 16777088}};
  for (int i = 0; i < kLevelColours; ++i) {
    // Asked of the class and not of a catalogue, so the level colours can be had without loading
    // pictures.
    auto lc = Catalogue::LevelColourAt(i);
    ASSERT_TRUE(lc) << i;
    EXPECT_EQ(lc->Caption, table[i].first);
    EXPECT_EQ(lc->Value, table[i].second);
  }
  EXPECT_FALSE(Catalogue::LevelColourAt(-1));
  EXPECT_FALSE(Catalogue::LevelColourAt(5));
}

// A program folder with a copy of the real picture files, to spoil one by one.
class PictureFolder : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object, so files spoiled by one test are whole again
  // for the next.
  void SetUp() override {
    std::filesystem::copy(VARNOK_ASSETS_DIR "/pictures", Pictures(), std::filesystem::copy_options::recursive);
  }
  std::string Pictures() const { return folder.Path() + "/pictures"; }
  std::string File(const std::string& name) const { return Pictures() + "/" + name; }
  void Save(const QImage& img, const std::string& name) const {
    // An ASSERT inside a helper leaves only the helper. The failure is recorded, but the test that
    // called Save goes on.
    ASSERT_TRUE(img.save(QString::fromStdString(File(name)), "PNG"));
  }
  TempFolder folder;
};

TEST_F(PictureFolder, TheWholeSetLoads) {
  Catalogue c;
  std::string failed;
  EXPECT_TRUE(LoadCatalogue(c, folder.Path(), &failed, platform::DecodePicture));
  // A load that succeeds must leave the name of the failed file untouched.
  EXPECT_EQ(failed, "");
  EXPECT_NE(c.Picture(PictureSet::Sprite, 16), nullptr);  // from sprite14.png; there is no file of its own
  EXPECT_FALSE(std::filesystem::exists(File("sprite16.png")));
}

// Goes through game pictures, thumbnails, swatches and scenes, and spoils one file of the set at a
// time. Since the rest are whole, the name reported can only be that of the spoiled file.
TEST_F(PictureFolder, AMissingOrSpoiledFileFailsTheLoadAndIsNamed) {
  enum class Spoil { Remove, Garbage, Truncate, WrongSize };
  const std::pair<std::string, Spoil> cases[] = {
      {"sprite00.png", Spoil::Remove},      {"sprite14.png", Spoil::Remove},     {"sprite18.png", Spoil::Garbage},
      {"bg02.png", Spoil::Truncate},        {"bg03.png", Spoil::WrongSize},      {"thumb_sprite17.png", Spoil::WrongSize},
      {"thumb_bg03.png", Spoil::Remove},    {"swatch07.png", Spoil::Garbage},    {"scene_dog.png", Spoil::Remove},
      {"scene_tree.png", Spoil::Truncate},  {"bg36.png", Spoil::Remove},        {"thumb_bg20.png", Spoil::WrongSize}};
  for (const auto& [name, spoil] : cases) {
    const std::string path = File(name);
    const std::string backup = folder.File("backup.png");
    // The backup lies beside the pictures folder and not in it, and is overwritten in every round.
    std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing);
    switch (spoil) {
      case Spoil::Remove: std::filesystem::remove(path); break;
      case Spoil::Garbage: folder.Write("pictures/" + name, "this is not a picture"); break;
      case Spoil::Truncate: {
        const std::string bytes = folder.Read("pictures/" + name);
        // The first half of the file keeps its proper beginning, so this case is caught only if
        // the decoder notices that data is missing.
        folder.Write("pictures/" + name, bytes.substr(0, bytes.size() / 2));
        break;
      }
      case Spoil::WrongSize: {
        const QImage img = QImage(QString::fromStdString(backup));
        // One column is cut off and the rest saved as a valid picture. Decoding succeeds, so the
        // load has to fail on the size alone.
        Save(img.copy(0, 0, img.width() - 1, img.height()), name);
        break;
      }
    }
    Catalogue c;
    std::string failed;
    EXPECT_FALSE(LoadCatalogue(c, folder.Path(), &failed, platform::DecodePicture)) << name;
    EXPECT_EQ(failed, path) << name;
    // Without putting the file back, later rounds would have two bad files and could name the
    // wrong one.
    std::filesystem::copy_file(backup, path, std::filesystem::copy_options::overwrite_existing);
  }
  Catalogue c;
  // Also shows that a null pointer is accepted where the failed file's name would go.
  EXPECT_TRUE(LoadCatalogue(c, folder.Path(), nullptr, platform::DecodePicture)) << "every file put back";
}

TEST_F(PictureFolder, NoPicturesFolderNamesTheFirstFile) {
  std::filesystem::remove_all(Pictures());
  Catalogue c;
  std::string failed;
  EXPECT_FALSE(LoadCatalogue(c, folder.Path(), &failed, platform::DecodePicture));
  // With every file gone, the one named must be the first in order, whichever thread finds its
  // loss first.
  EXPECT_EQ(failed, File("sprite00.png"));
}

TEST_F(PictureFolder, HalfClearPixelsAreSettledAtHalfway) {
  // Soft edges from an image editor: alpha 0x80 and above covers, below lets through.
  QImage sprite(QString::fromStdString(File("sprite00.png")));
  // In this format setPixel takes the alpha and colour as written. A picture with a colour table
  // would take an index, and a premultiplied one would have its colour scaled by the alpha.
  sprite = sprite.convertToFormat(QImage::Format_ARGB32);
  sprite.setPixel(0, 0, 0x7F123456);
  sprite.setPixel(1, 0, 0x80123456);
  Save(sprite, "sprite00.png");
  QImage thumb(QString::fromStdString(File("thumb_sprite00.png")));
  thumb = thumb.convertToFormat(QImage::Format_ARGB32);
  thumb.setPixel(0, 0, 0x7F123456);
  thumb.setPixel(1, 0, 0x80123456);
  Save(thumb, "thumb_sprite00.png");

  Catalogue c;
  ASSERT_TRUE(LoadCatalogue(c, folder.Path(), nullptr, platform::DecodePicture));
  const platform::Bitmap &pic = *c.Picture(PictureSet::Sprite, 0), &mask = *c.Picture(PictureSet::SpriteMask, 0);
  // 0x7F is one below the halfway mark, so the pixel becomes clear: white in the mask, black in
  // the picture and 0 in the thumbnail. 0x80 covers, and the colour 123456 is kept with its alpha
  // raised to 0xFF.
  EXPECT_EQ(mask.At(0, 0), kWhite);
  EXPECT_EQ(pic.At(0, 0), kBlack);
  EXPECT_EQ(mask.At(1, 0), kBlack);
  EXPECT_EQ(pic.At(1, 0), 0xFF123456u);
  EXPECT_EQ(c.SpriteThumb(0)->At(0, 0), 0u);
  EXPECT_EQ(c.SpriteThumb(0)->At(1, 0), 0xFF123456u);
}

// Every picture of every set, by name, so two catalogues can be set side by side.
std::vector<std::pair<std::string, const platform::Bitmap*>> EveryPicture(const Catalogue& c) {
  std::vector<std::pair<std::string, const platform::Bitmap*>> all;
  const std::pair<const char*, PictureSet> sets[] = {{"picSprite", PictureSet::Sprite},
                                                     {"picSpriteM", PictureSet::SpriteMask},
                                                     {"picBG", PictureSet::BG},
                                                     {"picBGM", PictureSet::BGMask}};
  for (const auto& [name, set] : sets) {
    const int n = set == PictureSet::Sprite || set == PictureSet::SpriteMask ? kSpritePictures : kBGPictures;
    // Asking for a picture is what makes the catalogue decode it, so building this list also
    // forces every picture to be decoded.
    for (int i = 0; i < n; ++i) all.push_back({name + std::to_string(i), c.Picture(set, i)});
  }
  for (int i = 0; i < kSpriteThumbs; ++i) all.push_back({"imgSprite" + std::to_string(i), c.SpriteThumb(i)});
  for (int i = 0; i < kBGThumbs; ++i) all.push_back({"imgBG" + std::to_string(i), c.BGThumb(i)});
  for (int i = 0; i < kSwatches; ++i) all.push_back({"picColor" + std::to_string(i), c.SwatchPicture(i)});
  for (int i = 0; i < 6; ++i) all.push_back({"scene" + std::to_string(i), c.Scene(static_cast<ScenePicture>(i))});
  return all;
}

// The catalogue's files: one for every place but a game picture's mask.
size_t CatalogueFileCount() {
  // Masks are left out because they are made from the game picture's own file. Kind 16 is counted
  // although it is read from sprite14.png: the sum counts places to fill, and each of them is
  // decoded for itself.
  return static_cast<size_t>(kSpritePictures + kBGPictures + kSpriteThumbs + kBGThumbs + kSwatches + kScenePictures);
}

// Loads the same folder once with Qt's decoder and once with the platform's, and compares the
// results picture by picture. The second load is begun by its constructor and handed a catalogue
// only in Finish.
TEST_F(PictureFolder, ALoadStartedAheadFillsTheCatalogueAsQtsReaderDid) {
  Catalogue before, after;
  ASSERT_TRUE(LoadCatalogue(before, folder.Path(), nullptr, DecodePictureWithQt));
  CatalogueLoad load(folder.Path(), platform::DecodePicture);
  EXPECT_EQ(after.Picture(PictureSet::Sprite, 0), nullptr) << "nothing is put in before the load is finished";
  std::string failed;
  ASSERT_TRUE(load.Finish(after, &failed)) << failed;
  const auto want = EveryPicture(before), got = EveryPicture(after);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_NE(want[i].second, nullptr) << want[i].first;
    ASSERT_NE(got[i].second, nullptr) << got[i].first;
    EXPECT_TRUE(SameSize(*got[i].second, *want[i].second)) << got[i].first;
    EXPECT_TRUE(got[i].second->pixels == want[i].second->pixels) << got[i].first;
  }
}

TEST_F(PictureFolder, FinishingWaitsForTheFilesStillDecoding) {
  // The scene picture the title shows is held up on whichever thread checks
  // it; the load may not be finished, nor the catalogue filled, before it is in.
  std::promise<void> entered, release;
  // Made before the load starts, because the decoder can run as soon as the load exists.
  std::shared_future<void> released = release.get_future().share();
  const std::string held = folder.Read("pictures/scene_dog.png");
  std::atomic<bool> holding{true};
  std::atomic<int> decodes{0};
  CatalogueLoad load(folder.Path(), [&](const std::string& bytes) {
    ++decodes;
    // The bytes are compared first, so only the held file can use up the flag. The exchange lets
    // one caller through: a second set_value on the same promise would throw.
    if (bytes == held && holding.exchange(false)) {  // (another file may have the same bytes)
      entered.set_value();
      released.wait();
    }
    return platform::DecodePicture(bytes);
  });
  std::atomic<bool> finished{false};
  // A plain bool is enough: only the releaser writes it, and it is read after join.
  bool finishedBeforeRelease = true;
  // The release must come from a thread of its own, since this one is about to be inside Finish
  // and may itself be the one held up in the decoder.
  std::thread releaser([&] {
    entered.get_future().wait();
    // Read before the release. If this were true, Finish would have returned while a file was
    // still being held.
    finishedBeforeRelease = finished;
    release.set_value();
  });
  Catalogue c;
  const bool ok = load.Finish(c, nullptr);
  finished = true;
  releaser.join();
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finishedBeforeRelease);
  const int files = static_cast<int>(CatalogueFileCount());
  EXPECT_EQ(decodes, files) << "every file decoded once to check it";
  EXPECT_EQ(c.Decodes(), 0) << "and nothing kept of it but its bytes";
  EXPECT_EQ(c.Size(PictureSet::BG, 1)->Width, 225) << "sizes are known without a decode";
  ASSERT_NE(c.Scene(ScenePicture::Dog), nullptr);
  EXPECT_EQ(c.Scene(ScenePicture::Dog)->width, 32);
  EXPECT_EQ(decodes, files + 1) << "a picture is decoded when first wanted";
  EXPECT_EQ(c.Decodes(), 1);
  // The first pass decodes what is still missing, the dog's scene having been done already; the
  // second must add nothing. That makes one check and one later decode for each file, 2 * files in
  // all.
  EveryPicture(c);
  EveryPicture(c);
  EXPECT_EQ(decodes, 2 * files) << "each file decoded once more at most (a game picture gives its picture and mask)";
  EXPECT_EQ(c.Decodes(), files);
  EXPECT_TRUE(load.Finish(c, nullptr)) << "asked again, the load tells its result again";
  EXPECT_EQ(decodes, 2 * files) << "without checking again";
}

TEST_F(PictureFolder, CheckedPicturesDecodeLaterFromTheBytesReadAtTheCheck) {
  // Decoded later than read, a picture still comes from the files checked at
  // start-up, whatever became of the folder since.
  Catalogue c;
  ASSERT_TRUE(LoadCatalogue(c, folder.Path(), nullptr, platform::DecodePicture));
  std::filesystem::remove_all(Pictures());
  // The files are gone before the first picture is asked for, so each one that is not null was
  // decoded from bytes kept in memory.
  for (const auto& [name, picture] : EveryPicture(c)) EXPECT_NE(picture, nullptr) << name;
}

TEST_F(PictureFolder, PicturesWantedFromSeveralThreadsAreDecodedOnce) {
  // The difficulty meter's runs draw from worker threads while the window draws.
  std::atomic<int> decodes{0};
  Catalogue c;
  ASSERT_TRUE(LoadCatalogue(c, folder.Path(), nullptr, [&](const std::string& bytes) {
    ++decodes;
    return platform::DecodePicture(bytes);
  }));
  // The check decodes each file once, so this is also the number of decodes expected when every
  // picture is wanted later.
  const int checked = decodes;
  std::vector<std::thread> threads;
  // All four lists exist before the first thread starts. Each thread writes to its own, and the
  // references stay valid because the outer vector does not grow.
  std::vector<std::vector<std::pair<std::string, const platform::Bitmap*>>> seen(4);
  for (auto& s : seen) threads.emplace_back([&c, &s] { s = EveryPicture(c); });
  for (auto& t : threads) t.join();
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), seen[0].size());
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_NE(s[i].second, nullptr) << s[i].first;
      // Pointers are compared, not pixels. Two threads that each made a copy would have equal
      // pixels but different addresses.
      EXPECT_EQ(s[i].second, seen[0][i].second) << s[i].first << ": one picture for every thread";
    }
  }
  EXPECT_EQ(decodes - checked, c.Decodes());
  // Four threads asked for everything, yet the count is that of a single pass.
  EXPECT_EQ(c.Decodes(), checked);
}

TEST_F(PictureFolder, TheIconsPicturesAreNotKept) {
  Catalogue c;
  ASSERT_TRUE(LoadCatalogue(c, folder.Path(), nullptr, platform::DecodePicture));
  // SceneUnkept hands over a bitmap the caller owns, whereas Scene gives a pointer to the
  // catalogue's own.
  const std::optional<platform::Bitmap> barn = c.SceneUnkept(ScenePicture::Barn);
  ASSERT_TRUE(barn);
  EXPECT_EQ(c.Decodes(), 0) << "decoded for the caller alone";
  const platform::Bitmap* kept = c.Scene(ScenePicture::Barn);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(c.Decodes(), 1);
  EXPECT_TRUE(kept->pixels == barn->pixels);
  EXPECT_TRUE(c.SceneUnkept(ScenePicture::Barn)->pixels == kept->pixels) << "once kept, the kept one";
  EXPECT_EQ(c.Decodes(), 1);
  EXPECT_FALSE(Catalogue().SceneUnkept(ScenePicture::Dog)) << "an empty catalogue has none";
}

TEST(LoaderPictureSizes, LoadedSlotsTakeTheirSizesFromTheCatalogue) {
  TempFolder folder;
  std::string level = "[GEN]\nNAME=Sizes\nNEXT=end\n";
  // Slot i + 1 gets kinds[i]. The last one, 42 in slot 12, has no picture and is there to show
  // what an unknown kind leaves alone.
  const int kinds[] = {0, 3, 6, 9, 10, 11, 14, 15, 16, 17, 18, 42};
  for (size_t i = 0; i < std::size(kinds); ++i)
    level += "[SPRITE" + std::to_string(i + 1) + "]\nTYPE=" + std::to_string(kinds[i]) + "\n";
  for (int j = 0; j < 5; ++j) level += "[BG" + std::to_string(j + 1) + "]\nTYPE=" + std::to_string(j) + "\n";
  level += "[BG6]\nTYPE=" + std::to_string(kBGPictures) + "\n";  // a kind without a picture
  level += "[BG7]\nTYPE=20\n[BG8]\nTYPE=" + std::to_string(kBGPictures - 1) + "\n";  // kit kinds
  folder.Write("sizes.ini", level);

  LevelState S;
  // A kind without a picture keeps what the slot had.
  S.Sprites(12).Width = 11;
  S.Sprites(12).Height = 12;
  S.BGs(6).Width = 13;
  S.BGs(6).Height = 14;
  LoadLevelState(S, RealCatalogue(), folder.File("sizes.ini"));

  // Ends one short of the list to leave out kind 42. The loader may store the paired kind, 13 for
  // a 14, but both of a pair have the same size, so the file's number can be used here.
  for (size_t i = 0; i + 1 < std::size(kinds); ++i) {
    const PictureSize want = SpriteSizeOf(kinds[i]);
    EXPECT_EQ(S.Sprites(i + 1).Width, want.Width) << "kind " << kinds[i];
    EXPECT_EQ(S.Sprites(i + 1).Height, want.Height) << "kind " << kinds[i];
  }
  EXPECT_EQ(S.Sprites(12).Width, 11);
  EXPECT_EQ(S.Sprites(12).Height, 12);
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(S.BGs(j + 1).Width, kBGSizes[j].Width) << "kind " << j;
    EXPECT_EQ(S.BGs(j + 1).Height, kBGSizes[j].Height) << "kind " << j;
  }
  EXPECT_EQ(S.BGs(6).Width, 13);
  EXPECT_EQ(S.BGs(6).Height, 14);
  for (size_t j : {7u, 8u}) {
    // Looked up by the kind the slot holds after the load, so the next check on slot 7 is needed
    // to show that this kind is the one the file named.
    const BGKindSize want = kBGKinds[S.BGs(j).Type].Picture;
    EXPECT_EQ(S.BGs(j).Width, want.Width) << "kind " << S.BGs(j).Type;
    EXPECT_EQ(S.BGs(j).Height, want.Height) << "kind " << S.BGs(j).Type;
  }
  EXPECT_EQ(S.BGs(7).Type, 20);
  // Holes and splats appear in no section of the file. They take the sizes of background kinds 2
  // and 3, 20 by 8 and 34 by 21.
  for (size_t h = 1; h <= 3; ++h) {
    EXPECT_EQ(S.Holes(h).Width, 20);
    EXPECT_EQ(S.Holes(h).Height, 8);
  }
  for (size_t s = 1; s <= 10; ++s) {
    EXPECT_EQ(S.Splats(s).Width, 34);
    EXPECT_EQ(S.Splats(s).Height, 21);
  }
}

}  // namespace
