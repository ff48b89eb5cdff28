// Sprite movement: walking, turning at the limits, facing, drawing, level end.
#include <gtest/gtest.h>

#include "level/progress.h"
#include "support/environment_value.h"
#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;
using playtest::SpriteColour;

struct Seen {
  int frame;
  int32_t left, top;
  int16_t facing, dirX, dirY;
};

struct PathCase {
  const char* name;
  int left, top;
  std::initializer_list<std::pair<const char*, std::string>> keys;
  std::vector<Seen> seen;  // after these frames
};

TEST(MoveSprites, PathsAtTheLimits) {
  const PathCase cases[] = {
      // Left limit: the frame that reaches it moves out and back (net zero)
      // and ends moving right; the right turn happens on the way from 164 to
      // 166, and the walk back starts in the next frame.
      {"left and right limits",
       100,
       200,
       {{"SPEEDX", "2"}, {"LIMITLEFT", "50"}, {"LIMITRIGHT", "200"}},
       {{1, 98, 200, 1, 1, 1},
        {24, 52, 200, 1, 1, 1},
        {25, 52, 200, 2, 2, 1},
        {26, 54, 200, 2, 2, 1},
        {81, 164, 200, 2, 2, 1},
        {82, 166, 200, 1, 1, 1},
        {83, 164, 200, 1, 1, 1}}},
      // The same on the vertical: the sprite (35 high) is 30 from its top
      // limit and turns back down from its bottom edge.
      {"top and bottom limits",
       100,
       100,
       {{"SPEEDY", "3"}, {"LIMITTOP", "70"}, {"LIMITBOTTOM", "200"}},
       {{9, 100, 73, 1, 1, 1},
        {10, 100, 73, 1, 1, 2},
        {40, 100, 163, 1, 1, 2},
        {41, 100, 166, 1, 1, 1},
        {42, 100, 163, 1, 1, 1}}},
      // The editor's default limits, both 0: the sprite walks to the edge,
      // then turns twice in every frame and stands, facing left.
      {"both limits 0",
       6,
       50,
       {{"SPEEDX", "2"}, {"LIMITLEFT", "0"}, {"LIMITRIGHT", "0"}},
       {{1, 4, 50, 1, 1, 1}, {2, 2, 50, 1, 1, 1}, {3, 2, 50, 1, 1, 1}, {4, 2, 50, 1, 1, 1}, {30, 2, 50, 1, 1, 1}}},
      // A negative speed walks against the direction, away from the limit it
      // is tested against: it walks right, facing left, through its right limit.
      {"negative speed",
       100,
       50,
       {{"SPEEDX", "-3"}, {"LIMITLEFT", "50"}, {"LIMITRIGHT", "200"}},
       {{1, 103, 50, 1, 1, 1}, {60, 280, 50, 1, 1, 1}}},
      {"negative vertical speed",
       100,
       100,
       {{"SPEEDY", "-4"}, {"LIMITTOP", "50"}, {"LIMITBOTTOM", "150"}},
       {{1, 100, 104, 1, 1, 1}, {50, 100, 300, 1, 1, 1}}},
      // Standing still inside the limits: faces left from the first frame on.
      {"no speed", 100, 50, {{"LIMITLEFT", "50"}, {"LIMITRIGHT", "200"}}, {{1, 100, 50, 1, 1, 1}, {20, 100, 50, 1, 1, 1}}},
      // Limits closer together than the sprite is wide: it turns twice a
      // frame once it is at the left limit.
      {"limits too close",
       60,
       50,
       {{"SPEEDX", "5"}, {"LIMITLEFT", "50"}, {"LIMITRIGHT", "60"}},
       {{1, 55, 50, 1, 1, 1}, {2, 55, 50, 1, 1, 1}, {3, 55, 50, 1, 1, 1}}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.Load(LevelFile().Sprite(1, 6, c.left, c.top, c.keys));
    for (const Seen& s : c.seen) {
      while (h.frames < s.frame) h.Frame();
      const LevelSprite& sp = h.Sprite(1);
      EXPECT_EQ(sp.Left, s.left) << "frame " << s.frame;
      EXPECT_EQ(sp.Top, s.top) << "frame " << s.frame;
      EXPECT_EQ(sp.Facing, s.facing) << "frame " << s.frame;
      EXPECT_EQ(sp.DirX, s.dirX) << "frame " << s.frame;
      EXPECT_EQ(sp.DirY, s.dirY) << "frame " << s.frame;
      // Drawn where it ended the frame, with the picture of the way it faces.
      EXPECT_EQ(h.Pixel(sp.Left + 1, sp.Top + 1), SpriteColour(6 + sp.Facing - 1)) << "frame " << s.frame;
    }
  }
}

TEST(MoveSprites, DrawnFacingRightWithTheSecondPictureOfThePair) {
  Harness h;
  // A dog (17) facing right shows picture 18; at the left limit it turns in frame 1.
  h.Load(LevelFile().Sprite(1, 17, 100, 100, {{"SPEEDX", "1"}, {"LIMITLEFT", "99"}}));
  h.Frame();
  EXPECT_EQ(h.Sprite(1).Facing, 2);
  EXPECT_EQ(h.Pixel(101, 101), SpriteColour(18));
  EXPECT_EQ(h.Pixel(139, 132), SpriteColour(18));  // 40 x 33
  EXPECT_EQ(h.Pixel(140, 101), playtest::kGreen);
}

TEST(MoveSprites, HiddenSpriteKeepsWalkingUndrawn) {
  Harness h;
  h.Load(LevelFile()
             .Sprite(1, 6, 100, 100, {{"SPEEDX", "2"}, {"HIDDEN", "TRUE"}})
             .Sprite(2, 13, 300, 100, {{"SPEEDX", "1"}, {"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}, {"HIDDEN", "TRUE"}}));
  h.Frames(10);
  EXPECT_EQ(h.Sprite(1).Left, 80);
  EXPECT_EQ(h.Pixel(81, 101), playtest::kGreen);
  EXPECT_EQ(h.Pixel(101, 101), playtest::kGreen);
  // The hiding raider shows again in frame 29 wherever its walk has taken it.
  h.Frames(18);
  EXPECT_TRUE(h.Sprite(2).Hidden);
  EXPECT_EQ(h.Pixel(h.Sprite(2).Left + 1, 101), playtest::kGreen);
  h.Frame();
  EXPECT_FALSE(h.Sprite(2).Hidden);
  EXPECT_EQ(h.Sprite(2).Left, 271);
  EXPECT_EQ(h.Pixel(272, 101), SpriteColour(13));
}

TEST(MoveSprites, HigherSlotDrawnOnTop) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 0, 100, 100).Sprite(2, 6, 110, 100).Sprite(3, 2, 120, 100));
  h.Frame();
  EXPECT_EQ(h.Pixel(105, 101), SpriteColour(0));
  EXPECT_EQ(h.Pixel(115, 101), SpriteColour(6));
  EXPECT_EQ(h.Pixel(125, 101), SpriteColour(2));
}

TEST(MoveSprites, KindWithoutPictureIsInvisibleButMovesAndOthersDraw) {
  Harness h;
  // Kind 19 has no picture (and is neither animal nor raider).
  h.Load(LevelFile().Sprite(1, 19, 100, 100, {{"SPEEDX", "1"}}).Sprite(2, 6, 100, 200));
  h.Frames(3);
  EXPECT_EQ(h.Sprite(1).Left, 97);
  EXPECT_EQ(h.Pixel(98, 101), playtest::kGreen);
  EXPECT_EQ(h.Pixel(101, 201), SpriteColour(6));
  // It can still be hit: the press counts, so no hole is made.
  h.Press(1, 97, 100);
  EXPECT_FALSE(h.game.S.Holes(2).Active);
}

TEST(MoveSprites, LevelEndsOnceWhenNoSlotIsActive) {
  Harness h;
  int calls = 0;
  h.game.OnLoadNextLvl = [&] { ++calls; };
  LevelFile empty;
  for (int i = 1; i <= 20; ++i) empty.EmptySprite(i);
  h.Load(empty);
  h.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h.game.S.Running);
  EXPECT_FALSE(h.host.Visible);
  EXPECT_EQ(h.nav.Shown, std::vector<std::string>{"Load"});
  EXPECT_EQ(h.music.Calls, std::vector<std::string>{"CloseMidi"});
}

// Clearing a campaign level keeps the level reached in the player's progress;
// a level played by name leaves the progress alone.
TEST(MoveSprites, ClearedCampaignLevelIsKeptAsProgress) {
  for (const bool campaign : {true, false}) {
    SCOPED_TRACE(campaign);
    Harness h;
    TempFolder config;
    EnvironmentValue xdg("XDG_CONFIG_HOME", config.Path());
    h.folder.Write("level1.ini", "[GEN]\nNEXT=level2.ini\n");
    h.folder.Write("level2.ini", "[GEN]\nNEXT=end\n");
    LevelFile empty;
    for (int i = 1; i <= 20; ++i) empty.EmptySprite(i);
    h.Load(empty, "level1.ini");
    Session().InCampaign = campaign;
    h.Frame();
    Session().InCampaign = false;
    EXPECT_EQ(h.nav.Shown, std::vector<std::string>{"Load"});
    EXPECT_EQ(FurthestCampaignLevel(), campaign ? "level2.ini" : "");
  }
}

TEST(MoveSprites, LastAnimalKeepsTheLevelGoingUntilSaved) {
  Harness h;
  int calls = 0;
  h.game.OnLoadNextLvl = [&] { ++calls; };
  h.Load(LevelFile().Sprite(1, 6, 100, 100).Sprite(2, 4, 300, 100));
  h.Press(1, 110, 110);  // the raider dies
  h.Frames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(h.game.S.Running);
  h.Press(2, 310, 110);  // the sheep is saved
  EXPECT_EQ(calls, 0);
  h.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h.game.S.Running);
}

}  // namespace
