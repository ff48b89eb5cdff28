// Shooting raiders, shooting and saving animals, holes and blood splats.
#include <gtest/gtest.h>

#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;
using Strings = std::vector<std::string>;

// A grey wolf (35 x 34) at 100, 100: its widened box is 95..140 by 95..139.
TEST(DetectSprite, WidenedBoxEdgesIncluded) {
  struct Case {
    double x, y;
    bool hit;
  };
  const Case cases[] = {
      {95, 120, true},    {94, 120, false},  {140, 120, true},  {141, 120, false},
      {120, 95, true},    {120, 94, false},  {120, 139, true},  {120, 140, false},
      {95, 95, true},     {140, 139, true},  {94, 94, false},
      // The window gives fractions; they round to the nearest pixel, a half to the even one.
      {94.5, 120, false}, {95.5, 120, true}, {94.51, 120, true}, {140.5, 120, true}, {141.5, 120, false},
      {120, 139.5, false}, {120, 94.5, false}, {120, 93.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Harness h;
    // HP 5 lets the raider survive the hit, so a hit shows as 4 and a miss as an untouched 5.
    h.Load(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "5"}}));
    h.Press(1, c.x, c.y);
    EXPECT_EQ(h.Sprite(1).HP, c.hit ? 4 : 5);
    EXPECT_EQ(h.game.S.ShakeCount, c.hit ? 1 : 0);
    EXPECT_EQ(h.game.S.Holes(2).Active != 0, !c.hit);  // a miss makes a hole
    // The same single sound is expected for a hit and for a miss, so it can't tell the two apart.
    EXPECT_EQ(h.sound.Names, Strings{"gundead"});
  }
}

TEST(DetectSprite, OnePressActsOnEverySpriteUnderIt) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 6, 100, 100).Sprite(2, 13, 110, 105).Sprite(3, 6, 300, 100));
  // The point lies in the widened boxes of sprites 1 and 2 but left of sprite 3's, which begins at
  // 295. The y of 110.4 rounds to 110, and the splat's corner sits 5 up and left of the shot, at
  // 115, 105.
  h.Press(1, 120, 110.4);
  EXPECT_FALSE(h.Sprite(1).Active);
  EXPECT_FALSE(h.Sprite(2).Active);
  EXPECT_TRUE(h.Sprite(3).Active);
  // Each kill adds 10 to the starting 100.
  EXPECT_EQ(h.game.S.PlayerHP, 120);
  // The index moves on before a splat is written, so the first kill fills slot 2 and the second
  // slot 3.
  EXPECT_EQ(h.game.S.SplatIndex, 3);
  for (int i : {2, 3}) {
    const LevelBG& s = h.game.S.Splats(static_cast<size_t>(i));
    EXPECT_TRUE(s.Active);
    EXPECT_EQ(s.Left, 115);  // at the shot, not at the raider
    EXPECT_EQ(s.Top, 105);
  }
  // The sound is played once for each sprite struck, not once for each press.
  EXPECT_EQ(h.sound.Names, (Strings{"gundead", "gundead"}));
  EXPECT_FALSE(h.game.S.Holes(2).Active);
}

TEST(DetectSprite, RaiderOverAnimal) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 2, 100, 100).Sprite(2, 8, 105, 100, {{"HP", "2"}}));
  h.Press(1, 120, 120);
  EXPECT_TRUE(h.Sprite(1).Active);  // the cow is not harmed
  EXPECT_EQ(h.Sprite(2).HP, 1);
  // Shooting an animal costs 10 hit points, while the raider that loses 1 HP without dying earns
  // nothing.
  EXPECT_EQ(h.game.S.PlayerHP, 90);
  EXPECT_EQ(h.game.S.ShakeCount, 1);
  EXPECT_EQ(h.sound.Names, (Strings{"gundead", "gundead"}));
  // A press that strikes something leaves no hole in any of the three slots.
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(h.game.S.Holes(static_cast<size_t>(i)).Active);
}

TEST(DetectSprite, OtherButtons) {
  struct Case {
    const char* name;
    int button;
    double x, y;
    bool animalSaved;
    Strings sounds;
  };
  // A raider at 100, an animal (pig) at 300; other buttons than 1 only save animals.
  const Case cases[] = {
      {"right on raider", 2, 110, 110, false, {}},
      {"middle on raider", 4, 110, 110, false, {}},
      {"other value on raider", 3, 110, 110, false, {}},
      {"right on empty ground", 2, 200, 300, false, {}},
      {"right on animal", 2, 310, 110, true, {"pig"}},
      {"middle on animal", 4, 310, 110, true, {"pig"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.Load(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "1"}}).Sprite(2, 1, 300, 100));
    // A copy taken before the press lets the hole index be checked as unchanged, whatever value
    // loading gave it.
    const LevelState before = h.game.S;
    h.Press(c.button, c.x, c.y);
    EXPECT_TRUE(h.Sprite(1).Active);
    EXPECT_EQ(h.Sprite(1).HP, 1);
    EXPECT_EQ(h.Sprite(2).Active == 0, c.animalSaved);
    EXPECT_EQ(h.game.S.PlayerHP, c.animalSaved ? 110 : 100);
    EXPECT_EQ(h.game.S.ShakeCount, 0);
    EXPECT_EQ(h.game.S.HoleIndex, before.HoleIndex);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(h.game.S.Holes(static_cast<size_t>(i)).Active);
    EXPECT_EQ(h.sound.Names, c.sounds);
  }
}

