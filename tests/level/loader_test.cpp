// Loading a level into the level window's state: the values levels depend on.
#include <gtest/gtest.h>

#include <functional>

#include "level/loader.h"
#include "play/level_check.h"
#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;
using Strings = std::vector<std::string>;

TEST(Load, GeneralValues) {
  Harness h;
  // Both values are left as a level in progress might leave them, so the 0 and the 100 below can
  // only come from the load.
  h.game.S.ShakeCount = 4;
  h.game.S.PlayerHP = 3;
  h.Load(LevelFile().Gen("MIDI", "farm.mid").Gen("NEXT", "level7.ini").Sprite(1, 6, 10, 20));
  const LevelState& S = h.game.S;
  EXPECT_EQ(S.Delay, 35);
  EXPECT_EQ(S.FPS, 29);
  EXPECT_EQ(S.ShakeCount, 0);
  EXPECT_EQ(S.PlayerHP, 100);
  EXPECT_TRUE(S.Running);
  EXPECT_EQ(S.MusicFile, "farm.mid");
  // The whole list is compared, so a second start of the music would fail as well.
  EXPECT_EQ(h.music.Calls, Strings{"PlayMidi farm.mid 1"});
  EXPECT_EQ(S.NextLevel, "level7.ini");
  // The next level is held twice, in the level's own state and in the session, and both must carry
  // the name from the file.
  EXPECT_EQ(Session().NextLevel, "level7.ini");
  EXPECT_EQ(h.host.Caption, "Varnok: Test Field");
  EXPECT_EQ(h.host.ClientWidth, 494);
  EXPECT_EQ(h.host.ClientHeight, 396);
  EXPECT_EQ(h.game.Image.width, 494);
  EXPECT_EQ(h.game.Image.height, 396);
  EXPECT_EQ(h.game.Image.At(0, 0), playtest::kGreen);  // before the first frame
}

