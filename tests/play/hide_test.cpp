// Hiding and showing on timers, the raiders' attacks, and game over.
#include <gtest/gtest.h>

#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;
using playtest::SpriteColour;
using Strings = std::vector<std::string>;

LevelFile Hider(int kind, const std::string& show, const std::string& hide, bool hidden, int left = 100,
                int top = 100) {
  LevelFile f;
  f.Sprite(1, kind, left, top,
           {{"SHOWHIDE", "TRUE"}, {"SHOW", show}, {"HIDE", hide}, {"HIDDEN", hidden ? "TRUE" : "FALSE"}});
  return f;
}

TEST(CheckHide, PhaseTimingFirstPhaseOneFrameShorter) {
  Harness h;
  // SHOW 2, HIDE 1: 58 and 29 frames. Drawn in frames 1 to 57, hidden 58 to
  // 86, drawn 87 to 144, hidden from 145.
  h.Load(Hider(6, "2", "1", false).Sprite(2, 0, 300, 300, {{"HP", "1"}}));
  const struct {
    int frame;
    bool hidden;
  } seen[] = {{1, false}, {57, false}, {58, true}, {86, true}, {87, false}, {144, false}, {145, true}, {173, true}, {174, false}};
  for (const auto& s : seen) {
    while (h.frames < s.frame) h.Frame();
    EXPECT_EQ(h.Sprite(1).Hidden != 0, s.hidden) << "frame " << s.frame;
    // Hiding and showing take effect before the frame is drawn.
    EXPECT_EQ(h.Pixel(101, 101), s.hidden ? playtest::kGreen : SpriteColour(6)) << "frame " << s.frame;
  }
  EXPECT_EQ(h.game.S.PlayerHP, 100);  // a grey wolf never attacks
  EXPECT_TRUE(h.sound.Names.empty());
}

TEST(CheckHide, StartingHiddenShowsAfterHideFramesLessOne) {
  Harness h;
  h.Load(Hider(6, "1", "2", true));
  h.Frames(57);
  EXPECT_TRUE(h.Sprite(1).Hidden);
  h.Frame();
  EXPECT_FALSE(h.Sprite(1).Hidden);
  EXPECT_EQ(h.Sprite(1).FrameCount, 0);
}

TEST(CheckHide, AttacksByKindWhenHiding) {
  struct Case {
    int fileKind;
    Strings sounds;
  };
  // Kinds as written in the file; the slot keeps the first of its pair.
  const Case cases[] = {{10, {"gundead"}}, {13, {"howl"}}, {14, {"howl"}}, {15, {"howl"}}, {16, {"howl"}},
                        {6, {}},           {7, {}},        {8, {}},        {9, {}},        {11, {}},
                        {12, {}},          {0, {}},        {4, {}},        {17, {}},       {18, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.fileKind);
    Harness h;
    h.Load(Hider(c.fileKind, "1", "1", false));
    h.Frames(28);
    EXPECT_FALSE(h.Sprite(1).Hidden);
    EXPECT_TRUE(h.sound.Names.empty());
    h.Frame();  // frame 29: hides
    EXPECT_TRUE(h.Sprite(1).Hidden);
    EXPECT_EQ(h.sound.Names, c.sounds);
    const bool attacks = !c.sounds.empty();
    EXPECT_EQ(h.game.S.PlayerHP, attacks ? 90 : 100);
    // The shake starts with the attack; its first step comes in the next frame.
    EXPECT_EQ(h.game.S.ShakeCount, attacks ? 1 : 0);
    EXPECT_EQ(h.host.Left, 0);
    // It attacks again at the end of every shown phase.
    h.Frames(58);
    EXPECT_EQ(h.game.S.PlayerHP, attacks ? 80 : 100);
  }
}

