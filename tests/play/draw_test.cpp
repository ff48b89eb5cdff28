// Scene rendering: stacking order, the masked draw, coloured rectangles,
// background layers, holes and splats, and the status text.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>

#include "platform/qt/codec.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "support/play_harness.h"

namespace {

using playtest::BGColour;
using playtest::Harness;
using playtest::kGreen;
using playtest::LevelFile;
using playtest::SpriteColour;

constexpr uint32_t kRed = 0xFFFF0000u;

// The test catalogue's sizes and colours, without the background pictures in skip.
Catalogue CatalogueWithout(std::initializer_list<int> skipBG) {
  Catalogue full = MakeTestCatalogue();
  Catalogue c;
  for (int i = 0; i < kSpritePictures; ++i) {
    const auto* pic = full.Picture(PictureSet::Sprite, i);
    c.SetGamePicture(true, i, *pic);
  }
  for (int i = 0; i < kBGPictures; ++i) {
    if (std::find(skipBG.begin(), skipBG.end(), i) != skipBG.end()) continue;
    c.SetGamePicture(false, i, *full.Picture(PictureSet::BG, i));
  }
  return c;
}

// Records the status text and what lay under it when it was drawn.
struct RecordingText : platform::TextPainter {
  struct Call {
    int x, y;
    std::string text;
    platform::FontSpec font;
    uint32_t argb;
    uint32_t underFrontLayer;
  };
  std::vector<Call> calls;
  void TextOut(platform::Bitmap& dst, int x, int y, const std::string& text, const platform::FontSpec& font,
               uint32_t argb) override {
    calls.push_back({x, y, text, font, argb, dst.At(28, 101)});
  }
  const platform::ServiceScope installed{{.text = this}};
};

TEST(Scene, StackingOrderBottomToTop) {
  Harness h;
  RecordingText text;
  // Each layer starts 4 pixels right of the one below it, so the pixels at
  // x = 5, 12, 16, 20, 24 and 28 each show the topmost layer there.
  h.Load(LevelFile()
             .Colour(1, "255", 0, 90, 300, 60)
             .BG(1, 4, 18, 100, false)
             .Sprite(1, 6, 22, 100)
             .BG(2, 0, 26, 100, true));
  h.game.S.Holes(1).Active = kTrue;
  h.game.S.Holes(1).Left = 10;
  h.game.S.Holes(1).Top = 100;
  h.game.S.Splats(1).Active = kTrue;
  h.game.S.Splats(1).Left = 14;
  h.game.S.Splats(1).Top = 100;
  h.Frame();
  EXPECT_EQ(h.Pixel(400, 50), kGreen);
  EXPECT_EQ(h.Pixel(5, 101), kRed);
  EXPECT_EQ(h.Pixel(12, 101), BGColour(2));    // hole over the rectangle
  EXPECT_EQ(h.Pixel(16, 101), BGColour(3));    // splat over the hole
  EXPECT_EQ(h.Pixel(20, 101), BGColour(4));    // back layer over the splat
  EXPECT_EQ(h.Pixel(24, 101), SpriteColour(6));  // sprite over the back layer
  EXPECT_EQ(h.Pixel(28, 101), BGColour(0));    // front layer over the sprite
  EXPECT_EQ(h.Pixel(12, 108), kRed);           // a hole is 8 high
  EXPECT_EQ(h.Pixel(47, 120), BGColour(0));
  ASSERT_EQ(text.calls.size(), 1u);
  EXPECT_EQ(text.calls[0].underFrontLayer, BGColour(0));  // the text comes last
}

TEST(Scene, MaskedDrawIsAndThenOr) {
  // A fire (35 x 31) that lets the scene through in its even columns, drawn
  // over a red rectangle and over a sprite.
  Catalogue c = MakeTestCatalogue();
  platform::Bitmap fire(35, 31, 0xFF2040C0u);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 35; x += 2) fire.At(x, y) = 0x00FFFFFFu;  // transparent
  c.SetGamePicture(false, 4, fire);
  Harness h(std::move(c));
  h.Load(LevelFile().Colour(1, "255", 0, 0, 200, 200).BG(1, 4, 50, 60, false).BG(2, 4, 300, 60, true).Sprite(1, 2, 310, 70));
  h.Frame();
  for (int x = 50; x < 85; ++x) EXPECT_EQ(h.Pixel(x, 70), (x - 50) % 2 == 0 ? kRed : 0xFF2040C0u) << x;
  EXPECT_EQ(h.Pixel(85, 70), kRed);
  for (int x = 310; x < 335; ++x) EXPECT_EQ(h.Pixel(x, 75), (x - 300) % 2 == 0 ? SpriteColour(2) : 0xFF2040C0u) << x;