TEST(AnimalSound, CryByKind) {
  const std::pair<int32_t, const char*> cases[] = {{0, "pig"},   {1, "pig"},   {2, "cow"},  {3, "cow"},
                                                   {4, "sheep"}, {5, "sheep"}, {17, "dog"}, {18, "dog"},
                                                   {-1, "dog"},  {-32768, "dog"}, {6, "dog"}};
  Harness h;
  for (const auto& [kind, cry] : cases) {
    // Names gathers sounds across calls, so it is emptied to see one cry at a time. Kinds 0 to 5
    // cry in pairs, and the other kinds tried here, negative ones included, fall to the dog.
    h.sound.Names.clear();
    h.game.AnimalSound(kind);
    EXPECT_EQ(h.sound.Names, Strings{cry}) << kind;
  }
}

TEST(DetectSprite, SavingSheepAndDogAndANegativeKind) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 4, 100, 100).Sprite(2, 17, 200, 100).Sprite(3, -3, 300, 100));
  h.Press(2, 110, 110);
  h.Press(2, 210, 110);
  h.Press(2, 302, 102);  // kind -4 after pairing: an animal, saved with the dog's cry
  EXPECT_EQ(h.sound.Names, (Strings{"sheep", "dog", "dog"}));
  // Three saves at 10 each raise 100 to 130.
  EXPECT_EQ(h.game.S.PlayerHP, 130);
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(h.Sprite(i).Active);
}

// Three slots are used in turn, and the index moves on before the hole is written: 2, 3, 1, then 2
// again, where the fourth miss overwrites the first.
TEST(DetectSprite, HoleRingFillsFromSlotTwo) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 6, 400, 300));
  const struct {
    double x, y;
    int16_t index;
  } misses[] = {{10, 20, 2}, {30, 40, 3}, {50, 60, 1}, {70.5, 80.5, 2}};
  for (const auto& m : misses) {
    h.sound.Names.clear();
    h.Press(1, m.x, m.y);
    EXPECT_EQ(h.game.S.HoleIndex, m.index);
    const LevelBG& hole = h.game.S.Holes(static_cast<size_t>(m.index));
    EXPECT_TRUE(hole.Active);
    // A hole's corner lies 5 pixels up and left of the rounded press. nearbyint in its default
    // mode sends halves to the even number, as the game does, so 70.5 gives 70 and a Left of 65.
    EXPECT_EQ(hole.Left, static_cast<int32_t>(std::nearbyint(m.x)) - 5);
    EXPECT_EQ(hole.Top, static_cast<int32_t>(std::nearbyint(m.y)) - 5);
    EXPECT_EQ(h.sound.Names, Strings{"gundead"});
  }
  EXPECT_EQ(h.game.S.Holes(2).Left, 65);  // 70.5 rounds to 70
  EXPECT_EQ(h.game.S.Holes(2).Top, 75);   // 80.5 rounds to 80
  EXPECT_EQ(h.game.S.Holes(3).Left, 25);  // the older holes stay
  EXPECT_EQ(h.game.S.Holes(1).Left, 45);
}

TEST(DetectSprite, EleventhKillTakesTheFirstSplatsPlace) {
  Harness h;
  LevelFile level;
  // Raiders stand 40 apart, so neighbouring widened boxes overlap slightly. The press at 40 * i -
  // 20 avoids the overlap: for raider 2 it is x 60, past raider 1's edge at 50 and short of raider
  // 3's at 85.
  for (int i = 1; i <= 11; ++i) level.Sprite(i, 6, 40 * i - 30, 100);
  level.Sprite(12, 0, 400, 300);  // keeps the level going
  h.Load(level);
  const int16_t expected[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2};
  for (int i = 1; i <= 11; ++i) {
    // The y differs for each kill, so a splat's Top also tells which kill made it.
    h.Press(1, 40 * i - 20, 110 + i);
    EXPECT_FALSE(h.Sprite(i).Active);
    EXPECT_EQ(h.game.S.SplatIndex, expected[i - 1]) << "kill " << i;
  }
  // Slot 2 was first filled by kill 1 and now holds kill 11, shot at 420, 121. Slot 3 still holds
  // kill 2.
  EXPECT_EQ(h.game.S.Splats(2).Left, 40 * 11 - 25);
  EXPECT_EQ(h.game.S.Splats(2).Top, 116);
  EXPECT_EQ(h.game.S.Splats(1).Left, 40 * 10 - 25);
  EXPECT_EQ(h.game.S.Splats(3).Left, 40 * 2 - 25);
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(h.game.S.Splats(static_cast<size_t>(i)).Active);
  EXPECT_EQ(h.game.S.PlayerHP, 210);
}