// Each case changes one thing in the general section and names the caption, next level and music
// expected. The next level is kept as written, capitals and empty text included.
TEST(Load, CaptionMusicAndNext) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> gen;
    bool dropName;
    std::string caption, next;
    Strings music;
  };
  const Case cases[] = {
      {"empty name", {{"NAME", ""}}, false, "Varnok: Unnamed Level", "level2.ini", {}},
      {"no name key", {}, true, "Varnok: Unnamed Level", "level2.ini", {}},
      {"end of the chain", {{"NEXT", "end"}}, false, "Varnok: Test Field", "end", {}},
      {"End is a file name", {{"NEXT", "End"}}, false, "Varnok: Test Field", "End", {}},
      {"empty next", {{"NEXT", ""}}, false, "Varnok: Test Field", "", {}},
      {"music", {{"MIDI", "LEVEL1.mid"}}, false, "Varnok: Test Field", "level2.ini", {"PlayMidi LEVEL1.mid 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    LevelFile f;
    for (const auto& [k, v] : c.gen) f.Gen(k, v);
    std::string text = f.Sprite(1, 6, 10, 10).Text();
    // Takes out the whole line, and 17 is its length: five characters for "NAME=", ten for "Test
    // Field" and two for the line end. A missing key and an empty one are different cases but must
    // give the same caption.
    if (c.dropName) text.erase(text.find("NAME=Test Field\r\n"), 17);
    h.LoadText(text);
    EXPECT_EQ(h.host.Caption, c.caption);
    EXPECT_EQ(Session().NextLevel, c.next);
    // An empty list means that without a MIDI key the player is not called at all.
    EXPECT_EQ(h.music.Calls, c.music);
  }
}

// Every reader of a level but the level window gets the level and nothing
// else: no music starts and the game's session stays as it was.
TEST(Load, ReadersOtherThanTheLevelWindowPlayNothingAndLeaveTheSession) {
  const std::string text = LevelFile()
                               .Gen("MIDI", "farm.mid")
                               .Gen("NEXT", "level7.ini")
                               .Sprite(1, 6, 10, 20, {{"SHOWHIDE", "TRUE"}, {"SHOW", "4"}, {"HIDE", "2"}})
                               .BG(1, 1, 30, 40, true)
                               .Colour(1, "255", 5, 6, 7, 8)
                               .Text();
  // The level as the level window loads it, from the same start.
  Harness window;
  // Done before the session is filled in below, because the level window records the next level
  // there.
  window.LoadText(text);
  LevelState played = window.game.S;
  // Running is set by the level window and not by the loader, so it is cleared to make the two
  // states comparable.
  played.Running = kFalse;

  struct Reader {
    const char* name;
    std::function<void(const Harness&, LevelState&)> read;
  };
  const Reader readers[] = {
      {"the loader", [](const Harness& h, LevelState& S) { LoadLevelState(S, h.pictures, h.folder.File("level.ini")); }},
      {"the level check",
       [](const Harness& h, LevelState&) { CheckLevel(h.folder.File("level.ini"), h.folder.Path(), h.pictures); }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.name);
    Harness h;
    h.folder.Write("level.ini", text);
    // The session is one object shared by the whole program. Each field gets a value a fresh
    // session or this level would not give, so that any write to it shows.
    GameSession& session = Session();
    session.Choose("chosen.ini");
    session.LevelPath = "/somewhere/chosen.ini";
    session.NextLevel = "level3.ini";
    session.FollowingNext = true;
    session.InCampaign = true;
    LevelState S;
    r.read(h, S);
    EXPECT_TRUE(h.music.Calls.empty());
    EXPECT_EQ(session.ChosenLevel, "chosen.ini");
    EXPECT_EQ(session.LevelPath, "/somewhere/chosen.ini");
    EXPECT_EQ(session.NextLevel, "level3.ini");
    EXPECT_TRUE(session.FollowingNext);
    EXPECT_TRUE(session.InCampaign);
    // Put back so that neither the next reader nor a later test starts with these values.
    session = GameSession{};
  }
  // The values are the level window's, field for field.
  Harness h;
  h.folder.Write("level.ini", text);
  LevelState S;
  LoadLevelState(S, h.pictures, h.folder.File("level.ini"));
  // Compares every field that the state's equality covers; the three checks after it make sure
  // that the two are not just equally empty.
  EXPECT_TRUE(S == played);
  EXPECT_EQ(S.NextLevel, "level7.ini");
  EXPECT_EQ(S.MusicFile, "farm.mid");
  // SHOW is 4 seconds at 29 frames a second: 4 * 29 = 116.
  EXPECT_EQ(S.Sprites(1).ShowFrames, 116);
}

TEST(Load, TheLevelWindowStartsTheMusicAndRecordsOnlyTheNextLevel) {
  Harness h;
  Session().Choose("chosen.ini");
  // The path is set here by hand so that the test can tell whether the load changes it.
  Session().LevelPath = h.folder.File("level.ini");
  h.Load(LevelFile().Gen("MIDI", "farm.mid").Gen("NEXT", "level7.ini").Sprite(1, 6, 10, 20));
  EXPECT_EQ(h.music.Calls, Strings{"PlayMidi farm.mid 1"});
  EXPECT_EQ(Session().NextLevel, "level7.ini");
  EXPECT_EQ(Session().ChosenLevel, "chosen.ini");
  EXPECT_EQ(Session().LevelPath, h.folder.File("level.ini"));
  EXPECT_FALSE(Session().FollowingNext) << "only a level won leads on";
  Session() = GameSession{};
}

TEST(Load, ShowAndHideInFrames) {
  struct Case {
    std::string show, hide;
    int32_t showFrames, hideFrames;
  };
  // Seconds become whole numbers first and are then multiplied by 29. So 2.5 turns into 2 and
  // gives 58, not 72 or 87. 100000000 * 29 is 2900000000, more than the 2147483647 a 32-bit number
  // holds.
  const Case cases[] = {
      {"4", "2", 116, 58},
      {"0", "1", 0, 29},
      {"-3", "2.5", -87, 58},  // a half goes to the even neighbour
      {"100000000", "3", 100000000, 87},  // the product would not fit: left unmultiplied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show + "/" + c.hide);
    Harness h;
    h.Load(LevelFile().Sprite(1, 6, 10, 10, {{"SHOWHIDE", "TRUE"}, {"SHOW", c.show}, {"HIDE", c.hide}}));
    EXPECT_TRUE(h.Sprite(1).ShowHide);
    EXPECT_EQ(h.Sprite(1).ShowFrames, c.showFrames);
    EXPECT_EQ(h.Sprite(1).HideFrames, c.hideFrames);
    EXPECT_EQ(h.Sprite(1).FrameCount, 0);
  }
}

// The load multiplies whatever stands in the slot. A value that does not convert leaves the frames
// of the level before, and these are then treated as seconds once more.
TEST(Load, ShowThatDoesNotConvertIsMultipliedAgain) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 6, 10, 10, {{"SHOWHIDE", "TRUE"}, {"SHOW", "2"}, {"HIDE", "1"}}));
  h.Frames(5);
  h.Load(LevelFile().Sprite(1, 6, 10, 10, {{"SHOWHIDE", "TRUE"}, {"SHOW", "N"}, {"HIDE", "x"}}), "next.ini");
  // The first load made 2 into 58 and 1 into 29. The second finds N and x, keeps 58 and 29, and
  // multiplies them by 29 again.
  EXPECT_EQ(h.Sprite(1).ShowFrames, 58 * 29);
  EXPECT_EQ(h.Sprite(1).HideFrames, 29 * 29);
  EXPECT_EQ(h.Sprite(1).FrameCount, 0);
  // Without a timer the old values stay as they are, the count included.
  h.Frames(3);
  h.Load(LevelFile().Sprite(1, 6, 10, 10, {{"SHOWHIDE", "true"}}), "third.ini");
  // Only TRUE in capitals switches the timer on. With "true" the slot is not timed, so nothing is
  // multiplied and the three frames counted so far remain.
  EXPECT_FALSE(h.Sprite(1).ShowHide);
  EXPECT_EQ(h.Sprite(1).ShowFrames, 58 * 29);
  EXPECT_EQ(h.Sprite(1).FrameCount, 3);
}

