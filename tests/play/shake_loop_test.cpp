// The screen shake and the frame loop's timing.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;

LevelFile Target() { return LevelFile().Sprite(1, 6, 100, 100, {{"HP", "50"}}); }

TEST(DoShake, NineStepsAndBackToTheRestingPlace) {
  Harness h;
  h.host.Left = 1500;
  h.host.Top = 3000;
  h.Load(Target());
  h.Press(1, 110, 110);
  ASSERT_EQ(h.game.S.ShakeCount, 1);
  // After each frame: the offset in twips and ShakeCount. The ninth step's move
  // out is taken back at once, since the shake ends with it.
  const struct {
    int offset;
    int32_t count;
  } steps[] = {{15, 2}, {0, 3}, {15, 4}, {0, 5}, {15, 6}, {0, 7}, {15, 8}, {0, 9}, {0, 0}, {0, 0}};
  for (const auto& s : steps) {
    h.Frame();
    EXPECT_EQ(h.host.Left, 1500 + s.offset) << "frame " << h.frames;
    EXPECT_EQ(h.host.Top, 3000 + s.offset) << "frame " << h.frames;
    EXPECT_EQ(h.game.S.ShakeCount, s.count) << "frame " << h.frames;
  }
}

TEST(DoShake, RestartedShakeKeepsTheFirstRestingPlace) {
  Harness h;
  h.Load(Target());
  h.Press(1, 110, 110);
  h.Frames(5);  // steps 1 to 5: the window stands 15 out
  ASSERT_EQ(h.host.Left, 15);
  ASSERT_EQ(h.game.S.ShakeCount, 6);
  h.Press(1, 110, 110);  // starts again from step 1 where the window is now
  int furthest = 0;
  for (int i = 0; i < 8; ++i) {
    h.Frame();
    furthest = std::max(furthest, h.host.Left);
  }
  EXPECT_EQ(furthest, 30);
  EXPECT_EQ(h.game.S.ShakeCount, 9);
  h.Frame();
  EXPECT_EQ(h.game.S.ShakeCount, 0);
  EXPECT_EQ(h.host.Left, 0);
  EXPECT_EQ(h.host.Top, 0);
}

TEST(DoShake, WindowThatCannotMoveTriesTheSameStepAgain) {
  Harness h;
  h.Load(Target());
  h.Press(1, 110, 110);
  h.Frame();
  h.host.Movable = false;
  h.Frames(3);
  EXPECT_EQ(h.game.S.ShakeCount, 2);
  EXPECT_EQ(h.host.Left, 15);
  h.host.Movable = true;
  h.Frame();
  EXPECT_EQ(h.game.S.ShakeCount, 3);
  EXPECT_EQ(h.host.Left, 0);
}

TEST(DoShake, ShakeCutShortByTheNextLevelStillBringsTheWindowBack) {
  Harness h;
  h.host.Left = 300;
  h.Load(Target());
  h.Press(1, 110, 110);
  h.Frames(3);
  ASSERT_EQ(h.host.Left, 315);
  h.Load(Target(), "next.ini");
  EXPECT_EQ(h.game.S.ShakeCount, 0);
  EXPECT_EQ(h.host.Left, 300);
  // And the next shake rests where the window stands now.
  h.host.Left = 600;
  h.Press(1, 110, 110);
  h.Frames(9);
  EXPECT_EQ(h.host.Left, 600);
}

TEST(GameLoop, FrameOnlyWhenMoreThanDelayHasPassed) {
  Harness h;
  platform::ManualClock clock(5000);
  h.Load(Target());
  // The first frame of the program runs at the first pass.
  EXPECT_TRUE(h.game.GameLoopPass(clock.NowMs()));
  EXPECT_EQ(h.game.S.LastTick, 5000);
  // Passes at so many ms after the start of the last frame.
  const struct {
    int64_t after;
    bool frame;
  } passes[] = {{0, false}, {1, false}, {35, false}, {36, true}, {35, false}, {36, true}, {500, true}};
  int64_t last = 5000;
  for (const auto& p : passes) {
    clock.Set(last + p.after);
    const int32_t leftBefore = h.Sprite(1).Left;
    const bool ran = h.game.GameLoopPass(clock.NowMs());
    EXPECT_EQ(ran, p.frame) << "after " << p.after;
    EXPECT_EQ(h.game.S.NowTick, clock.NowMs());
    if (ran) last = clock.NowMs();
    EXPECT_EQ(h.game.S.LastTick, last);
    EXPECT_EQ(leftBefore, h.Sprite(1).Left);  // speed 0: nothing moves
  }
  // A level loaded later runs its first frame at once: the clock is not reset.
  clock.Advance(40);
  h.Load(Target(), "next.ini");
  EXPECT_TRUE(h.game.GameLoopPass(clock.NowMs()));
}

TEST(GameLoop, ClockBackwardsRunsNoFrame) {
  Harness h;
  h.Load(Target());
  EXPECT_TRUE(h.game.GameLoopPass(10000));
  EXPECT_FALSE(h.game.GameLoopPass(9000));
  EXPECT_FALSE(h.game.GameLoopPass(10035));
  EXPECT_TRUE(h.game.GameLoopPass(10036));
  EXPECT_EQ(h.game.NextFrameAt(), 10072);
}

TEST(GameLoop, UnloadStopsTheLevel) {
  Harness h;
  h.Load(LevelFile().Gen("MIDI", "song.mid").Sprite(1, 6, 100, 100));
  h.Frame();
  h.game.Unload();
  EXPECT_FALSE(h.game.S.Running);
  EXPECT_EQ(h.music.Calls, (std::vector<std::string>{"PlayMidi song.mid 1", "CloseMidi"}));
  EXPECT_EQ(h.nav.Shown, std::vector<std::string>{"Intro"});
  EXPECT_EQ(h.Pixel(110, 110), playtest::kGreen);  // the image was cleared
}

}  // namespace
