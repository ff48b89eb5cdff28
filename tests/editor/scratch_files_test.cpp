// The scratch files the editor hands to a test play (F5) and a check (F7):
// private, never a file of anyone else's, gone afterwards, and a temp folder
// that cannot be used costs the designer nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <csignal>
#include <filesystem>

#include "editor/edit_history.h"
#include "editor/ui/frmCheck.h"
#include "editor_windows_fixture.h"
#include "level/session.h"
#include "platform/scratch.h"
#include "support/environment_value.h"

namespace fs = std::filesystem;

namespace {

// What the tests ask about a path itself: permission bits, owner, and whether it is a symbolic
// link.
struct Stat {
  mode_t mode = 0;
  uid_t uid = 0;
  bool link = false;
};
Stat StatOf(const std::string& p) {
  struct stat st {};
  // lstat does not follow a link, so a planted link is reported as a link and not as the file it
  // points to. If the call fails, the test is marked failed and zeros are returned.
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  // The mask drops the file type but keeps the set-id and sticky bits, so comparing with 0700 or
  // 0600 allows no extra bit.
  return {static_cast<mode_t>(st.st_mode & 07777), st.st_uid, S_ISLNK(st.st_mode)};
}

// Counts the direct children only, links included. A scratch folder with its file inside therefore
// counts as one.
size_t Entries(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(ScratchFile, IsMadeNewAndPrivateInAFolderOfItsOwnAndGoesWithIt) {
  TempFolder runtime, tmp;
  ::chmod(runtime.Path().c_str(), 0700);
  struct Case {
    const char* what;
    std::optional<std::string> runtimeDir;
    std::string expectedBase;
  };
  // Only an absolute runtime folder that exists is expected to be used; the other rows fall back
  // to TMPDIR. The XDG specification, too, has relative paths ignored.
  const Case cases[] = {
      {"the runtime folder", runtime.Path(), runtime.Path()},
      {"no runtime folder: the temp folder", std::nullopt, tmp.Path()},
      {"a runtime folder that is not there: the temp folder", runtime.File("gone"), tmp.Path()},
      {"a relative runtime folder: the temp folder", std::string("relative"), tmp.Path()},
  };
  for (const Case& c : cases) {
    EnvironmentValue xdg("XDG_RUNTIME_DIR", c.runtimeDir);
    EnvironmentValue tmpdir("TMPDIR", tmp.Path());
    // Declared outside the block so that the paths can still be looked up after the scratch files
    // are destroyed.
    std::string file, folder;
    {
      const platform::ScratchFile scratch("level.ini", "[GEN]\r\nNAME=x\r\n");
      ASSERT_TRUE(scratch.Made()) << c.what << ": " << scratch.Error();
      file = scratch.Path();
      folder = fs::path(file).parent_path().string();
      // The layout is base/own folder/level.ini, so the parent of the file's folder must be the
      // base.
      EXPECT_EQ(fs::path(folder).parent_path().string(), c.expectedBase) << c.what;
      EXPECT_EQ(fs::path(file).filename(), "level.ini");
      EXPECT_EQ(StatOf(folder).mode, 0700u) << c.what;
      EXPECT_EQ(StatOf(file).mode, 0600u) << c.what;
      EXPECT_EQ(StatOf(file).uid, ::geteuid());
      EXPECT_FALSE(StatOf(file).link);
      EXPECT_EQ(ReadWholeFile(file), "[GEN]\r\nNAME=x\r\n");
      // A second one, at the same time, has a folder of its own.
      const platform::ScratchFile other("level.ini", "");
      // Both files have the same name, so differing paths mean differing folders. Empty contents
      // still count as made.
      ASSERT_TRUE(other.Made());
      EXPECT_NE(other.Path(), file);
    }
    EXPECT_FALSE(fs::exists(file)) << c.what;
    EXPECT_FALSE(fs::exists(folder)) << c.what;
  }
  // The second file's path was not recorded; counting what is left in both bases covers its folder
  // too.
  EXPECT_EQ(Entries(runtime.Path()), 0u);
  EXPECT_EQ(Entries(tmp.Path()), 0u);
}

TEST(ScratchFile, ATempFolderThatCannotBeUsedIsNamedWithTheCauseAndLeavesNothing) {
  TempFolder base;
  base.Write("plain-file", "");
  struct Case {
    std::string tmpdir;
    const char* cause;
  };
  const Case cases[] = {
      {base.File("missing"), "does not exist"},
      {base.File("plain-file"), "does not exist"},  // not a folder
  };
  // Without a runtime folder, TMPDIR is the one each case puts to the test.
  EnvironmentValue xdg("XDG_RUNTIME_DIR", std::nullopt);
  for (const Case& c : cases) {
    EnvironmentValue tmpdir("TMPDIR", c.tmpdir);
    const platform::ScratchFile scratch("level.ini", "x");
    EXPECT_FALSE(scratch.Made()) << c.tmpdir;
    EXPECT_NE(scratch.Error().find("\"" + c.tmpdir + "\""), std::string::npos) << scratch.Error();
    EXPECT_NE(scratch.Error().find(c.cause), std::string::npos) << scratch.Error();
  }
  // Only plain-file may remain: the missing folder was not created and nothing else was left
  // behind.
  EXPECT_EQ(Entries(base.Path()), 1u);
}

// The death test's child runs the test again from its start, so the folder
// both sides look at is named after the parent.
std::string SignalBase(pid_t parent) {
  // The parent passes its own pid and the child passes getppid(), so both arrive at the same path.
  return (fs::temp_directory_path() / ("varnok-scratch-signal-" + std::to_string(parent))).string();
}

TEST(ScratchFile, ASignalThatEndsTheProgramTakesItsScratchFilesWithIt) {
  // The threadsafe style starts the test program afresh for the child instead of carrying on in a
  // plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const std::string base = SignalBase(::getpid());
    fs::create_directories(base);
    ::chmod(base.c_str(), 0700);
    auto child = [sig] {
      setenv("XDG_RUNTIME_DIR", SignalBase(::getppid()).c_str(), 1);
      // Two files at once, so that cleaning up after just one of them would be noticed.
      const platform::ScratchFile a("test-play.ini", "x"), b("check.ini", "y");
      // Each file has its own folder directly under the base, so two entries are expected. Status
      // 3 means the setup failed and status 4, below, that the signal did not end the child. _Exit
      // runs no destructors.
      if (!a.Made() || !b.Made() || Entries(SignalBase(::getppid())) != 2) std::_Exit(3);
      ::raise(sig);
      std::_Exit(4);
    };
    // The child must die of the signal itself; a cleanup that ended in an ordinary exit would not
    // match.
    EXPECT_EXIT(child(), testing::KilledBySignal(sig), "");
    EXPECT_EQ(Entries(base), 0u) << "signal " << sig;
    fs::remove_all(base);
  }
}

// The order of the bases matters: GameFirst is constructed before EditorWindowsTest, whose
// constructor is handed the address of game, and is destroyed after it.
class ScratchInTheEditor : protected GameFirst, public EditorWindowsTest {
 protected:
  ScratchInTheEditor() : EditorWindowsTest(&game) {}
  // Puts one sprite on the canvas, so each test starts with a level that has unsaved work in it.
  void SetUp() override {
    EditorWindowsTest::SetUp();
    model.Palette.txtNextLVL = "end";
    model.State.EditLayer = kLayerSprite;
    model.State.SelectedKind = 6;
    Press(40, 50);
  }
  void F5() { QTest::keyClick(&Canvas(), Qt::Key_F5); }
  void F7() { InPalette<QAction>("mnuCheck")->trigger(); }
};

TEST_F(ScratchInTheEditor, LinksPlantedInTheTempFolderLeadNowhereAndTheFilesArePrivate) {
  // Another user's links at every name a scratch file could once be foreseen by.
  TempFolder tmp;
  ::chmod(tmp.Path().c_str(), 01777);
  EnvironmentValue xdg("XDG_RUNTIME_DIR", std::nullopt);
  EnvironmentValue tmpdir("TMPDIR", tmp.Path());
  const std::string pid = std::to_string(QCoreApplication::applicationPid());
  const std::string victim = "[GEN]\r\nNAME=Campaign level\r\nNEXT=level3.ini\r\n";
  folder.Write("level2.ini", victim);
  folder.Write("level3.ini", victim);
  // The links lead to real level files, so writing through either name would change a level. Their
  // contents are compared with victim at the end.
  fs::create_symlink(folder.File("level2.ini"), tmp.File("varnok-test-play-" + pid + ".ini"));
  fs::create_symlink(folder.File("level3.ini"), tmp.File("varnok-check-" + pid + ".ini"));

  F7();
  ASSERT_NE(windows.CheckWindow(), nullptr);
  F5();
  ASSERT_EQ(game.plays, 1);
  // The palette's next level is "end", yet the game reads "test play": the scratch file is not a
  // plain copy of what a save would write.
  EXPECT_NE(game.playedText.find("NEXT=test play\r\n"), std::string::npos);
  const std::string played = game.playedFile;
  EXPECT_EQ(fs::path(played).parent_path().parent_path().string(), tmp.Path());
  EXPECT_EQ(StatOf(fs::path(played).parent_path().string()).mode, 0700u);
  EXPECT_EQ(StatOf(played).mode, 0600u);
  EXPECT_FALSE(StatOf(played).link);
  ASSERT_NE(game.exits, nullptr);
  game.exits->ShowIntro();  // the level is lost
  // Lets pending events run before the editor's windows are looked at again.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Canvas().isVisible());

  EXPECT_EQ(folder.Read("level2.ini"), victim);
  EXPECT_EQ(folder.Read("level3.ini"), victim);
  EXPECT_FALSE(fs::exists(played));
  EXPECT_FALSE(fs::exists(fs::path(played).parent_path()));
  EXPECT_EQ(Entries(tmp.Path()), 2u);  // the planted links, and nothing of ours
}

TEST_F(ScratchInTheEditor, AMissingTempFolderIsSaidAndTheEditorKeepsItsWork) {
  TempFolder base;
  const std::string missing = base.File("no-such-folder");
  EnvironmentValue xdg("XDG_RUNTIME_DIR", std::nullopt);
  EnvironmentValue tmpdir("TMPDIR", missing);
  // A snapshot to compare with at the end, when neither the failed play nor the check may have
  // changed the level.
  const LevelDoc before = TakeDoc(model);
  // The session gets recognisable values, so that a play that fails halfway and leaves its own
  // level chosen would be seen.
  Session().Choose("level1.ini");
  Session().LevelPath = "/somewhere/level1.ini";

  F5();
  EXPECT_EQ(game.plays, 0);
  EXPECT_EQ(game.exits, nullptr);
  // F5 reports the folder in a message box, while F7 below reports it as the single row of the
  // check window.
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_NE(dialogs.Messages[0].Text.find("\"" + missing + "\""), std::string::npos) << dialogs.Messages[0].Text;
  EXPECT_NE(dialogs.Messages[0].Text.find("does not exist"), std::string::npos);
  EXPECT_TRUE(Canvas().isVisible());
  EXPECT_TRUE(Palette().isVisible());
  EXPECT_FALSE(windows.TestPlaying());
  EXPECT_EQ(Session().ChosenLevel, "level1.ini");
  EXPECT_EQ(Session().LevelPath, "/somewhere/level1.ini");

  F7();
  ASSERT_NE(windows.CheckWindow(), nullptr);
  ASSERT_EQ(windows.CheckWindow()->List()->count(), 1);
  EXPECT_NE(windows.CheckWindow()->List()->item(0)->text().toStdString().find(missing), std::string::npos);

  EXPECT_EQ(TakeDoc(model), before);
  EXPECT_TRUE(model.Unsaved());
  EXPECT_FALSE(fs::exists(missing));
}

TEST(ScratchAfterTheEditor, TheTestPlaysFileGoesWhenTheEditorGoesDuringThePlay) {
  // Locals are destroyed in reverse order, so app, declared first, outlives the windows, the model
  // and the game.
  AppFirst app;
  TempFolder folder(true);
  FakeDialogs dialogs;
  const Catalogue pictures = MakeEditorCatalogue();
  EditorModel model;
  PlayingGame game;
  // Held by pointer so that the editor can be destroyed in mid-play while the game and the model
  // live on.
  auto windows = std::make_unique<EditorWindows>(model, pictures, &game);
  windows->ShowEditor();
  model.Palette.txtNextLVL = "end";
  windows->TestPlay();
  ASSERT_EQ(game.plays, 1);
  const std::string played = game.playedFile;
  // The file must be there during the play, or its absence after the reset would prove nothing.
  ASSERT_TRUE(fs::exists(played));
  // The play is not ended through game.exits first, so the removal has to come from destroying the
  // windows.
  windows.reset();
  EXPECT_FALSE(fs::exists(played));
  EXPECT_FALSE(fs::exists(fs::path(played).parent_path()));
}

}  // namespace