TEST(Load, KindPairing) {
  struct Case {
    int file;
    int32_t type;
    int16_t facing;  // 0: not set by the load
    int32_t width, height;
  };
  // A kind that is the second of its pair is stored as the first: 1 becomes 0, 7 becomes 6, 18
  // becomes 17. Kind 10 has no partner, keeps its number and is the one whose facing the load
  // sets.
  const Case cases[] = {{0, 0, 0, 35, 35},   {1, 0, 0, 35, 35},   {6, 6, 0, 35, 34},   {7, 6, 0, 35, 34},
                        {9, 8, 0, 35, 34},   {10, 10, 1, 35, 35}, {11, 11, 0, 35, 35}, {12, 11, 0, 35, 35},
                        {13, 13, 0, 35, 34}, {14, 13, 0, 35, 34}, {15, 15, 0, 35, 34}, {16, 15, 0, 35, 34},
                        {17, 17, 0, 40, 33}, {18, 17, 0, 40, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TYPE=" << c.file);
    Harness h;
    h.Load(LevelFile().Sprite(1, c.file, 10, 10));
    EXPECT_EQ(h.Sprite(1).Type, c.type);
    EXPECT_EQ(h.Sprite(1).Facing, c.facing);
    EXPECT_EQ(h.Sprite(1).Width, c.width);
    EXPECT_EQ(h.Sprite(1).Height, c.height);
    EXPECT_TRUE(h.Sprite(1).Active);
  }
}

TEST(Load, SpriteSlotValues) {
  Harness h;
  // Slot 3 is used and not slot 1, so values written to the wrong slot would be noticed. Limits
  // and speeds may be negative.
  h.Load(LevelFile().Sprite(3, 13, 120, 80,
                            {{"HP", "3"}, {"LIMITLEFT", "40"}, {"LIMITRIGHT", "400"}, {"LIMITTOP", "-5"},
                             {"LIMITBOTTOM", "300"}, {"SPEEDX", "2"}, {"SPEEDY", "-1"}, {"HIDDEN", "TRUE"}}));
  const LevelSprite& s = h.Sprite(3);
  EXPECT_EQ(s.Left, 120);
  EXPECT_EQ(s.Top, 80);
  EXPECT_EQ(s.HP, 3);
  EXPECT_EQ(s.LimitLeft, 40);
  EXPECT_EQ(s.LimitRight, 400);
  EXPECT_EQ(s.LimitTop, -5);
  EXPECT_EQ(s.LimitBottom, 300);
  EXPECT_EQ(s.SpeedX, 2);
  EXPECT_EQ(s.SpeedY, -1);
  EXPECT_TRUE(s.Hidden);
  // Both directions start at 1 whatever the sign of the speed, here with a SPEEDY of -1.
  EXPECT_EQ(s.DirX, 1);
  EXPECT_EQ(s.DirY, 1);
  EXPECT_FALSE(s.ShowHide);
}

// A window size of less than one pixel (15 twips), or below zero, cannot be
// shown: like a size that does not convert, it leaves that one dimension as
// the level before had it, and the other is taken as it stands.
TEST(Load, SizesThatCannotBeShownAreKeptFromBefore) {
  // Sizes in the file are in twips, 15 to the pixel: 3000 gives 200, 30 gives 2, and 15 is the
  // smallest that can be shown. A 494 or 396 in the table is a dimension kept from the first load.
  const struct {
    const char *width, *height;
    int clientWidth, clientHeight;
  } cases[] = {
      {"14", "3000", 494, 200}, {"0", "3000", 494, 200},    {"-15", "3000", 494, 200}, {"-1", "-1", 494, 396},
      {"15", "14", 1, 396},     {"3000", "0", 200, 396},    {"x", "3000", 494, 200},   {"30", "45", 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    Harness h;
    h.Load(LevelFile().Sprite(1, 6, 10, 20));
    ASSERT_EQ(h.host.ClientWidth, 494);
    h.Load(LevelFile().Gen("WIDTH", c.width).Gen("HEIGHT", c.height).Sprite(1, 6, 10, 20), "next.ini");
    EXPECT_EQ(h.host.ClientWidth, c.clientWidth);
    EXPECT_EQ(h.host.ClientHeight, c.clientHeight);
    // The picture the game draws into must follow the window, also when just one dimension
    // changes.
    EXPECT_EQ(h.game.Image.width, c.clientWidth);
    EXPECT_EQ(h.game.Image.height, c.clientHeight);
  }
}

// Plays a first level, then loads a second whose values are partly missing or do not convert. Each
// such value must stay as the first level left it, while directions, holes, splats, their ring
// positions and the player's health start afresh.
TEST(Load, StateCarriesFromTheLevelBefore) {
  Harness h;
  h.Load(LevelFile()
             .Sprite(1, 17, 100, 50, {{"SPEEDX", "3"}, {"HP", "4"}})
             .Colour(1, "255", 5, 6, 7, 8)
             .Section("COL2", {{"VISIBLE", "T"}, {"COLOR", "65280"}, {"LEFT", "1"}, {"TOP", "2"}, {"WIDTH", "3"}, {"HEIGHT", "4"}}));
  h.Frames(4);
  h.Press(1, 300, 300);
  h.Press(1, 305, 300);
  // A direction the load itself would not give, so that the 1 expected later shows it was reset.
  h.game.S.Sprites(1).DirX = 2;
  // The next level: sprite 1 is emptied, its LEFT does not convert; COL1 is not
  // shown; COL2's LEFT does not convert; the window's WIDTH is too big.
  LevelFile next;
  next.Gen("WIDTH", "40000").Gen("HEIGHT", "3000");
  next.Section("SPRITE1", {{"TYPE", "N"}, {"LEFT", "N"}, {"TOP", "60"}, {"HP", "x"}});
  next.Section("COL1", {{"VISIBLE", "F"}});
  next.Section("COL2", {{"VISIBLE", "T"}, {"COLOR", "1"}, {"LEFT", "x"}, {"TOP", "9"}, {"WIDTH", ""}, {"HEIGHT", "7"}});
  next.Sprite(2, 6, 1, 1);
  h.Load(next, "next.ini");
  const LevelSprite& s = h.Sprite(1);
  // 999 is the kind an empty slot holds. TYPE=N empties the slot, yet the other keys are still
  // read: TOP becomes 60.
  EXPECT_EQ(s.Type, 999);
  EXPECT_FALSE(s.Active);
  // Four frames at a speed of 3 moved it 12 to the left, so what is kept is the place reached in
  // play, not the 100 in the first file.
  EXPECT_EQ(s.Left, 100 - 12);  // where the last level left it
  EXPECT_EQ(s.Top, 60);
  EXPECT_EQ(s.HP, 4);
  EXPECT_EQ(s.Width, 40);  // kept: TYPE=N reads no picture
  EXPECT_EQ(s.Height, 33);
  EXPECT_EQ(s.DirX, 1);
  const ColorBlock& c1 = h.game.S.Colors(1);
  // A block that is not shown has its other values left alone, so the colour and place of the
  // level before are still there.
  EXPECT_FALSE(c1.Visible);
  EXPECT_EQ(c1.Color, "255");
  EXPECT_EQ(c1.Left, 5);
  EXPECT_EQ(c1.Top, 6);
  EXPECT_EQ(c1.Width, 7);
  EXPECT_EQ(c1.Height, 8);
  const ColorBlock& c2 = h.game.S.Colors(2);
  EXPECT_TRUE(c2.Visible);
  EXPECT_EQ(c2.Color, "1");
  // LEFT and WIDTH do not convert and keep 1 and 3, while the keys beside them are taken. Each
  // value is decided on its own.
  EXPECT_EQ(c2.Left, 1);
  EXPECT_EQ(c2.Top, 9);
  EXPECT_EQ(c2.Width, 3);
  EXPECT_EQ(c2.Height, 7);
  EXPECT_EQ(h.host.ClientWidth, 494);  // 40000 does not convert
  // 3000 twips are 200 pixels. The height changes although the width in the same file was refused.
  EXPECT_EQ(h.host.ClientHeight, 200);
  // Holes and splats are gone, the rings start again.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(h.game.S.Holes(static_cast<size_t>(i)).Active);
    EXPECT_EQ(h.game.S.Holes(static_cast<size_t>(i)).Width, 20);
    EXPECT_EQ(h.game.S.Holes(static_cast<size_t>(i)).Height, 8);
  }
  for (int i = 1; i <= 10; ++i) {
    EXPECT_FALSE(h.game.S.Splats(static_cast<size_t>(i)).Active);
    EXPECT_EQ(h.game.S.Splats(static_cast<size_t>(i)).Width, 34);
    EXPECT_EQ(h.game.S.Splats(static_cast<size_t>(i)).Height, 21);
  }
  EXPECT_EQ(h.game.S.HoleIndex, 1);
  EXPECT_EQ(h.game.S.SplatIndex, 1);
  EXPECT_EQ(h.game.S.PlayerHP, 100);
}

TEST(Load, BackgroundSlots) {
  struct Case {
    const char* fore;
    int16_t layer;
  };
  // The comparison is exact: only a capital T alone puts the object in layer 2. Small letters, the
  // whole word and an empty value all give layer 1.
  const Case fores[] = {{"T", 2}, {"F", 1}, {"", 1}, {"t", 1}, {"TRUE", 1}};
  for (const Case& c : fores) {
    Harness h;
    h.Load(LevelFile().Section("BG1", {{"TYPE", "1"}, {"LEFT", "5"}, {"TOP", "6"}, {"FORE", c.fore}}).Sprite(1, 6, 1, 1));
    EXPECT_EQ(h.game.S.BGs(1).Facing, c.layer) << "FORE=" << c.fore;
    EXPECT_EQ(h.game.S.BGs(1).Width, 225);
    EXPECT_EQ(h.game.S.BGs(1).Height, 169);
  }
  // A position that does not convert takes the last one that did in this load.
  Harness h;
  // Left and top are carried separately from slot to slot. BG1 has nothing to take over and gets 0
  // and 0; BG4 takes 10 from BG2 but brings its own 30; BG5 then takes 10 from BG2 and 30 from
  // BG4.
  h.Load(LevelFile()
             .Section("BG1", {{"TYPE", "0"}, {"LEFT", "x"}, {"TOP", ""}})
             .BG(2, 4, 10, 20, false)
             .Section("BG3", {{"TYPE", "N"}, {"LEFT", "77"}, {"TOP", "88"}})
             .Section("BG4", {{"TYPE", "4"}, {"LEFT", "y"}, {"TOP", "30"}, {"FORE", "T"}})
             .Section("BG5", {{"TYPE", "2"}, {"LEFT", "N"}, {"TOP", "N"}})
             .Sprite(1, 6, 1, 1));
  const auto& B = h.game.S.BGs;
  EXPECT_EQ(B(1).Left, 0);
  EXPECT_EQ(B(1).Top, 0);
  EXPECT_TRUE(B(1).Active);
  EXPECT_EQ(B(2).Left, 10);
  EXPECT_EQ(B(2).Top, 20);
  EXPECT_FALSE(B(3).Active);
  EXPECT_EQ(B(3).Type, 999);
  EXPECT_EQ(B(4).Left, 10);  // the empty slot between read no position
  EXPECT_EQ(B(4).Top, 30);
  EXPECT_EQ(B(5).Left, 10);
  EXPECT_EQ(B(5).Top, 30);
  EXPECT_EQ(B(5).Width, 20);
  EXPECT_EQ(B(5).Height, 8);
}

// A slot whose section is missing must be emptied, not left as it was. Otherwise objects of the
// level before would go on playing.
TEST(Load, AbsentSectionsAreEmptySlots) {
  Harness h;
  // A first level fills every slot; the second names only a few.
  LevelFile full;
  for (int i = 1; i <= 20; ++i) full.Sprite(i, 6, i, i);
  for (int j = 1; j <= 40; ++j) full.BG(j, 4, j, j, false);
  h.Load(full);
  // Both objects stand well away from the upper left corner, where the first level had put all of
  // its own.
  h.Load(LevelFile().Sprite(2, 0, 420, 10).BG(3, 1, 250, 200, true), "next.ini");
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(h.Sprite(i).Active != 0, i == 2) << "sprite " << i;
    if (i != 2) {
      EXPECT_EQ(h.Sprite(i).Type, 999) << "sprite " << i;
    }
  }
  for (int j = 1; j <= 40; ++j) EXPECT_EQ(h.game.S.BGs(static_cast<size_t>(j)).Active != 0, j == 3) << "BG " << j;
  h.Frame();
  // The first level's sprites stood at (i, i) and were 35 by 34, so any that survived would
  // probably cover this point.
  EXPECT_EQ(h.Pixel(30, 30), playtest::kGreen);  // no stray objects from the first level
}

