// Levels of the player's own, in $XDG_DATA_HOME/varnok/levels/: the game
// finds them after the program folder, a level's NEXT and MIDI are looked for
// beside it first, and no name leaves the folder it is found in.
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/frmIntro.h"
#include "frontend/frmLoad.h"
#include "frontend/frontend_fixture.h"
#include "frontend/modMIDI.h"
#include "platform/audio/music_device.h"
#include "platform/files.h"
#include "support/data_home.h"
#include "support/opened_files.h"

namespace fs = std::filesystem;

namespace {

std::string LevelText(const std::string& name) { return "[GEN]\r\nNAME=" + name + "\r\nNEXT=end\r\n"; }

TEST(OwnLevels, TheFolderFollowsXdgDataHome) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* keep = std::getenv("XDG_DATA_HOME");
  const std::string before = keep ? keep : "";
  const struct {
    const char* value;  // nullptr: unset
    std::string folder;
  } cases[] = {
      {"/data/me", "/data/me/varnok/levels"},
      {"/data/me/", "/data/me/varnok/levels"},
      {"relative/data", home + "/.local/share/varnok/levels"},
      {"", home + "/.local/share/varnok/levels"},
      {nullptr, home + "/.local/share/varnok/levels"},
  };
  for (const auto& c : cases) {
    if (c.value) setenv("XDG_DATA_HOME", c.value, 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::UserLevelsFolder(), c.folder) << (c.value ? c.value : "(unset)");
  }
  if (keep) setenv("XDG_DATA_HOME", before.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

class OwnLevelsOnTheLoadingScreen : public ::testing::Test {
 protected:
  OwnLevelsOnTheLoadingScreen() : pictures(SceneCatalogue()), screen(pictures, nav, frontend::Timers::Driven) {}

  // The loading screen for a name the player chose, or for the NEXT of the
  // level at played; the path it found, or nothing when it refused.
  std::optional<std::string> Shown(const std::string& name, const std::string& played = {}) {
    if (played.empty()) {
      Session().Choose(name);
    } else {
      Session().LevelPath = played;
      Session().NextLevel = name;
      Session().FollowingNext = true;
    }
    nav.Shown.clear();
    screen.ShowForLevel();
    RunPending();
    if (!nav.Shown.empty()) return std::nullopt;  // refused: back to the title
    return Session().LevelPath;
  }
  QString Title() { return screen.findChild<QLabel*>("lblTitle")->text(); }

  SessionReset session;
  TempFolder program{true};
  DataHome data{true};
  TempFolder elsewhere;  // a level's own folder of no standing (a level given on the command line)
  FakeSound sound;
  FakeDialogs dialogs;
  FakeNavigator nav;
  Catalogue pictures;
  frmLoad screen;
};

// Where a name is found, by who names it and which folders hold it.
TEST_F(OwnLevelsOnTheLoadingScreen, NamesAreFoundInTheirOrderOfFolders) {
  enum Where { Program = 1, Own = 2, Elsewhere = 4 };
  auto folderOf = [&](int where) {
    return where == Program ? program.Path() : where == Own ? data.Levels() : elsewhere.Path();
  };
  const struct {
    const char* what;
    int holders;    // the folders with n.ini in them
    int playedIn;   // 0: chosen by the player; else the folder of the level whose NEXT it is
    int foundIn;    // 0: refused
  } cases[] = {
      {"chosen, in both", Program | Own, 0, Program},
      {"chosen, only the player's own", Own, 0, Own},
      {"chosen, nowhere", 0, 0, 0},
      {"NEXT beside its level first", Program | Own | Elsewhere, Elsewhere, Elsewhere},
      {"NEXT of the player's level beside it", Program | Own, Own, Own},
      {"NEXT, then the program folder", Program | Own, Elsewhere, Program},
      {"NEXT, then the player's own", Own, Program, Own},
      {"NEXT, nowhere", Elsewhere, Own, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int f : {Program, Own, Elsewhere}) {
      fs::remove(folderOf(f) + "/n.ini");
      if (c.holders & f) platform::ReplaceFileAtomically(folderOf(f) + "/n.ini", LevelText("in " + std::to_string(f)));
    }
    const std::string played = c.playedIn ? folderOf(c.playedIn) + "/a.ini" : std::string();
    if (c.playedIn) platform::ReplaceFileAtomically(played, LevelText("a"));
    const std::optional<std::string> found = Shown("n.ini", played);
    if (!c.foundIn) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, folderOf(c.foundIn) + "/n.ini");
    EXPECT_EQ(Title().toStdString(), "in " + std::to_string(c.foundIn));
  }
}

// A NEXT stays inside the folder it is looked for in: no climbing out, no link out.
TEST_F(OwnLevelsOnTheLoadingScreen, ANextNeverLeavesTheFolderOfItsLevel) {
  TempFolder outside;
  outside.Write("secret.ini", LevelText("secret"));
  data.Write("a.ini", LevelText("a"));
  fs::create_symlink(outside.File("secret.ini"), data.Levels() + "/link.ini");
  fs::create_directory_symlink(outside.Path(), data.Levels() + "/out");
  fs::copy_file(outside.File("secret.ini"), data.Levels() + "/../secret.ini");
  for (const char* next : {"link.ini", "out/secret.ini", "../secret.ini", "..\\secret.ini"}) {
    SCOPED_TRACE(next);
    EXPECT_FALSE(Shown(next, data.Levels() + "/a.ini"));
    EXPECT_NE(Title(), "secret");
  }
}

// Custom offers both folders, the player's own marked, and plays what is chosen.
TEST_F(OwnLevelsOnTheLoadingScreen, CustomOffersBothFoldersAndPlaysTheOneChosen) {
  program.Write("level1.ini", LevelText("program one"));
  data.Write("level1.ini", LevelText("own one"));
  data.Write("mine.ini", LevelText("mine"));
  data.Write("notes.txt", "no level");
  FakeMusic music;
  frmIntro intro(pictures, nav, frontend::Timers::Driven);
  intro.ShowTitleScene();
  for (const auto& [choice, title] : {std::pair{"mine.ini  (your levels)", "mine"},
                                      std::pair{"level1.ini  (your levels)", "own one"},
                                      std::pair{"level1.ini", "program one"}, std::pair{"mine.ini", "mine"}}) {
    SCOPED_TRACE(choice);
    dialogs.Offered.clear();
    dialogs.Inputs.push_back(choice);
    intro.cmdCustom_Click();
    ASSERT_EQ(dialogs.Offered.size(), 1u);
    EXPECT_EQ(dialogs.Offered[0], (std::vector<std::string>{"level1.ini", "level1.ini  (your levels)",
                                                            "mine.ini  (your levels)"}));
    ASSERT_TRUE(Shown(Session().ChosenLevel));
    EXPECT_EQ(Title().toStdString(), title);
  }
}

// A level's MIDI is looked for beside the level first, then in the program
// folder, and never outside the folder it is looked for in.
TEST(OwnLevels, MusicIsLookedForBesideTheLevelFirst) {
  SessionReset session;
  TempFolder program{true};
  DataHome data{true};
  FakeDialogs dialogs;
  program.Write("both.mid", "MThd");
  program.Write("program.mid", "MThd");
  data.Write("both.mid", "MThd");
  TempFolder outside;
  outside.Write("secret.mid", "MThd");
  fs::create_symlink(outside.File("secret.mid"), data.Levels() + "/link.mid");
  const struct {
    const char* piece;
    std::string opened;  // empty: nothing opened
  } cases[] = {
      {"both.mid", data.Levels() + "/both.mid"},
      {"program.mid", program.Path() + "/program.mid"},
      {"missing.mid", program.Path() + "/missing.mid"},  // as before: the device says it is not there
      {"link.mid", program.Path() + "/link.mid"},
      {"../secret.mid", ""},
  };
  Session().LevelPath = data.Levels() + "/a.ini";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece);
    OpenedFiles device;
    MidiModule music(&device);
    music.PlayMidi(c.piece, false);
    if (c.opened.empty()) {
      EXPECT_TRUE(device.Opened.empty());
    } else {
      ASSERT_EQ(device.Opened.size(), 1u);
      EXPECT_EQ(device.Opened[0], c.opened);
    }
  }
}

}  // namespace
