// The sound the player hears for each outcome, over the sounds the rules ask for.
#include <gtest/gtest.h>

#include "platform/seams.h"
#include "play/event_sounds.h"
#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;
using Strings = std::vector<std::string>;

// A level played with the game's event sounds over the harness's recorder.
struct Heard {
  Harness h;
  EventSounds events{h.sound};
  platform::ServiceScope scope{{.sound = &events}};
  explicit Heard(const LevelFile& level, bool classic = false) {
    events.SetClassic(classic);
    ConnectEventSounds(h.game);
    h.Load(level);
  }
};

LevelFile Hider(int kind) {
  LevelFile f;
  f.Sprite(1, kind, 100, 100, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}, {"HIDDEN", "FALSE"}});
  // A second sprite far away keeps the level going.
  f.Sprite(2, 6, 400, 300);
  return f;
}

TEST(EventSounds, EachOutcomeOfAPressHasItsOwnSoundAndTheRulesStillAskForTheirs) {
  struct Case {
    const char* name;
    LevelFile level;
    int button;
    double x, y;
    Strings heard, classic;
  };
  const Case cases[] = {
      {"a miss", LevelFile().Sprite(1, 6, 300, 300), 1, 20, 20, {"miss"}, {"gundead"}},
      {"a hit on a raider that stands", LevelFile().Sprite(1, 6, 100, 100, {{"HP", "3"}}).Sprite(2, 6, 400, 300), 1,
       110, 110, {"hit"}, {"gundead"}},
      {"a kill", LevelFile().Sprite(1, 6, 100, 100, {{"HP", "1"}}).Sprite(2, 6, 400, 300), 1, 110, 110, {"kill"},
       {"gundead"}},
      {"an animal shot", LevelFile().Sprite(1, 2, 100, 100).Sprite(2, 6, 400, 300), 1, 110, 110, {"wrong"},
       {"gundead"}},
      {"an animal saved", LevelFile().Sprite(1, 4, 100, 100).Sprite(2, 6, 400, 300), 2, 110, 110, {"sheep"},
       {"sheep"}},
      {"a raider and an animal under one press",
       LevelFile().Sprite(1, 2, 100, 100).Sprite(2, 8, 105, 100, {{"HP", "1"}}).Sprite(3, 6, 400, 300), 1, 120, 120,
       {"wrong", "kill"}, {"gundead", "gundead"}},
      {"a right press on a raider", LevelFile().Sprite(1, 6, 100, 100), 2, 110, 110, {}, {}},
  };
  for (const Case& c : cases) {
    for (bool classic : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (classic ? ", classic" : ""));
      Heard g(c.level, classic);
      g.h.Press(c.button, c.x, c.y);
      EXPECT_EQ(g.h.sound.Names, classic ? c.classic : c.heard);
    }
  }
}

TEST(EventSounds, AGunmansAttackIsHeardAsAShotAtThePlayerAndAHowlStaysAHowl) {
  struct Case {
    int kind;
    Strings heard, classic;
  };
  const Case cases[] = {{10, {"attacked"}, {"gundead"}}, {13, {"howl"}, {"howl"}}, {16, {"howl"}, {"howl"}}, {6, {}, {}}};
  for (const Case& c : cases) {
    for (bool classic : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << (classic ? ", classic" : ""));
      Heard g(Hider(c.kind), classic);
      g.h.Frames(29);  // it hides in frame 29
      EXPECT_EQ(g.h.sound.Names, classic ? c.classic : c.heard);
      EXPECT_EQ(g.h.game.S.PlayerHP, c.heard.empty() ? 100 : 90) << "the rules are untouched";
    }
  }
}

TEST(EventSounds, ALevelWonAndAGameLostEachEndOnAStingerButNotInClassicSound) {
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic" : "event sounds");
    {
      Heard g(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "1"}}), classic);
      g.h.Press(1, 110, 110);
      g.h.Frame();  // no sprite is left: the level ends
      EXPECT_EQ(g.h.sound.Names, classic ? Strings{"gundead"} : (Strings{"kill", "levelwon"}));
    }
    {
      Heard g(Hider(10), classic);
      g.h.game.S.PlayerHP = 10;
      g.h.Frames(29);
      EXPECT_FALSE(g.h.game.S.Running);
      EXPECT_EQ(g.h.sound.Names, classic ? Strings{"gundead"} : (Strings{"attacked", "gameover"}));
      EXPECT_EQ(g.h.dialogs.Messages.size(), 1u) << "the game-over message";
    }
  }
}

TEST(EventSounds, SoundsOfTheOtherWindowsPassAsAsked) {
  Harness h;
  EventSounds events(h.sound);
  const platform::ServiceScope scope({.sound = &events});
  EXPECT_EQ(EventSounds::Current(), &events);
  for (const char* name : {"horn", "intromusic", "howl", "pig"}) platform::Sound().PlayWave(name, "");
  EXPECT_EQ(h.sound.Names, (Strings{"horn", "intromusic", "howl", "pig"}));
}

TEST(EventSounds, WithoutEventSoundsTheGameStillPlaysTheRulesSounds) {
  Harness h;
  ConnectEventSounds(h.game);
  ASSERT_EQ(EventSounds::Current(), nullptr);
  h.Load(LevelFile().Sprite(1, 6, 300, 300));
  h.Press(1, 20, 20);
  EXPECT_EQ(h.sound.Names, Strings{"gundead"});
}

TEST(EventSounds, PanFollowsWhereItHappenedWithinItsLimit) {
  const struct {
    int32_t x, width;
    double pan;
  } cases[] = {{0, 500, -0.6}, {250, 500, 0.0}, {500, 500, 0.6}, {125, 500, -0.3},
               {-40, 500, -0.6}, {900, 500, 0.6}, {10, 0, 0.0}, {10, -5, 0.0}};
  for (const auto& c : cases) EXPECT_NEAR(EventPan(c.x, c.width), c.pan, 1e-9) << c.x << " of " << c.width;
}

}  // namespace