  // The two transfers themselves, with values that are no proper mask and
  // picture: the result is (scene AND mask) OR picture, bit for bit.
  platform::Bitmap scene(4, 1, 0xFF123456u), mask(4, 1, 0xFFF0F0F0u), pic(4, 1, 0x00010203u);
  mask.At(2, 0) = 0xFFFFFFFFu;
  platform::MaskedDraw(scene, 1, 0, 4, 1, mask, pic);  // the rectangle's right end lies outside
  EXPECT_EQ(scene.At(0, 0), 0xFF123456u);
  EXPECT_EQ(scene.At(1, 0), 0xFF113253u);
  EXPECT_EQ(scene.At(2, 0), 0xFF113253u);
  EXPECT_EQ(scene.At(3, 0), 0xFF133657u);
}

TEST(DrawColors, Rectangles) {
  struct Case {
    const char* name;
    std::string color;
    int left, top, width, height;
    uint32_t inside;  // 0: not drawn
  };
  const Case cases[] = {
      {"255 is red", "255", 10, 20, 5, 3, kRed},
      {"blue", "16711680", 10, 20, 5, 3, 0xFF0000FFu},
      {"spaces and fraction", " 65535.4 ", 10, 20, 5, 3, 0xFFFFFF00u},
      {"corners the other way", "255", 15, 23, -5, -3, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.Load(LevelFile().Colour(1, c.color, c.left, c.top, c.width, c.height).Sprite(1, 0, 300, 300));
    h.game.ClearImage();
    h.game.DrawColors();
    // Both corners belong to the box: x 10..15, y 20..23.
    for (int x = 9; x <= 16; ++x)
      for (int y = 19; y <= 24; ++y) {
        const bool in = x >= 10 && x <= 15 && y >= 20 && y <= 23;
        EXPECT_EQ(h.Pixel(x, y), in ? c.inside : kGreen) << x << "," << y;
      }
  }
}

TEST(DrawColors, BadColourStopsTheLaterRectangles) {
  const char* bad[] = {"abc", "", "12 34", "-1", "16777216", "4294967295"};
  for (const char* b : bad) {
    SCOPED_TRACE(testing::Message() << "Color \"" << b << "\"");
    Harness h;
    h.Load(LevelFile()
               .Colour(1, "255", 0, 0, 10, 10)
               .Colour(2, b, 20, 0, 10, 10)
               .Colour(3, "255", 40, 0, 10, 10)
               .Sprite(1, 0, 300, 300));
    h.game.ClearImage();
    h.game.DrawColors();
    EXPECT_EQ(h.Pixel(5, 5), kRed);
    EXPECT_EQ(h.Pixel(25, 5), kGreen);
    EXPECT_EQ(h.Pixel(45, 5), kGreen);
  }
  // A rectangle that is not visible is skipped, not a stop.
  Harness h;
  h.Load(LevelFile()
             .Section("COL1", {{"VISIBLE", "F"}, {"COLOR", "abc"}})
             .Colour(2, "255", 40, 0, 10, 10)
             .Sprite(1, 0, 300, 300));
  h.game.ClearImage();
  h.game.DrawColors();
  EXPECT_EQ(h.Pixel(45, 5), kRed);
}

TEST(DrawBG, LayersAndSlots) {
  Harness h;
  h.Load(LevelFile()
             .BG(1, 4, 0, 0, false)
             .BG(2, 4, 100, 0, true)
             .BG(3, 4, 200, 0, false)
             .BG(4, 2, 10, 10, false)  // a hole object over slot 1
             .Sprite(1, 0, 300, 300));
  h.game.S.BGs(3).Active = kFalse;
  h.game.ClearImage();
  h.game.DrawBG(true);
  EXPECT_EQ(h.Pixel(5, 5), BGColour(4));
  EXPECT_EQ(h.Pixel(12, 12), BGColour(2));  // the later slot on top
  EXPECT_EQ(h.Pixel(105, 5), kGreen);
  EXPECT_EQ(h.Pixel(205, 5), kGreen);
  h.game.ClearImage();
  h.game.DrawBG(false);
  EXPECT_EQ(h.Pixel(5, 5), kGreen);
  EXPECT_EQ(h.Pixel(105, 5), BGColour(4));
  EXPECT_EQ(h.Pixel(205, 5), kGreen);
}

TEST(DrawBG, MissingPictureStopsItsLayerForTheFrame) {
  Harness h;
  h.Load(LevelFile()
             .BG(1, 0, 0, 0, false)
             .BG(2, kBGPictures, 100, 0, false)  // a kind without a picture
             .BG(3, 4, 200, 0, false)
             .BG(4, 4, 300, 0, true)
             .Sprite(1, 6, 400, 300));
  h.Frame();
  EXPECT_EQ(h.Pixel(5, 5), BGColour(0));
  EXPECT_EQ(h.Pixel(205, 5), kGreen);
  EXPECT_EQ(h.Pixel(305, 5), BGColour(4));
  EXPECT_EQ(h.Pixel(405, 305), SpriteColour(6));
}

TEST(DrawHoles, OrderHoleSplatHoleSplat) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 0, 300, 300));
  auto put = [](LevelBG& b, int left, int top) {
    b.Active = kTrue;
    b.Left = left;
    b.Top = top;
  };
  put(h.game.S.Splats(1), 100, 100);
  put(h.game.S.Holes(2), 110, 105);  // over splat 1
  put(h.game.S.Splats(2), 120, 105);  // over hole 2
  put(h.game.S.Holes(3), 200, 100);
  put(h.game.S.Splats(10), 205, 100);  // the last splats come after every hole
  h.game.ClearImage();
  h.game.DrawHoles();
  EXPECT_EQ(h.Pixel(101, 101), BGColour(3));
  EXPECT_EQ(h.Pixel(115, 106), BGColour(2));
  EXPECT_EQ(h.Pixel(125, 106), BGColour(3));
  EXPECT_EQ(h.Pixel(202, 101), BGColour(2));
  EXPECT_EQ(h.Pixel(210, 101), BGColour(3));
  // Sizes: a splat is 34 x 21, a hole 20 x 8.
  EXPECT_EQ(h.Pixel(238, 120), BGColour(3));
  EXPECT_EQ(h.Pixel(239, 120), kGreen);
  EXPECT_EQ(h.Pixel(210, 108), BGColour(3));
  EXPECT_EQ(h.Pixel(202, 108), kGreen);
}