// A section that is there but has no TYPE differs from a missing one and from TYPE=N: the slot
// keeps its old kind and plays with the new values.
TEST(Load, SectionWithoutTypeKeepsTheOldKindAndPlays) {
  Harness h;
  h.Load(LevelFile().Sprite(1, 13, 10, 10).BG(1, 4, 20, 30, true));
  h.Load(LevelFile().Section("SPRITE1", {{"LEFT", "50"}}).Section("BG1", {{"LEFT", "60"}, {"TOP", "70"}}), "next.ini");
  EXPECT_TRUE(h.Sprite(1).Active);
  EXPECT_EQ(h.Sprite(1).Type, 13);
  EXPECT_EQ(h.Sprite(1).Left, 50);
  EXPECT_TRUE(h.game.S.BGs(1).Active);
  EXPECT_EQ(h.game.S.BGs(1).Type, 4);
  EXPECT_EQ(h.game.S.BGs(1).Left, 60);
  // The first level had this object in front. FORE is missing here, and a missing FORE means layer
  // 1; unlike the kind, the layer is not carried over.
  EXPECT_EQ(h.game.S.BGs(1).Facing, 1);
}

// Slot 21 holds the only real sprite. If it counted, there would be something left to play and the
// level would not end on its first frame.
TEST(Load, OnlyTheFirstTwentySpritesPlay) {
  Harness h;
  LevelFile f;
  for (int i = 1; i <= 20; ++i) f.EmptySprite(i);
  f.Sprite(21, 6, 100, 100);
  h.Load(f);
  int ends = 0;
  // Set after the load and counted, so the check shows that the end is announced once and by the
  // frame.
  h.game.OnLoadNextLvl = [&] { ++ends; };
  h.Frame();
  EXPECT_EQ(ends, 1);
}

}  // namespace
