/*
 * Steps the intro animation tick by tick, without a window or a clock, and checks when its letters
 * change, where they stand and when the title comes. Loaded builds an animation with its first
 * letter ready, and RunToTitle ticks it and notes the tick number of each reported change. The
 * expected numbers follow from one bounce: falling and rising take f ticks each, so a letter takes
 * 2f, and f depends on the window height.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "frontend/intro_animation.h"

namespace {

constexpr int N = IntroAnimation::N;

// The tick numbers (from 1) at which each kind of change happened, up to the
// title scene.
struct IntroRun {
  std::vector<int> letterSteps;  // NextLetter
  int fullLine = 0;
  int title = 0;
};

// Escape comes just before the tick with the given number; ticks count from 1, so the default 0
// means no Escape. The limit ends a run that does not reach the title, and a field left at 0 means
// that change did not happen.
IntroRun RunToTitle(IntroAnimation& a, int innerHeight, int escapeAtTick = 0, int limit = 2000) {
  IntroRun r;
  for (int t = 1; t <= limit; ++t) {
    if (t == escapeAtTick) a.Escape();
    switch (a.Tick(innerHeight)) {
      case IntroAnimation::Change::NextLetter: r.letterSteps.push_back(t); break;
      case IntroAnimation::Change::FullLine: r.fullLine = t; break;
      case IntroAnimation::Change::TitleScene: r.title = t; return r;
      case IntroAnimation::Change::None: break;
    }
  }
  return r;
}

// With a letter 136 high and an inner height of 292 there are 156 to fall; at 25 a tick that takes
// 7 ticks, hence 14 for a bounce.
IntroAnimation Loaded(int width = 60) {
  IntroAnimation a(136, [width](char) { return width; });
  a.Load();
  return a;
}

TEST(IntroAnimation, AtTheUsualHeightEachLetterTakesFourteenTicksAndTheTitleComesAtTick252) {
  IntroAnimation a = Loaded();
  EXPECT_EQ(a.LetterCount, 0);
  EXPECT_EQ(a.DropPhase, 1);
  EXPECT_TRUE(a.AnimationOn);
  const IntroRun r = RunToTitle(a, 292);
  // The last letter ends in FullLine rather than NextLetter, so there is one step fewer than there
  // are letters.
  ASSERT_EQ(r.letterSteps.size(), static_cast<size_t>(N - 1));
  for (int k = 0; k < N - 1; ++k) EXPECT_EQ(r.letterSteps[static_cast<size_t>(k)], 14 * (k + 1)) << k;
  EXPECT_EQ(r.fullLine, 14 * N);  // 238
  EXPECT_EQ(r.title, 252);
  EXPECT_FALSE(a.AnimationOn);
  EXPECT_FALSE(a.FullLineVisible);
  EXPECT_FALSE(a.LetterVisible);
  EXPECT_EQ(a.LetterCount, N + 4);
  // Nothing moves once the title is up.
  const int top = a.LetterTop;
  EXPECT_EQ(a.Tick(292), IntroAnimation::Change::None);
  EXPECT_EQ(a.LetterTop, top);
}

TEST(IntroAnimation, OneLetterFallsToTheBottomAndRisesBackToTheTop) {
  IntroAnimation a = Loaded();
  std::vector<int> tops;
  for (int t = 0; t < 14; ++t) {
    a.Tick(292);
    tops.push_back(a.LetterTop);
  }
  // The fall ends at the first multiple of 25 past 156, so the letter overshoots to 175. The tick
  // that brings it back to 0 also switches to the next letter.
  const std::vector<int> expect = {25, 50, 75, 100, 125, 150, 175, 150, 125, 100, 75, 50, 25, 0};
  EXPECT_EQ(tops, expect);
  EXPECT_EQ(a.LetterCount, 1);
  EXPECT_EQ(a.Letter, 'r');
  EXPECT_EQ(a.DropPhase, 1);
}

struct HeightCase {
  int innerHeight;
  int fallTicks;  // (inner - letter) / 25 rounded up, at least 1
};

TEST(IntroAnimation, TheTitleComesAfterTwoFNPlusFPlusSevenTicks) {
  const HeightCase cases[] = {
      {292, 7}, {317, 8},  // the usual height; this program's client area
      {211, 3},            // exactly three moves
      {212, 4},            // one pixel more needs a fourth
      {161, 1},            // a single move
      {100, 1},            // a window lower than the letter still bounces once
  };
  for (const auto& c : cases) {
    IntroAnimation a = Loaded();
    const IntroRun r = RunToTitle(a, c.innerHeight);
    const int f = c.fallTicks;
    EXPECT_EQ(r.fullLine, 2 * f * N) << c.innerHeight;
    // For a height of 212, f is 4 because 76 / 25 rounds up: the full line comes at 8 * 17 = 136
    // and the title at 136 + 4 + 7 = 147.
    EXPECT_EQ(r.title, 2 * f * N + f + 7) << c.innerHeight;
  }
}

TEST(IntroAnimation, EachLetterStepMovesRightByHalfTheWidthOfTheLetterItLeaves) {
  std::map<char, int> widths = {{'O', 80}, {'r', 37}, {'v', 51}, {'o', 56}, {'E', 55}, {'n', 55},
                                {'t', 37}, {'e', 52}, {'a', 50}, {'i', 26}, {'m', 82}};
  IntroAnimation a(136, [&](char c) { return widths.at(c); });
  a.Load();
  EXPECT_EQ(a.LetterWidth, 80);
  const std::string_view name = IntroAnimation::kMakerName;
  double left = 0;
  int steps = 0;
  for (int t = 0; t < 1000 && a.AnimationOn; ++t) {
    const int16_t before = a.LetterCount;
    // Read before the tick, since a step moves by the width of the old letter: 80 / 2 = 40 after
    // 'O', then 37 / 2 more, 58.5, after 'r'.
    const char shown = a.Letter;
    a.Tick(292);
    if (a.LetterCount == before) continue;
    ++steps;
    left += widths.at(shown) / 2.0;
    EXPECT_DOUBLE_EQ(a.LetterLeft, left) << "step " << a.LetterCount;
    if (a.LetterCount <= N - 1) {
      EXPECT_EQ(a.Letter, name[static_cast<size_t>(a.LetterCount)]);
      EXPECT_EQ(a.LetterWidth, widths.at(a.Letter));
    }
  }
  EXPECT_EQ(steps, N + 4);
}

TEST(IntroAnimation, TheHiddenLetterFallsOnceMoreAndThenStaysPut) {
  IntroAnimation a = Loaded();
  // The limit stops the run on the very tick that shows the full line, before the hidden fall
  // begins.
  const IntroRun r = RunToTitle(a, 292, 0, 14 * N);
  ASSERT_EQ(r.fullLine, 14 * N);
  EXPECT_FALSE(a.LetterVisible);
  EXPECT_TRUE(a.FullLineVisible);
  EXPECT_EQ(a.LetterTop, 0);
  for (int t = 0; t < 7; ++t) a.Tick(292);
  EXPECT_EQ(a.LetterTop, 175);
  EXPECT_EQ(a.DropPhase, 2);
  a.Tick(292);  // rising, hidden: no move, but step N+1 all the same
  EXPECT_EQ(a.LetterTop, 175);
  EXPECT_EQ(a.LetterCount, N + 1);
}

TEST(IntroAnimation, EscapeDuringTheFirstLetterLetsItFinishThenShowsTheFullLine) {
  IntroAnimation a = Loaded();
  const IntroRun r = RunToTitle(a, 292, 3);
  EXPECT_TRUE(r.letterSteps.empty());
  EXPECT_EQ(r.fullLine, 14);
  EXPECT_EQ(r.title, 14 + 7 + 7);
}

TEST(IntroAnimation, EscapeInTheMiddleKeepsTheBouncingLetterToItsEnd) {
  IntroAnimation a = Loaded();
  // Tick 75: the sixth letter ('E') is falling.
  const IntroRun r = RunToTitle(a, 292, 75);
  // The sixth letter runs from tick 71 to 84, so Escape at 75 cuts out the letters after it but
  // not its own bounce.
  EXPECT_EQ(r.letterSteps, (std::vector<int>{14, 28, 42, 56, 70}));
  EXPECT_EQ(r.fullLine, 84);
  EXPECT_EQ(r.title, 84 + 14);
}

TEST(IntroAnimation, EscapeFromTheLastLetterOnChangesNothing) {
  // Tick 230: the last letter bounces (LetterCount N - 1); 240: the full
  // line shows.
  for (int at : {230, 240}) {
    IntroAnimation plain = Loaded(), escaped = Loaded();
    const IntroRun p = RunToTitle(plain, 292);
    const IntroRun e = RunToTitle(escaped, 292, at);
    EXPECT_EQ(e.fullLine, p.fullLine) << at;
    EXPECT_EQ(e.title, p.title) << at;
    EXPECT_EQ(escaped.LetterCount, plain.LetterCount) << at;
  }
  IntroAnimation a = Loaded();
  RunToTitle(a, 292);
  a.Escape();
  EXPECT_EQ(a.LetterCount, N + 4);
}

}  // namespace
