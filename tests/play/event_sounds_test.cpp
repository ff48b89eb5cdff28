// The sound the player hears for each outcome, over the sounds the rules ask for.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/seams.h"
#include "play/event_sounds.h"
#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;
using Strings = std::vector<std::string>;

// A level played with the game's event sounds over the harness's recorder.
struct Heard {
  // Member order matters here: the events are built over the recorder inside the harness, and the
  // scope takes their address. Destruction runs in reverse, so the scope goes first and the
  // harness last.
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
  // The raider starts in view and has one second of SHOW, which comes to 29 frames; going into
  // hiding is the moment a kind that attacks does so.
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
    // The full list of sounds in order, first with event sounds on, then in classic mode, where
    // the names are just those the rules asked for.
    Strings heard, classic;
  };
  // In classic mode a left press gives one gundead for a miss and one for each sprite struck, so
  // the raider and animal under one press give two. With event sounds the same press gives wrong
  // before kill, in slot order: the animal is in slot 1, the raider in slot 2. A saved sheep is
  // heard once, not twice, because the rules' own request is held back when the event brings its
  // sound.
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
      // A fresh game for each mode, since the press changes hit points and can remove the sprite,
      // which would spoil the second pass.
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
  // Kind 10 attacks with a shot, kinds 13 and 16 with a howl, and kind 6 hides without attacking,
  // so it gives no sound in either mode.
  const Case cases[] = {{10, {"attacked"}, {"gundead"}}, {13, {"howl"}, {"howl"}}, {16, {"howl"}, {"howl"}}, {6, {}, {}}};
  for (const Case& c : cases) {
    for (bool classic : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << (classic ? ", classic" : ""));
      Heard g(Hider(c.kind), classic);
      g.h.Frames(29);  // it hides in frame 29
      EXPECT_EQ(g.h.sound.Names, classic ? c.classic : c.heard);
      // An empty heard list marks the kind that does not attack. The others cost the player one
      // attack of 10, 100 down to 90, whichever sounds are in use.
      EXPECT_EQ(g.h.game.S.PlayerHP, c.heard.empty() ? 100 : 90) << "the rules are untouched";
    }
  }
}

TEST(EventSounds, ALevelWonAndAGameLostEachEndOnAStingerButNotInClassicSound) {
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic" : "event sounds");
    {
      // No second sprite this time, so the kill empties the level and lets it end.
      Heard g(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "1"}}), classic);
      g.h.Press(1, 110, 110);
      g.h.Frame();  // no sprite is left: the level ends
      // The parentheses keep the preprocessor from splitting the macro's arguments at the comma
      // inside the braces; the one-name list has no comma and needs none.
      EXPECT_EQ(g.h.sound.Names, classic ? Strings{"gundead"} : (Strings{"kill", "levelwon"}));
    }
    {
      Heard g(Hider(10), classic);
      // Set after the constructor has loaded the level. One attack takes 10, so the first one
      // brings the player to 0 and ends the game.
      g.h.game.S.PlayerHP = 10;
      g.h.Frames(29);
      EXPECT_FALSE(g.h.game.S.Running);
      EXPECT_EQ(g.h.sound.Names, classic ? Strings{"gundead"} : (Strings{"attacked", "gameover"}));
      EXPECT_EQ(g.h.dialogs.Messages.size(), 1u) << "the game-over message";
    }
  }
}

TEST(EventSounds, SoundsOfTheOtherWindowsPassAsAskedAndThoseOfPlayWaitForTheirEvent) {
  Harness h;
  EventSounds events(h.sound);
  const platform::ServiceScope scope({.sound = &events});
  EXPECT_EQ(EventSounds::Current(), &events);
  // No game is connected here, so no event can supply a sound: howl, pig and gundead are held back
  // and nothing takes their place, while the other three go straight through.
  const Strings asked = {"horn", "intromusic", "howl", "pig", "gundead", "levelwon"};
  // The calls go through the service, which the scope has pointed at the events, and not to the
  // recorder directly.
  for (const std::string& name : asked) platform::Sound().PlayWave(name, "");
  EXPECT_EQ(h.sound.Names, (Strings{"horn", "intromusic", "levelwon"}));
  h.sound.Names.clear();
  events.SetClassic(true);
  for (const std::string& name : asked) platform::Sound().PlayWave(name, "");
  EXPECT_EQ(h.sound.Names, asked) << "classic: every one as asked";
}

