// A frame that keeps the layers under the sprites and puts back only what was
// drawn over them must leave the image exactly as a frame drawn from nothing:
// the clear, the coloured areas, the holes and splats, both scenery layers,
// the sprites and the status text, each in full.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;

// The frame steps in full, on a copy of the state as the frame starts.
struct FromNothing {
  HeadlessHost host;
  LevelPlay game;
  explicit FromNothing(const Catalogue& pictures) : game(pictures, host) {}
  const platform::Bitmap& Draw(const LevelPlay& from) {
    game.S = from.S;
    if (game.Image.width != from.Image.width || game.Image.height != from.Image.height)
      game.Image = platform::Bitmap(from.Image.width, from.Image.height);
    game.ClearImage();
    game.DoShake();
    game.CheckHide();
    game.DrawColors();
    game.DrawHoles();
    game.DrawBG(true);
    game.MoveSprites();
    game.DrawBG(false);
    game.DrawText();
    return game.Image;
  }
};

// The first pixel where two images differ, or "" when they are the same.
std::string FirstDifference(const platform::Bitmap& a, const platform::Bitmap& b) {
  if (a.width != b.width || a.height != b.height) return "sizes differ";
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        std::ostringstream s;
        s << "pixel " << x << "," << y << ": " << std::hex << a.At(x, y) << " against " << b.At(x, y);
        return s.str();
      }
  return "";
}

// Plays frames and, before each, the presses a player might make; after each
// frame the image is compared with the same frame drawn from nothing.
struct Checked {
  Harness& h;
  FromNothing ref;
  explicit Checked(Harness& harness) : h(harness), ref(harness.pictures) {}
  int frames = 0;
  int reused = 0;  // frames that did not draw the whole image again
  // Returns false once the level no longer runs.
  bool Frame() {
    if (!h.game.S.Running) return false;
    const platform::Bitmap& expected = ref.Draw(h.game);
    h.Frame();
    ++frames;
    bool whole = false;
    for (const platform::PixelRect& r : h.game.TakeChanges())
      whole = whole || (r.x == 0 && r.y == 0 && r.w == expected.width && r.h == expected.height);
    reused += !whole;
    const std::string diff = FirstDifference(h.game.Image, expected);
    EXPECT_EQ(diff, "") << "frame " << h.frames;
    return diff.empty();
  }
};

// The status text drawn by the real painter, whose glyphs reach where they will.
struct RealText {
  platform::QtTextPainter painter;
  const platform::ServiceScope installed{{.text = &painter}};
  RealText() {
    playtest::App();
    platform::LoadBundledFonts(VARNOK_PROGRAM_DIR);
  }
};

TEST(KeptLayers, EveryCampaignLevelWithShotsSavesHidesAndAttacks) {
  RealText text;
  int levels = 0;
  for (int n = 1; n <= 20; ++n) {
    const std::string path = std::string(VARNOK_ASSETS_DIR) + "/level" + std::to_string(n) + ".ini";
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    ++levels;
    Harness h(RealCatalogue());
    std::ifstream in(path, std::ios::binary);
    h.LoadText(std::string(std::istreambuf_iterator<char>(in), {}));
    Checked run(h);
    int pressed = 0;
    for (int frame = 0; frame < 300; ++frame) {
      // Every few frames a press: on a sprite (left strikes a raider or hurts
      // an animal, right saves one), or on open ground (a hole).
      if (frame % 7 == 3) {
        const LevelSprite& s = h.Sprite(1 + (frame / 7) % 20);
        const bool onSprite = s.Active && !s.Hidden && frame % 3 != 0;
        const int button = onSprite && frame % 5 == 0 ? 2 : 1;
        if (onSprite) h.Press(button, s.Left + s.Width / 2, s.Top + s.Height / 2);
        else h.Press(1, 20 + (frame * 37) % 450, 30 + (frame * 53) % 340);
        ++pressed;
      }
      if (!run.Frame()) break;
    }
    EXPECT_GT(pressed, 5);
    // Most frames build on the kept layers (the rest follow a change to them).
    EXPECT_GT(run.reused, run.frames / 2) << run.frames << " frames";
    std::printf("%s: %d frames, %d reused\n", path.c_str(), run.frames, run.reused);
  }
  EXPECT_EQ(levels, 10);
}