TEST(DrawHoles, MissingSplatPictureStopsTheHolesAfterIt) {
  Harness h(CatalogueWithout({3}));
  h.Load(LevelFile().Sprite(1, 0, 300, 300));
  for (int i : {1, 2}) {
    LevelBG& hole = h.game.S.Holes(static_cast<size_t>(i));
    hole.Active = kTrue;
    hole.Left = 100 * i;
    hole.Top = 50;
  }
  h.game.S.Splats(1).Active = kTrue;
  h.game.ClearImage();
  h.game.DrawHoles();
  EXPECT_EQ(h.Pixel(101, 51), BGColour(2));
  EXPECT_EQ(h.Pixel(201, 51), kGreen);
}

TEST(DrawText, StatusTextAndFont) {
  const std::pair<int16_t, const char*> cases[] = {{100, "HP: 100 %"}, {0, "HP: 0 %"}, {-10, "HP: -10 %"}, {-32768, "HP: -32768 %"}};
  Harness h;
  RecordingText text;
  h.Load(LevelFile().Sprite(1, 0, 300, 300));
  for (const auto& [hp, expected] : cases) {
    text.calls.clear();
    h.game.S.PlayerHP = hp;
    h.game.DrawText();
    ASSERT_EQ(text.calls.size(), 1u);
    const auto& call = text.calls[0];
    EXPECT_EQ(call.text, expected);
    EXPECT_EQ(call.x, 0);
    EXPECT_EQ(call.y, 0);
    EXPECT_EQ(call.font.name, "Arial");
    EXPECT_EQ(call.font.points, 12);
    EXPECT_TRUE(call.font.bold);
    EXPECT_FALSE(call.font.italic);
    EXPECT_FALSE(call.font.underline);
    EXPECT_EQ(call.argb, 0xFF000000u);
  }
}