TEST(CheckHide, ThreeHowlersAtThirtyEndTheGameInTheSameFrame) {
  Harness h;
  LevelFile f;
  for (int i = 1; i <= 3; ++i)
    f.Sprite(i, 12 + i, 50 * i, 100,
             {{"SPEEDX", "1"}, {"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}, {"HIDDEN", "FALSE"}});
  f.Sprite(4, 0, 300, 200);
  f.BG(1, 4, 300, 300, true);
  h.Load(f);
  h.Frames(28);
  h.game.S.PlayerHP = 30;
  ASSERT_TRUE(h.game.S.Running);
  h.Frame();
  EXPECT_EQ(h.game.S.PlayerHP, 0);
  EXPECT_EQ(h.game.S.ShakeCount, 1);
  EXPECT_EQ(h.sound.Names, (Strings{"howl", "howl", "howl"}));
  EXPECT_FALSE(h.game.S.Running);
  ASSERT_EQ(h.dialogs.Messages.size(), 1u);
  EXPECT_EQ(h.dialogs.Messages[0].Text, "You are out of HP!  Game over!");
  EXPECT_EQ(h.dialogs.Messages[0].Title, "");  // the program's own title
  EXPECT_EQ(h.dialogs.Messages[0].Icon, platform::MsgIcon::None);
  EXPECT_EQ(h.dialogs.Messages[0].Buttons, platform::MsgButtons::Ok);
  EXPECT_FALSE(h.host.Visible);
  EXPECT_EQ(h.nav.Shown, Strings{"Intro"});
  EXPECT_EQ(h.music.Calls, Strings{"CloseMidi"});  // the level's music stops with the game
  // The rest of the frame still ran: the sprites moved and the animal and the
  // front layer were drawn after the clear.
  EXPECT_EQ(h.Sprite(1).Left, 50 - 29);
  EXPECT_EQ(h.Pixel(301, 201), SpriteColour(0));
  EXPECT_EQ(h.Pixel(301, 301), playtest::BGColour(4));
  EXPECT_EQ(h.frames, 29);
}

TEST(CheckHide, TenHitPointsAndOneGunmanIsGameOver) {
  Harness h;
  h.Load(Hider(10, "1", "1", false));
  h.game.S.PlayerHP = 10;
  h.Frames(29);
  EXPECT_EQ(h.game.S.PlayerHP, 0);
  EXPECT_FALSE(h.game.S.Running);
  EXPECT_EQ(h.dialogs.Messages.size(), 1u);
}

TEST(CheckHide, ZeroOrNegativePhaseNeverEnds) {
  struct Case {
    const char* show;
    const char* hide;
    bool hidden;
  };
  const Case cases[] = {{"0", "1", false}, {"-1", "1", false}, {"1", "0", true}, {"1", "-2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "SHOW " << c.show << " HIDE " << c.hide);
    Harness h;
    h.Load(Hider(10, c.show, c.hide, c.hidden));
    h.Frames(300);
    EXPECT_EQ(h.Sprite(1).Hidden != 0, c.hidden);
    EXPECT_EQ(h.Sprite(1).FrameCount, 300);
    EXPECT_EQ(h.game.S.PlayerHP, 100);
    EXPECT_TRUE(h.game.S.Running);
  }
}

TEST(CheckHide, WithoutTimerHiddenForTheWholeLevelAndTheLevelGoesOn) {
  Harness h;
  int ends = 0;
  h.game.OnLoadNextLvl = [&] { ++ends; };
  h.Load(LevelFile().Sprite(1, 10, 100, 100, {{"HIDDEN", "TRUE"}}));
  h.Frames(200);
  EXPECT_TRUE(h.Sprite(1).Hidden);
  h.Press(1, 110, 110);
  EXPECT_EQ(h.Sprite(1).HP, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(h.game.S.PlayerHP, 100);
}

TEST(CheckHide, RaiderKilledWhileShownNeverAttacks) {
  Harness h;
  h.Load(Hider(13, "1", "1", false).Sprite(2, 0, 300, 300));
  h.Frames(10);
  h.Press(1, 110, 110);
  h.sound.Names.clear();
  h.Frames(100);
  EXPECT_TRUE(h.sound.Names.empty());
  EXPECT_EQ(h.game.S.PlayerHP, 110);
}

}  // namespace