TEST(EventSounds, WithoutEventSoundsTheGameStillPlaysTheRulesSounds) {
  Harness h;
  ConnectEventSounds(h.game);
  // Guards the premise: with an EventSounds still in service the check below would test something
  // else. Connecting a game must work without one, leaving the rules' requests to reach the
  // recorder.
  ASSERT_EQ(EventSounds::Current(), nullptr);
  h.Load(LevelFile().Sprite(1, 6, 300, 300));
  h.Press(1, 20, 20);
  EXPECT_EQ(h.sound.Names, Strings{"gundead"});
}

// Records where and how each effect was placed.
struct Placed : platform::SoundOutput {
  struct One {
    std::string name;
    platform::EffectPlacement at;
  };
  std::vector<One> effects;
  // Kept apart from the effects, so a test can tell a plain request that got through from a sound
  // placed by an event.
  std::vector<std::string> waves;
  void PlayWave(const std::string& name, const std::string&) override { waves.push_back(name); }
  void PlayEffect(const std::string& name, const std::string&, const platform::EffectPlacement& at) override {
    effects.push_back({name, at});
  }
};

TEST(EventSounds, EachIsPlacedWhereItHappenedAndAttacksAndCriesOutrankShots) {
  Harness h;
  Placed out;
  EventSounds events(out);
  const platform::ServiceScope scope({.sound = &events});
  ConnectEventSounds(h.game);
  // 494 pixels wide: a pig at the left edge, a wolf at the right.
  h.Load(LevelFile().Sprite(1, 0, 0, 100).Sprite(2, 6, 455, 100, {{"HP", "2"}}).Sprite(3, 6, 230, 300));
  // The press is at x 10, but the pig is 35 wide from x 0, so its sound belongs at 17. The tight
  // tolerance below tells the two apart: about -0.559 for the middle against -0.576 for the press.
  h.Press(2, 10, 110);   // the pig saved
  h.Press(1, 470, 110);  // the wolf struck
  h.Press(1, 247, 10);   // a miss in the middle
  ASSERT_EQ(out.effects.size(), 3u);
  EXPECT_TRUE(out.waves.empty()) << "the rules' own requests all gave way";
  EXPECT_EQ(out.effects[0].name, "pig");
  EXPECT_NEAR(out.effects[0].at.Pan, EventPan(17, 494), 1e-9) << "at the pig's middle";
  EXPECT_LT(out.effects[0].at.Pan, -0.5);
  EXPECT_EQ(out.effects[0].at.Priority, platform::kCryPriority);
  EXPECT_EQ(out.effects[1].name, "hit");
  EXPECT_GT(out.effects[1].at.Pan, 0.5);
  EXPECT_EQ(out.effects[1].at.Priority, platform::kShotPriority);
  EXPECT_EQ(out.effects[2].name, "miss");
  EXPECT_NEAR(out.effects[2].at.Pan, 0.0, 0.01);
  // The three presses come with no frame between them and still have no delay; the stagger is for
  // attacks.
  for (const auto& e : out.effects) EXPECT_EQ(e.at.DelayMs, 0);
}

TEST(EventSounds, AttacksInOneFrameAreHeardOneAfterAnother) {
  Harness h;
  Placed out;
  EventSounds events(out);
  const platform::ServiceScope scope({.sound = &events});
  ConnectEventSounds(h.game);
  LevelFile f;
  // The tuples are spelled out because a nested braced list has no type for the loop to deduce.
  // Slot order sets the order of the attacks, hence howl, attacked, howl below.
  for (auto [slot, kind, left] : {std::tuple{1, 13, 50}, std::tuple{2, 10, 200}, std::tuple{3, 14, 400}})
    f.Sprite(slot, kind, left, 100, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}, {"HIDDEN", "FALSE"}});
  h.Load(f);
  h.Frames(29);  // all three hide in frame 29
  ASSERT_EQ(out.effects.size(), 3u);
  const char* names[] = {"howl", "attacked", "howl"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(out.effects[i].name, names[i]);
    EXPECT_EQ(out.effects[i].at.Priority, platform::kAttackPriority);
    // The step is 90 ms, so the three start at 0, 90 and 180 ms.
    EXPECT_EQ(out.effects[i].at.DelayMs, int(i) * kAttackStaggerMs);
  }
  // 29 frames hidden and 29 shown again bring the second attack in frame 87. The recorder is not
  // cleared, so this round fills entries 3 to 5.
  h.Frames(58);  // the next round of attacks starts its own count
  ASSERT_EQ(out.effects.size(), 6u);
  EXPECT_EQ(out.effects[3].at.DelayMs, 0);
  EXPECT_EQ(out.effects[5].at.DelayMs, 2 * kAttackStaggerMs);
  // Six attacks of 10 from 100; the delays affect only what is heard.
  EXPECT_EQ(h.game.S.PlayerHP, 40) << "the rules are untouched";
}