// The status text as the real text output draws it, on white: the bundled
// Liberation Sans Bold at 12 points, which are 16 pixels at 96 dots an inch
// whatever the screen, so the capitals stand about 11 pixels high and
// "HP: 100 %" is about 77 wide. Black ink smoothed in grey only.
bool StatusTextAsOnEveryMachine() {
  playtest::App();
  bool ok = platform::LoadBundledFonts(VARNOK_PROGRAM_DIR);
  EXPECT_TRUE(ok);
  const QFontInfo info(platform::WindowsFont("Arial", 12, true));
  EXPECT_EQ(info.family().toStdString(), "Liberation Sans");
  EXPECT_TRUE(info.bold());
  ok = ok && info.family() == "Liberation Sans" && info.bold();

  platform::QtTextPainter painter;
  Harness h;
  {
    const platform::ServiceScope text({.text = &painter});
    h.Load(LevelFile().Colour(1, "16777215", 0, 0, 200, 40).Sprite(1, 0, 300, 300));
    h.game.ClearImage();
    h.game.DrawColors();
    h.game.DrawText();
  }
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1, black = 0;
  bool grey = true;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint32_t p = h.Pixel(x, y);
      if (p == kWhite) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      grey = grey && r == g && g == b;
      if ((p & 0xFFFFFFu) == 0) ++black;
    }
  const int width = maxX - minX + 1, height = maxY - minY + 1;
  EXPECT_LE(minX, 2);
  EXPECT_GE(minY, 1);
  EXPECT_LE(minY, 5);
  EXPECT_GE(height, 11);
  EXPECT_LE(height, 14);
  EXPECT_GE(width, 70);
  EXPECT_LE(width, 84);
  EXPECT_TRUE(grey);
  EXPECT_GT(black, 40);
  return ok && minX <= 2 && minY >= 1 && minY <= 5 && height >= 11 && height <= 14 && width >= 70 && width <= 84 &&
         grey && black > 40;
}

// Each in a process of its own: the font library's caches live as long as
// the process does.
TEST(DrawText, BundledLiberationSansBoldAtSixteenPixels) {
  playtest::RunOnScreen(96, true, StatusTextAsOnEveryMachine);
  // The same on a screen of 144 dots an inch that Qt does not scale.
  playtest::RunOnScreen(144, false, StatusTextAsOnEveryMachine);
}

