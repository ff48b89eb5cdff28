// What the rules report for the window's feedback effects: which event each
// press and each attack gives, in which frame, and for how long it stays
// recent; and the record of a level won for the next loading screen.
#include <gtest/gtest.h>

#include <optional>

#include "level/progress.h"
#include "level/results.h"
#include "support/environment_value.h"
#include "support/play_harness.h"
#include "support/temp_folder.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;
using K = PlayEventKind;

struct Told {
  K kind;
  int slot;
  int32_t x, y, hpLeft;
};

std::vector<Told> Events(const Harness& h) {
  std::vector<Told> out;
  for (const PlayEvent& e : h.game.Feedback.Recent()) out.push_back({e.Kind, e.Slot, e.X, e.Y, e.HPLeft});
  return out;
}

std::string Describe(const std::vector<Told>& v) {
  std::string s;
  for (const Told& t : v)
    s += std::string(PlayEventName(t.kind)) + "(" + std::to_string(t.slot) + " " + std::to_string(t.x) + "," +
         std::to_string(t.y) + " hp " + std::to_string(t.hpLeft) + ") ";
  return s;
}

bool operator==(const Told& a, const Told& b) {
  return a.kind == b.kind && a.slot == b.slot && a.x == b.x && a.y == b.y && a.hpLeft == b.hpLeft;
}

// Slot 1: a raider of 3 hits at 100,100; slot 2: a raider of 1 at 200,100;
// slot 3: a pig at 300,100 (35 x 35); slot 4: a hidden raider at 100,250;
// slot 5: a raider of 1 over a cow at 400,250 (the cow in slot 6).
LevelFile Field() {
  return LevelFile()
      .Sprite(1, 6, 100, 100, {{"HP", "3"}})
      .Sprite(2, 6, 200, 100, {{"HP", "1"}})
      .Sprite(3, 0, 300, 100)
      .Sprite(4, 6, 100, 250, {{"HP", "1"}, {"HIDDEN", "TRUE"}})
      .Sprite(5, 6, 400, 250, {{"HP", "1"}})
      .Sprite(6, 2, 405, 255);
}

// The field loaded, one frame played, and one press on it.
void PressOnTheField(Harness& h, int button, double x, double y) {
  h.Load(Field());
  h.Frame();
  h.Press(button, x, y);
}