// The count of a frame's attacks belongs to one run of a level: a level
// played again (a retry, the same level next) or the next one, whose frames
// count from 0 again, starts its own, even when its first attacks fall in the
// frame of the last run's last ones.
TEST(EventSounds, EachRunOfALevelStaggersItsOwnAttacksFromTheFirst) {
  Harness h;
  Placed out;
  EventSounds events(out);
  const platform::ServiceScope scope({.sound = &events});
  ConnectEventSounds(h.game);
  LevelFile f;
  for (auto [slot, kind, left] : {std::tuple{1, 13, 50}, std::tuple{2, 10, 200}, std::tuple{3, 14, 400}})
    f.Sprite(slot, kind, left, 100, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}, {"HIDDEN", "FALSE"}});
  LevelFile one;
  // A single gunman with the same timer, so this level's only attack falls in frame 29 as well.
  one.Sprite(1, 10, 200, 100, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}, {"HIDDEN", "FALSE"}});
  one.Sprite(2, 6, 400, 300);
  const struct {
    const char* what;
    const LevelFile& next;
    size_t heard;
  } cases[] = {{"the same level again", f, 3}, {"another level", one, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    out.effects.clear();
    h.Load(f);
    h.Frames(29);  // three attacks in frame 29, the last one 180 ms late
    ASSERT_EQ(out.effects.size(), 3u);
    // The first run must really have counted three attacks in frame 29, or the second would prove
    // nothing.
    ASSERT_EQ(out.effects[2].at.DelayMs, 2 * kAttackStaggerMs);
    out.effects.clear();
    // The harness and the events are the same objects as before, so any count they hold carries
    // into this load. Told apart by frame number alone, the next attack would be the fourth and
    // start at 270 ms instead of 0.
    h.Load(c.next);
    h.Frames(29);  // its first attacks in frame 29 too
    ASSERT_EQ(out.effects.size(), c.heard);
    for (size_t i = 0; i < c.heard; ++i) EXPECT_EQ(out.effects[i].at.DelayMs, int(i) * kAttackStaggerMs) << i;
  }
}

TEST(EventSounds, AStingerOutranksEverything) {
  Placed out;
  EventSounds events(out);
  events.Stinger(kLevelWonSound);
  ASSERT_EQ(out.effects.size(), 1u);
  EXPECT_EQ(out.effects[0].at.Priority, platform::kStingerPriority);
  events.SetClassic(true);
  events.Stinger(kGameOverSound);
  // Still the one from before: in classic mode a stinger is dropped, not played at a lower
  // priority.
  EXPECT_EQ(out.effects.size(), 1u);
}

TEST(EventSounds, PanFollowsWhereItHappenedWithinItsLimit) {
  // Pan runs evenly from -0.6 at the left edge to 0.6 at the right: 125 of 500 is a quarter of the
  // way, (2 * 0.25 - 1) * 0.6 = -0.3. Places outside the window count as its nearest edge, and a
  // width of zero or less gives the centre, with no division by it.
  const struct {
    int32_t x, width;
    double pan;
  } cases[] = {{0, 500, -0.6}, {250, 500, 0.0}, {500, 500, 0.6}, {125, 500, -0.3},
               {-40, 500, -0.6}, {900, 500, 0.6}, {10, 0, 0.0}, {10, -5, 0.0}};
  for (const auto& c : cases) EXPECT_NEAR(EventPan(c.x, c.width), c.pan, 1e-9) << c.x << " of " << c.width;
}

}  // namespace