// The status text for every hit points value a level can show, and lines
// of other kinds, in the bundled faces: what the text output draws is what a
// painter draws laying the same line out, as the text output always did,
// whether it places the glyphs itself (the status text, which needs no
// shaping) or lays the line out.
bool TextAsTheLaidOutLine() {
  playtest::App();
  bool ok = platform::LoadBundledFonts(VARNOK_PROGRAM_DIR);
  EXPECT_TRUE(ok);
  const platform::FontSpec status{"Arial", 12, true, false, false};
  struct Line {
    std::string text;
    platform::FontSpec font;
    bool byGlyphs;  // the status text must keep the shaper out
  };
  std::vector<Line> lines;
  for (int hp = -150; hp <= 150; ++hp) lines.push_back({"HP: " + std::to_string(hp) + " %", status, true});
  lines.push_back({"HP: -32768 %", status, true});
  lines.push_back({"HP: 32767 %", status, true});
  const platform::FontSpec others[] = {{"Arial", 12, true, false, false}, {"Arial", 12, false, true, false},
                                       {"Arial", 10, false, false, true}, {"Arial Black", 20, true, false, false},
                                       {"MS Sans Serif", 8, false, false, false}};
  const char* texts[] = {"HP: 100 %", "AV To Wa Yo LT", "11 111 1.1", "office fifty", "T.V. P, F. 7/7",
                         "\xC5\xC9\xD1 \x80 caf\xE9", "gjpqy ~`^", "  two  spaces  "};
  for (const auto& f : others)
    for (const char* t : texts) lines.push_back({t, f, false});

  platform::QtTextPainter painter;
  int viaGlyphs = 0;
  for (const Line& line : lines) {
    for (const uint32_t under : {0xFF008000u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(testing::Message() << line.font.name << " " << line.font.points << " '" << line.text << "'");
      platform::Bitmap drawn(220, 50, under);
      painter.TextOut(drawn, 3, 2, line.text, line.font, 0xFF000000u);
      if (line.byGlyphs) {
        EXPECT_TRUE(painter.DrewByGlyphs());
        ok = ok && painter.DrewByGlyphs();
      }
      viaGlyphs += painter.DrewByGlyphs();
      platform::Bitmap laidOut(220, 50, under);
      QImage img(reinterpret_cast<uchar*>(laidOut.pixels.data()), laidOut.width, laidOut.height, laidOut.width * 4,
                 QImage::Format_RGB32);
      QPainter p(&img);
      QFont f = platform::WindowsFont(line.font.name, line.font.points, line.font.bold, line.font.italic,
                                      line.font.underline);
      f.setStyleStrategy(QFont::NoSubpixelAntialias);
      p.setFont(f);
      p.setPen(QColor::fromRgb(0xFF000000u));
      QStaticText laid(platform::FromCp1252(line.text));
      laid.setTextFormat(Qt::PlainText);
      laid.prepare(QTransform(), f);
      p.drawStaticText(QPointF(3, 2 + QFontMetrics(f).ascent() - QFontMetricsF(f).ascent()), laid);
      p.end();
      const bool same = drawn.pixels == laidOut.pixels;
      EXPECT_TRUE(same);
      ok = ok && same;
    }
  }
  // Both ways were taken among the other lines.
  EXPECT_GT(viaGlyphs, 2 * 303);
  EXPECT_LT(viaGlyphs, 2 * static_cast<int>(lines.size()));
  return ok && viaGlyphs > 2 * 303 && viaGlyphs < 2 * static_cast<int>(lines.size());
}

TEST(DrawText, SameAsTheLaidOutLineInTheBundledFaces) {
  playtest::RunOnScreen(96, true, TextAsTheLaidOutLine);
  playtest::RunOnScreen(144, false, TextAsTheLaidOutLine);
}

}  // namespace