TEST(DetectSprite, RaiderHitPoints) {
  struct Case {
    int hp;
    int presses;
    bool dies;
    int32_t hpAfter;
  };
  // A raider dies only when a hit brings its HP to exactly 0. One that starts at 0 goes to -1, -2
  // and -3 and stays active, as does one that starts below 0.
  const Case cases[] = {{3, 2, false, 1}, {3, 3, true, 0}, {0, 3, false, -3}, {-2, 1, false, -3}, {1, 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "HP " << c.hp << ", " << c.presses << " presses");
    Harness h;
    h.Load(LevelFile().Sprite(1, 15, 100, 100, {{"HP", std::to_string(c.hp)}}).Sprite(2, 0, 300, 300));
    for (int i = 0; i < c.presses; ++i) {
      // Cleared before each press, so that every hit must set the count again by itself.
      h.game.S.ShakeCount = 0;
      h.Press(1, 110, 110);
      EXPECT_EQ(h.game.S.ShakeCount, 1) << "every hit starts a shake";
    }
    EXPECT_EQ(h.Sprite(1).HP, c.hpAfter);
    EXPECT_EQ(h.Sprite(1).Active == 0, c.dies);
    EXPECT_EQ(h.game.S.Splats(2).Active != 0, c.dies);
    EXPECT_EQ(h.game.S.PlayerHP, c.dies ? 110 : 100);
    // The parentheses build a list of that many equal entries, one sound for each press, including
    // the one that kills.
    EXPECT_EQ(h.sound.Names, Strings(static_cast<size_t>(c.presses), "gundead"));
  }
}

TEST(DetectSprite, HiddenRaiderLetsTheShotThrough) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 6, 100, 100, {{"HIDDEN", "TRUE"}}));
  h.Press(1, 110, 110);
  EXPECT_EQ(h.Sprite(1).HP, 1);
  EXPECT_TRUE(h.Sprite(1).Active);
  // With the raider hidden, the press counts as a miss and makes a hole.
  EXPECT_TRUE(h.game.S.Holes(2).Active);
  EXPECT_EQ(h.game.S.ShakeCount, 0);
}

TEST(DetectSprite, PlayerHitPointsKeepWithinSixteenBits) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 6, 100, 100).Sprite(2, 0, 300, 100).Sprite(3, 2, 300, 200));
  h.game.S.PlayerHP = 32760;
  // 32760 + 10 is 32770, above the 16-bit limit of 32767. The raider still dies; only the sum is
  // skipped, not clamped to the limit.
  h.Press(1, 110, 110);  // +10 would not fit: left as it is
  EXPECT_FALSE(h.Sprite(1).Active);
  EXPECT_EQ(h.game.S.PlayerHP, 32760);
  h.Press(2, 310, 110);
  EXPECT_EQ(h.game.S.PlayerHP, 32760);
  h.game.S.PlayerHP = -32765;
  // -32765 - 10 is -32775, below -32768, so the cow's penalty is skipped too.
  h.Press(1, 310, 210);  // -10 would not fit
  EXPECT_EQ(h.game.S.PlayerHP, -32765);
}

TEST(DetectSprite, ShootingAnimalsDownToZeroEndsTheGameNextFrame) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 4, 100, 100).Sprite(2, 6, 300, 100));
  h.game.S.PlayerHP = 30;
  // The sheep stays active when shot, so the same point costs 10 three times and takes 30 to 0.
  for (int i = 0; i < 3; ++i) h.Press(1, 110, 110);
  EXPECT_EQ(h.game.S.PlayerHP, 0);
  EXPECT_TRUE(h.game.S.Running);
  EXPECT_TRUE(h.dialogs.Messages.empty());
  // Presses only lower the hit points; the check that stops the level and shows the message runs
  // in the frame.
  h.Frame();
  EXPECT_FALSE(h.game.S.Running);
  ASSERT_EQ(h.dialogs.Messages.size(), 1u);
  EXPECT_EQ(h.dialogs.Messages[0].Text, "You are out of HP!  Game over!");
}

TEST(MouseDown, PositionsOutsideSixteenBitsAreDropped) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 6, 100, 100));
  h.Press(1, 40000, 10);
  // -32768.6 rounds to -32769, one past the range, so the press is dropped without even a sound.
  h.Press(1, 10, -32768.6);
  EXPECT_TRUE(h.sound.Names.empty());
  h.Press(1, 32767.4, -32768.4);  // rounds into range: a miss far away
  EXPECT_EQ(h.game.S.Holes(2).Left, 32762);
  // The range applies to the press, not the hole: -32768 - 5 is stored as -32773, beyond sixteen
  // bits.
  EXPECT_EQ(h.game.S.Holes(2).Top, -32773);
}

}  // namespace