TEST(Feedback, EachPressTellsWhatItDid) {
  const struct {
    const char* what;
    int button;
    double x, y;
    std::vector<Told> told;
  } cases[] = {
      {"a raider struck", 1, 110, 120, {{K::RaiderStruck, 1, 110, 120, 2}}},
      {"a raider struck at the widened edge", 1, 95, 95, {{K::RaiderStruck, 1, 95, 95, 2}}},
      {"a raider killed", 1, 210, 110, {{K::RaiderKilled, 2, 210, 110, 0}}},
      {"an animal saved, told at its middle", 2, 301, 102, {{K::AnimalSaved, 3, 317, 117, 0}}},
      {"an animal shot", 1, 320, 130, {{K::AnimalShot, 3, 320, 130, 0}}},
      {"a miss", 1, 20, 370, {{K::Miss, 0, 20, 370, 0}}},
      {"a shot through a hidden raider", 1, 110, 260, {{K::Miss, 0, 110, 260, 0}}},
      {"a raider and an animal under one shot", 1, 420, 270,
       {{K::RaiderKilled, 5, 420, 270, 0}, {K::AnimalShot, 6, 420, 270, 0}}},
      {"the other button on a raider", 2, 110, 120, {}},
      {"the other button on the ground", 4, 20, 370, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    PressOnTheField(h, c.button, c.x, c.y);
    const std::vector<Told> got = Events(h);
    EXPECT_TRUE(got == c.told) << Describe(got);
    for (const PlayEvent& e : h.game.Feedback.Recent()) EXPECT_EQ(e.Frame, 1);
  }
}

TEST(Feedback, APressBelongsToTheFrameItComesInAndFadesAfterThirteen) {
  Harness h;
  h.Load(Field());
  EXPECT_EQ(h.game.Feedback.StartHP(1), 3);
  EXPECT_EQ(h.game.Feedback.StartHP(2), 1);
  // Presses come in the event steps: the load's (frame 0) and frame 3's.
  h.Press(1, 20, 370);
  h.host.OnEventStep = [&] {
    if (h.frames == 3) h.Press(1, 110, 120);
  };
  h.Frames(3);
  ASSERT_EQ(h.game.Feedback.Recent().size(), 2u);
  const PlayEvent& miss = h.game.Feedback.Recent()[0];
  const PlayEvent& hit = h.game.Feedback.Recent()[1];
  EXPECT_EQ(miss.Frame, 0);
  EXPECT_EQ(hit.Frame, 3);
  EXPECT_EQ(h.game.Feedback.Age(hit), 0) << "shown with the frame it came in";
  // The miss of frame 0 is gone after frame 12, the hit after frame 15.
  h.Frames(9);
  EXPECT_EQ(h.game.Feedback.Recent().size(), 2u);
  h.Frame();
  ASSERT_EQ(h.game.Feedback.Recent().size(), 1u);
  EXPECT_EQ(h.game.Feedback.Recent()[0].Kind, K::RaiderStruck);
  h.Frames(2);
  EXPECT_EQ(h.game.Feedback.Recent().size(), 1u);
  h.Frame();
  EXPECT_TRUE(h.game.Feedback.Recent().empty());
  EXPECT_LT(PlayFeedback::kLifeFrames * 36, 500) << "under half a second";
}

TEST(Feedback, AnAttackIsToldInTheFrameTheRaiderHides) {
  Harness h;
  const auto timer = std::initializer_list<std::pair<const char*, std::string>>{
      {"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}, {"HIDDEN", "FALSE"}};
  // A shooter, a howler and a raider that only hides.
  h.Load(LevelFile().Sprite(1, 10, 40, 60, timer).Sprite(2, 13, 200, 60, timer).Sprite(3, 6, 300, 60, timer));
  h.Frames(28);
  EXPECT_TRUE(h.game.Feedback.Recent().empty());
  h.Frame();
  ASSERT_EQ(h.game.S.PlayerHP, 80);
  const std::vector<Told> got = Events(h);
  const int32_t w1 = h.Sprite(1).Width, h1 = h.Sprite(1).Height, w2 = h.Sprite(2).Width, h2 = h.Sprite(2).Height;
  const std::vector<Told> want = {{K::Attack, 1, 40 + w1 / 2, 60 + h1 / 2, 0}, {K::Attack, 2, 200 + w2 / 2, 60 + h2 / 2, 0}};
  EXPECT_TRUE(got == want) << Describe(got);
  for (const PlayEvent& e : h.game.Feedback.Recent()) EXPECT_EQ(e.Frame, 29);
  EXPECT_EQ(PlayerHPChange(K::Attack), -10);
  EXPECT_EQ(PlayerHPChange(K::RaiderKilled), 10);
  EXPECT_EQ(PlayerHPChange(K::AnimalSaved), 10);
  EXPECT_EQ(PlayerHPChange(K::AnimalShot), -10);
  EXPECT_EQ(PlayerHPChange(K::RaiderStruck), 0);
  EXPECT_EQ(PlayerHPChange(K::Miss), 0);
}

// A raider whose attack is kWarnFrames (19, just under 0.7 s) or fewer
// frames away warns: a Warn is told in the frame the warning starts, and the
// warning holds in every frame up to the attack, before each attack.
TEST(Feedback, ARaiderWarnsBeforeEachAttack) {
  using Keys = std::initializer_list<std::pair<const char*, std::string>>;
  const struct {
    const char* what;
    int kind;
    Keys keys;
    std::vector<int64_t> attacks;  // the frames it attacks in, within 200 frames
  } cases[] = {
      {"a gunman shown at the start, 1 s out, 1 s in", 10,
       {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}}, {29, 87, 145, 203}},
      {"a black wolf out after 1 s, for 2 s", 13,
       {{"SHOWHIDE", "TRUE"}, {"SHOW", "2"}, {"HIDE", "1"}, {"HIDDEN", "TRUE"}}, {87, 174}},
      {"a marked black wolf, 3 s out, 2 s in", 16,
       {{"SHOWHIDE", "TRUE"}, {"SHOW", "3"}, {"HIDE", "2"}}, {87, 232}},
      {"a grey wolf that only hides", 6, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}}, {}},
      {"a gunman without a timer", 10, {{"SHOW", "1"}, {"HIDE", "1"}}, {}},
      {"a gunman whose show never ends", 10, {{"SHOWHIDE", "TRUE"}, {"SHOW", "0"}, {"HIDE", "1"}}, {}},
      {"a gunman hidden for good", 10, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "0"}, {"HIDDEN", "TRUE"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.Load(LevelFile().Sprite(1, c.kind, 120, 140, c.keys).Sprite(2, 6, 400, 300));
    h.game.S.PlayerHP = 1000;  // no game over gets in the way
    std::vector<int64_t> warned, attacked, warningFrames;
    for (int f = 1; f <= 240; ++f) {
      h.Frame();
      for (const PlayEvent& e : h.game.Feedback.Recent()) {
        if (e.Frame != f) continue;
        if (e.Kind == K::Attack) attacked.push_back(f);
        if (e.Kind != K::Warn) continue;
        warned.push_back(f);
        EXPECT_EQ(e.Slot, 1);
        EXPECT_EQ(e.X, 120 + h.Sprite(1).Width / 2) << "over its middle";
        EXPECT_EQ(e.Y, 140) << "at its head";
        EXPECT_EQ(PlayerHPChange(e.Kind), 0);
      }
      if (h.game.Feedback.Warning(1)) warningFrames.push_back(f);
      EXPECT_FALSE(h.game.Feedback.Warning(2));
    }
    EXPECT_EQ(attacked, c.attacks);
    std::vector<int64_t> wantWarned, wantWarning;
    for (int64_t a : c.attacks) {
      wantWarned.push_back(a - kWarnFrames);
      for (int64_t f = a - kWarnFrames; f < a; ++f) wantWarning.push_back(f);
    }
    EXPECT_EQ(warned, wantWarned);
    EXPECT_EQ(warningFrames, wantWarning);
  }
  EXPECT_LE(kWarnFrames * 36, 700) << "the attack comes within 0.7 s";
  EXPECT_GE(kWarnFrames * 36, 500) << "the warning shows for half a second or more";
}

// A raider shot dead while it warns never attacks, and its warning ends with
// it; a warning starts again for each raider on its own, in slot order.
TEST(Feedback, AWarningEndsWithTheRaiderAndEachRaiderWarnsForItself) {
  Harness h;
  const auto timer = std::initializer_list<std::pair<const char*, std::string>>{
      {"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}};
  h.Load(LevelFile()
             .Sprite(1, 10, 40, 60, timer)
             .Sprite(2, 14, 200, 60, {{"SHOWHIDE", "TRUE"}, {"SHOW", "2"}, {"HIDE", "1"}})
             .Sprite(3, 10, 300, 200, timer));
  h.Frames(10);
  std::vector<int> warn;
  for (const PlayEvent& e : h.game.Feedback.Recent())
    if (e.Kind == K::Warn && e.Frame == 10) warn.push_back(e.Slot);
  EXPECT_EQ(warn, (std::vector<int>{1, 3}));
  EXPECT_FALSE(h.game.Feedback.Warning(2));
  h.host.OnEventStep = [&] {
    if (h.frames == 12) h.Press(1, 50, 70);  // slot 1 dies in frame 12's event step
  };
  h.Frames(2);
  EXPECT_FALSE(h.Sprite(1).Active);
  h.Frame();
  EXPECT_FALSE(h.game.Feedback.Warning(1)) << "a dead raider warns no more";
  EXPECT_TRUE(h.game.Feedback.Warning(3));
  h.host.OnEventStep = nullptr;
  h.Frames(16);  // frame 29: slot 3 attacks, slot 1 does not
  EXPECT_EQ(h.game.S.PlayerHP, 100);
  EXPECT_FALSE(h.game.Feedback.Warning(3));
  h.Frames(39 - 29);  // slot 2 attacks at 58, so it warns from 39
  EXPECT_TRUE(h.game.Feedback.Warning(2));
  EXPECT_EQ(h.game.Feedback.Recent().back().Kind, K::Warn);
  EXPECT_EQ(h.game.Feedback.Recent().back().Slot, 2);
}

// The level's tally: every press of the left button is a shot, one that
// strikes a raider (or more under one press) a hit, a save counts the animal.
TEST(Feedback, TheTallyCountsShotsHitsAndSaves) {
  const struct {
    const char* what;
    int button;
    double x, y;
    int shots, hits, saved;
  } cases[] = {
      {"a miss", 1, 20, 370, 1, 0, 0},
      {"a raider struck", 1, 110, 120, 1, 1, 0},
      {"a raider killed", 1, 210, 110, 1, 1, 0},
      {"a raider and an animal under one shot", 1, 420, 270, 1, 1, 0},
      {"an animal shot", 1, 320, 130, 1, 0, 0},
      {"an animal saved", 2, 301, 102, 0, 0, 1},
      {"the other button on a raider", 2, 110, 120, 0, 0, 0},
      {"the middle button on the ground", 4, 20, 370, 0, 0, 0},
      {"a shot through a hidden raider", 1, 110, 260, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    PressOnTheField(h, c.button, c.x, c.y);
    EXPECT_EQ(h.game.Feedback.Shots(), c.shots);
    EXPECT_EQ(h.game.Feedback.Hits(), c.hits);
    EXPECT_EQ(h.game.Feedback.Saved(), c.saved);
  }
  // Two raiders under one shot are one hit; a new level starts the tally again.
  Harness h;
  h.Load(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "3"}}).Sprite(2, 6, 110, 100, {{"HP", "3"}}));
  h.Frame();
  h.Press(1, 120, 110);
  h.Press(1, 120, 110);
  EXPECT_EQ(h.game.Feedback.Shots(), 2);
  EXPECT_EQ(h.game.Feedback.Hits(), 2);
  h.Load(Field());
  EXPECT_EQ(h.game.Feedback.Shots(), 0);
  EXPECT_EQ(h.game.Feedback.Hits(), 0);
}

// A campaign level won leaves its result and medal for the next screen, and
// keeps the player's bests; a level played by name earns bronze and keeps none.
TEST(LevelEnd, ACampaignWinEarnsAMedalAndKeepsTheBests) {
  for (const bool campaign : {true, false}) {
    SCOPED_TRACE(campaign ? "the campaign's level1.ini" : "a level by name");
    TempFolder config;
    EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
    Harness h;
    Session() = GameSession{};
    Session().InCampaign = campaign;
    h.Load(LevelFile().Gen("NAME", "Morning Pasture").Sprite(1, 6, 100, 100).Sprite(2, 0, 300, 100), "level1.ini");
    Session().LevelPath = h.folder.File("level1.ini");
    h.Frame();
    h.host.OnEventStep = [&] {
      if (h.frames == 2) {
        h.Press(1, 20, 370);   // a miss
        h.Press(1, 110, 110);  // the kill
        h.Press(2, 310, 110);  // the save
      }
    };
    h.Frames(2);  // the level ends in frame 3
    h.host.OnEventStep = nullptr;
    ASSERT_FALSE(h.game.S.Running);
    ASSERT_TRUE(Session().LastCleared);
    const GameSession::Cleared c = *Session().LastCleared;
    EXPECT_EQ(c.HP, 120);
    EXPECT_EQ(c.Shots, 2);
    EXPECT_EQ(c.Hits, 1);
    EXPECT_EQ(c.Saved, 1);
    // The campaign's level by its bar; by name always bronze.
    LevelResult r;
    r.Seconds = c.Seconds;
    r.HP = c.HP;
    EXPECT_EQ(c.Earned, campaign ? MedalFor("level1.ini", r) : Medal::Bronze);
    EXPECT_EQ(c.NewBest, campaign);
    EXPECT_EQ(BestOf("level1.ini").has_value(), campaign);
    if (campaign) {
      EXPECT_EQ(BestOf("level1.ini")->HP, 120);
      EXPECT_EQ(BestOf("level1.ini")->Seconds, c.Seconds);
    }
  }
  Session() = GameSession{};
}

TEST(LevelEnd, ALevelWonLeavesHowItWentForTheNextScreen) {
  Harness h;
  Session().LastCleared.reset();
  h.Load(LevelFile().Gen("NAME", "Morning Pasture").Sprite(1, 6, 100, 100));
  h.Frame();
  h.clock += 33'600;  // the player takes a while
  h.game.S.PlayerHP = 90;
  h.host.OnEventStep = [&] { h.Press(1, 110, 110); };
  h.Frame();  // the kill: +10
  h.host.OnEventStep = nullptr;
  EXPECT_FALSE(Session().LastCleared);
  h.Frame();  // no slot left: the level ends
  ASSERT_EQ(h.nav.Shown, std::vector<std::string>{"Load"});
  ASSERT_TRUE(Session().LastCleared);
  EXPECT_EQ(Session().LastCleared->Name, "Morning Pasture");
  EXPECT_EQ(Session().LastCleared->HP, 100);
  EXPECT_EQ(Session().LastCleared->Seconds, 34);  // 33.6 s + two frames of 36 ms
  Session().LastCleared.reset();

  // The last level of the chain, a game over, a close: nothing is left.
  Harness last;
  last.Load(LevelFile().Gen("NEXT", "end"));
  last.Frame();
  EXPECT_FALSE(Session().LastCleared);
  Harness lost;
  lost.Load(LevelFile().Sprite(1, 10, 40, 60, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}}));
  lost.game.S.PlayerHP = 10;
  lost.Frames(29);
  EXPECT_FALSE(lost.game.S.Running);
  EXPECT_FALSE(Session().LastCleared);
}

}  // namespace