namespace {

// The program's own pictures: every pixel of a drawn sprite and background
// object is the scene where its mask is white and the picture where it is black.
TEST(Scene, RealPicturesDrawnThroughTheirMasks) {
  playtest::App();
  const Catalogue& real = RealCatalogue();
  Harness h(real);
  h.Load(LevelFile()
             .Colour(1, "16776960", 0, 0, 494, 396)  // cyan under everything
             .BG(1, 1, 200, 100, false)              // the barn
             .Sprite(1, 13, 100, 250)                 // a black wolf
             .BG(2, 0, 20, 40, true));                // a tree in front of the sprites
  h.Frame();
  const uint32_t cyan = 0xFF00FFFFu;
  auto check = [&](PictureSet picSet, PictureSet maskSet, int index, int left, int top, uint32_t under) {
    const platform::Bitmap& pic = *real.Picture(picSet, index);
    const platform::Bitmap& mask = *real.Picture(maskSet, index);
    int seeThrough = 0, covered = 0;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        const bool white = (mask.At(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
        white ? ++seeThrough : ++covered;
        ASSERT_EQ(h.Pixel(left + x, top + y), white ? under : pic.At(x, y)) << index << " at " << x << "," << y;
      }
    EXPECT_GT(seeThrough, 0) << index;
    EXPECT_GT(covered, 0) << index;
  };
  EXPECT_EQ(h.Sprite(1).Width, 35);
  EXPECT_EQ(h.Sprite(1).Height, 34);
  check(PictureSet::BG, PictureSet::BGMask, 0, 20, 40, cyan);
  check(PictureSet::BG, PictureSet::BGMask, 1, 200, 100, cyan);
  check(PictureSet::Sprite, PictureSet::SpriteMask, 13, 100, 250, cyan);
}

// Kit kinds from a level file are background objects like the first five:
// drawn through their masks, in the layer the file gives them.
TEST(Scene, KitKindsDrawnInTheirLayers) {
  playtest::App();
  const Catalogue& real = RealCatalogue();
  Harness h(real);
  const int hedge = 6, haystack = 10;
  h.Load(LevelFile()
             .Colour(1, "16776960", 0, 0, 494, 396)
             .BG(1, hedge, 100, 200, true)      // in front of the sheep
             .BG(2, haystack, 300, 180, false)  // behind the wolf
             .Sprite(1, 4, 110, 196)
             .Sprite(2, 6, 310, 190));
  EXPECT_EQ(h.game.S.BGs(1).Width, kBGKinds[hedge].Picture.Width);
  EXPECT_EQ(h.game.S.BGs(2).Height, kBGKinds[haystack].Picture.Height);
  h.Frame();
  const uint32_t cyan = 0xFF00FFFFu;
  // Where the hedge covers, the hedge shows over the sheep; where the
  // wolf covers, the wolf shows over the haystack; elsewhere the back object.
  int hedgeOverSheep = 0, wolfOverStack = 0;
  const platform::Bitmap &hedgeMask = *real.Picture(PictureSet::BGMask, hedge), &hedgePic = *real.Picture(PictureSet::BG, hedge);
  const platform::Bitmap &sheepMask = *real.Picture(PictureSet::SpriteMask, h.game.S.Sprites(1).Type);
  for (int y = 0; y < hedgePic.height; ++y)
    for (int x = 0; x < hedgePic.width; ++x) {
      const bool covers = hedgeMask.At(x, y) == 0xFF000000u;
      const int sx = 100 + x - 110, sy = 200 + y - 196;
      const bool sheep = sx >= 0 && sy >= 0 && sx < 35 && sy < 35 && sheepMask.At(sx, sy) == 0xFF000000u;
      if (covers) {
        ASSERT_EQ(h.Pixel(100 + x, 200 + y), hedgePic.At(x, y)) << x << "," << y;
        hedgeOverSheep += sheep;
      }
    }
  const platform::Bitmap &stackMask = *real.Picture(PictureSet::BGMask, haystack), &stackPic = *real.Picture(PictureSet::BG, haystack);
  const LevelSprite& wolf = h.Sprite(2);
  const platform::Bitmap &wolfMask = *real.Picture(PictureSet::SpriteMask, wolf.Type + wolf.Facing - 1),
                         &wolfPic = *real.Picture(PictureSet::Sprite, wolf.Type + wolf.Facing - 1);
  for (int y = 0; y < stackPic.height; ++y)
    for (int x = 0; x < stackPic.width; ++x) {
      const int wx = 300 + x - wolf.Left, wy = 180 + y - wolf.Top;
      const bool onWolf = wx >= 0 && wy >= 0 && wx < wolfPic.width && wy < wolfPic.height && wolfMask.At(wx, wy) == 0xFF000000u;
      const uint32_t want = onWolf ? wolfPic.At(wx, wy) : stackMask.At(x, y) == 0xFF000000u ? stackPic.At(x, y) : cyan;
      ASSERT_EQ(h.Pixel(300 + x, 180 + y), want) << x << "," << y;
      wolfOverStack += onWolf && stackMask.At(x, y) == 0xFF000000u;
    }
  EXPECT_GT(hedgeOverSheep, 50) << "the hedge hides part of the sheep";
  EXPECT_GT(wolfOverStack, 50) << "the wolf stands before the haystack";
}

}  // namespace
