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

}  // namespace