// Scenery in front of the sprites and behind them, walkers crossing both, the
// status text changing, and between frames the coloured areas, the holes, the
// splats and the scenery changed in each way the layers can see.
TEST(KeptLayers, ChangesToEachLayerBetweenFrames) {
  RealText text;
  Harness h(RealCatalogue());
  h.Load(LevelFile()
             .Colour(1, "255", 0, 0, 494, 100)
             .Colour(2, "16711680", 100, 50, 60, 300)
             .BG(1, 1, 150, 120, false)  // the barn behind
             .BG(2, 0, 180, 140, true)   // a tree in front, over the walkers' path
             .BG(3, 4, 60, 300, true)
             .Sprite(1, 6, 100, 150, {{"SPEEDX", "3"}, {"LIMITLEFT", "20"}, {"LIMITRIGHT", "470"}})
             .Sprite(2, 0, 300, 160, {{"SPEEDX", "2"}, {"SPEEDY", "1"}, {"LIMITLEFT", "30"}, {"LIMITRIGHT", "460"},
                                      {"LIMITTOP", "100"}, {"LIMITBOTTOM", "380"}})
             .Sprite(3, 13, 200, 300, {{"HP", "50"}, {"SHOWHIDE", "TRUE"}, {"SHOW", "3"}, {"HIDE", "2"},
                                       {"SPEEDX", "1"}, {"LIMITLEFT", "50"}, {"LIMITRIGHT", "400"}})
             // One that shows itself inside the tree's box, and one that runs through it.
             .Sprite(4, 0, 200, 200, {{"SHOWHIDE", "TRUE"}, {"SHOW", "2"}, {"HIDE", "3"}})
             .Sprite(5, 4, 60, 180, {{"SPEEDX", "14"}, {"LIMITLEFT", "20"}, {"LIMITRIGHT", "470"}}));
  Checked run(h);
  auto& S = h.game.S;
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"nothing", [] {}},
      {"an area hidden", [&] { S.Colors(1).Visible = kFalse; }},
      {"an area shown again", [&] { S.Colors(1).Visible = kTrue; }},
      {"an area's colour", [&] { S.Colors(2).Color = "65280"; }},
      {"an area's colour that is no number", [&] { S.Colors(1).Color = "green"; }},
      {"an area moved", [&] { S.Colors(2).Left = 10; }},
      {"a hole", [&] { h.Press(1, 420, 60); }},
      {"a second hole", [&] { h.Press(1, 30, 370); }},
      {"a raider struck (the text changes)", [&] { h.Press(1, S.Sprites(3).Left + 10, S.Sprites(3).Top + 10); }},
      {"an animal shot", [&] { h.Press(1, S.Sprites(2).Left + 10, S.Sprites(2).Top + 10); }},
      {"a splat", [&] { S.Splats(4).Active = kTrue, S.Splats(4).Left = 190, S.Splats(4).Top = 150; }},
      {"a splat moved", [&] { S.Splats(4).Left = 250; }},
      {"back scenery moved", [&] { S.BGs(1).Left = 140; }},
      {"front scenery moved", [&] { S.BGs(2).Top = 150; }},
      {"the barn to the front, over much of the field", [&] { S.BGs(1).Facing = 2; }},
      {"the barn back behind", [&] { S.BGs(1).Facing = 1; }},
      {"scenery to the other layer", [&] { S.BGs(3).Facing = 1; }},
      {"scenery taken away", [&] { S.BGs(2).Active = kFalse; }},
      {"scenery with no picture", [&] { S.BGs(1).Type = 9999; }},
      {"the hit points in four figures", [&] { S.PlayerHP = 1230; }},
      {"the hit points below zero (game over)", [&] { S.PlayerHP = -5; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    // The frame with the change, then a few with none, as the walkers go on.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(run.Frame() || !S.Running);
  }
  std::printf("%d frames, %d reused\n", run.frames, run.reused);
  EXPECT_FALSE(S.Running) << "the game over ends the level";
}

// Scenery in front over much or all of the field, with walkers under it: the
// frames over the kept layers redraw the front layer only where something
// was drawn, or put the backdrop back whole when that writes fewer pixels;
// either way the image is the frame drawn from nothing.
TEST(KeptLayers, FrontLayerOverMuchOfTheField) {
  RealText text;
  const auto walkers = [](LevelFile& f, int count, int left, int top, int step) {
    for (int i = 1; i <= count; ++i)
      f.Sprite(i, i % 3 == 0 ? 0 : 6, left + step * i, top + step * i,
               {{"SPEEDX", std::to_string(1 + i % 4)}, {"SPEEDY", std::to_string(i % 3)}, {"LIMITLEFT", "5"},
                {"LIMITRIGHT", "480"}, {"LIMITTOP", "20"}, {"LIMITBOTTOM", "380"}, {"HP", "50"},
                {"SHOWHIDE", i % 4 == 0 ? "TRUE" : "FALSE"}, {"SHOW", "1"}, {"HIDE", "1"}});
  };
  struct Case {
    const char* what;
    std::function<LevelFile()> level;
  };
  const Case cases[] = {
      {"40 barns in front, overlapping, over 20 walkers",
       [&] {
         LevelFile f;
         for (int j = 1; j <= 40; ++j) f.BG(j, 1, (j * 53) % 420, (j * 37) % 300, true);
         for (int k = 1; k <= 20; ++k) f.Colour(k, std::to_string(0x00408000 + 0x000F0F * k), (k * 23) % 400, (k * 17) % 300, 494, 396);
         walkers(f, 20, 20, 30, 15);
         return f;
       }},
      {"a few objects in front and behind, walkers crossing them",
       [&] {
         LevelFile f;
         f.BG(1, 1, 150, 120, false).BG(2, 0, 180, 140, true).BG(3, 4, 60, 300, true).BG(4, 1, 300, 200, true);
         walkers(f, 8, 40, 60, 30);
         return f;
       }},
      {"a 60 x 60 field under a barn, twenty walkers over each other",
       [&] {
         LevelFile f;
         f.Gen("WIDTH", "900").Gen("HEIGHT", "900").BG(1, 1, -40, -40, true).BG(2, 0, 10, 0, true);
         for (int i = 1; i <= 20; ++i)
           f.Sprite(i, 6, i % 5, i % 7, {{"SPEEDX", std::to_string(1 + i % 3)}, {"SPEEDY", "1"}, {"LIMITLEFT", "-20"},
                                          {"LIMITRIGHT", "80"}, {"LIMITTOP", "-20"}, {"LIMITBOTTOM", "80"}});
         return f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(RealCatalogue());
    h.Load(c.level());
    Checked run(h);
    for (int frame = 0; frame < 80; ++frame) {
      if (frame == 30) h.Press(1, 30, 370);  // a hole: the backdrop is drawn again
      if (frame == 50) h.Press(1, h.Sprite(1).Left + 5, h.Sprite(1).Top + 5);
      ASSERT_TRUE(run.Frame());
    }
  }
}

// In a steady frame a front object is drawn again only where a sprite was or
// is now, and one that no sprite comes near is not drawn at all.
TEST(KeptLayers, FrontObjectsAreDrawnAgainOnlyWhereSpritesTouchThem) {
  RealText text;
  Harness h(RealCatalogue());
  // A walker going right along a band that crosses the first barn; the
  // second barn stands far below it.
  h.Load(LevelFile()
             .BG(1, 1, 150, 40, true)
             .BG(2, 1, 200, 220, true)
             .Sprite(1, 6, 20, 100, {{"SPEEDX", "3"}, {"LIMITLEFT", "10"}, {"LIMITRIGHT", "480"}}));
  h.Frames(3);
  h.game.TakeChanges();
  const platform::PixelRect far{200, 220, 225, 169};
  int crossing = 0;
  for (int frame = 0; frame < 80; ++frame) {
    const LevelSprite before = h.Sprite(1);
    h.Frame();
    const LevelSprite& after = h.Sprite(1);
    // Where the walker was and is, and the status text at the top left.
    const int x0 = std::min(before.Left, after.Left), x1 = std::max(before.Left, after.Left) + after.Width;
    const int y0 = std::min(before.Top, after.Top), y1 = std::max(before.Top, after.Top) + after.Height;
    crossing += after.Left + after.Width > 150 && after.Left < 375;
    for (const platform::PixelRect& r : h.game.TakeChanges()) {
      SCOPED_TRACE(::testing::Message() << "frame " << h.frames << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h);
      EXPECT_FALSE(r.x < far.x + far.w && far.x < r.x + r.w && r.y < far.y + far.h && far.y < r.y + r.h);
      const bool walker = r.x >= x0 && r.x + r.w <= x1 && r.y >= y0 && r.y + r.h <= y1;
      const bool status = r.x + r.w <= 120 && r.y + r.h <= 30;
      EXPECT_TRUE(walker || status);
    }
  }
  EXPECT_GT(crossing, 20) << "the walker did not pass under the first barn";
}

// When putting back what the sprites wrote and drawing the front layer over it
// would write more pixels than putting back the whole backdrop and drawing the
// whole front layer, the frame does the latter.
TEST(KeptLayers, AStackOfSpritesOnASmallFieldPutsTheWholeBackdropBack) {
  Harness h(RealCatalogue());
  LevelFile f;
  f.Gen("WIDTH", "900").Gen("HEIGHT", "900").BG(1, 4, 0, 0, true);  // 60 x 60, a fire in front
  for (int i = 1; i <= 20; ++i)
    f.Sprite(i, 6, i % 5, i % 7, {{"SPEEDX", std::to_string(1 + i % 3)}, {"SPEEDY", "1"}, {"LIMITLEFT", "-20"},
                                   {"LIMITRIGHT", "80"}, {"LIMITTOP", "-20"}, {"LIMITBOTTOM", "80"}});
  h.Load(f);
  h.Frames(3);
  for (int frame = 0; frame < 10; ++frame) {
    h.game.TakeChanges();
    h.Frame();
    const platform::WriteRecord changes = h.game.TakeChanges();
    ASSERT_EQ(changes.Size(), 1u) << "frame " << h.frames;
    const platform::PixelRect& r = *changes.begin();
    EXPECT_TRUE(r.x == 0 && r.y == 0 && r.w == 60 && r.h == 60) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

}  // namespace
