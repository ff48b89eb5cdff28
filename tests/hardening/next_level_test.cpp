// A level whose NEXT names something that is not a level file in the program
// folder: a FIFO, a link to a device, a folder, a device, a path out of the
// folder, a file too big to read. The loading screen that follows the level
// refuses it at once with its message and goes back to the title; nothing in
// the folder changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <filesystem>

#include "frontend/frmLoad.h"
#include "hardening/hardening_support.h"
#include "level/loader.h"
#include "level/session.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

using hardening::Describe;
using hardening::Snapshot;
using hardening::Watchdog;

TEST(NextLevel, LoadingScreenRefusesANextThatIsNoLevelFile) {
  TempFolder folder(true);
  ASSERT_EQ(::mkfifo(folder.File("fifo.ini").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", folder.File("zero.ini"));
  std::filesystem::create_directory(folder.File("dir.ini"));
  hardening::MakeSparseFile(folder.File("huge.ini"), "[GEN]\r\nNAME=Huge\r\n", 100LL * 1024 * 1024);
  folder.Write("ok.ini", "[GEN]\r\nNAME=Fine\r\nNEXT=end\r\n");
  const struct {
    const char* next;
    bool refused;
    const char* cause;
  } cases[] = {
      {"fifo.ini", true, "it is not a regular file"},
      {"zero.ini", true, "leads out of the program folder"},  // a link to /dev/zero
      {"dir.ini", true, "it is not a regular file"},
      {"huge.ini", true, "it is larger than 16 MiB"},
      {"/dev/zero", true, "leads out of the program folder"},
      {"..\\..\\..\\etc\\passwd", true, "leads out of the program folder"},
      {"FIFO.INI", true, "it is not a regular file"},
      {"gone.ini", true, "it does not exist"},
      {"ok.ini", false, ""},
  };
  const Catalogue pictures = MakeTestCatalogue();
  FakeDialogs dialogs;
  FakeNavigator nav;
  FakeSound sound;
  frmLoad screen(pictures, nav, frontend::Timers::Driven);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    folder.Write("level.ini", std::string("[GEN]\r\nNAME=Before\r\nNEXT=") + c.next + "\r\n");
    const auto before = Snapshot(folder.Path());
    LevelState S;
    LoadLevelState(S, pictures, folder.File("level.ini"));
    ASSERT_EQ(S.NextLevel, c.next);
    // As the level window records it, and the level is won.
    Session().NextLevel = S.NextLevel;
    Session().FollowingNext = true;
    dialogs.Messages.clear();
    nav.Shown.clear();
    {
      Watchdog dog(std::string("the loading screen on NEXT=") + c.next);
      screen.ShowForLevel();
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    if (c.refused) {
      ASSERT_EQ(dialogs.Messages.size(), 1u);
      EXPECT_NE(dialogs.Messages[0].Text.find("could not be found or read"), std::string::npos);
      EXPECT_NE(dialogs.Messages[0].Text.find(c.cause), std::string::npos) << dialogs.Messages[0].Text;
      EXPECT_EQ(nav.Shown, std::vector<std::string>{"Intro"});
      EXPECT_EQ(screen.CurrentState(), frmLoad::State::Hidden);
    } else {
      EXPECT_TRUE(dialogs.Messages.empty());
      EXPECT_EQ(screen.CurrentState(), frmLoad::State::Walking);
    }
    EXPECT_EQ(Describe(before, Snapshot(folder.Path())), "");
    screen.close();
  }
  Session() = GameSession{};
}

// A level of random bytes holds no sprite and so is won at once; its NEXT is
// empty, and the message that follows names that level, not the folder.
TEST(NextLevel, AnEmptyNextIsSaidAboutTheLevelThatHasIt) {
  TempFolder folder(true);
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919 + 13) % 251 + 1));
  folder.Write("noise.ini", noise);
  const Catalogue pictures = MakeTestCatalogue();
  FakeDialogs dialogs;
  FakeNavigator nav;
  FakeSound sound;
  frmLoad screen(pictures, nav, frontend::Timers::Driven);
  Session().Choose("noise.ini");
  screen.ShowForLevel();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(screen.CurrentState(), frmLoad::State::Walking);
  LevelState S;
  LoadLevelState(S, pictures, Session().LevelPath);
  ASSERT_EQ(S.NextLevel, "");
  // As the level window records it, and the level is won.
  Session().NextLevel = S.NextLevel;
  Session().FollowingNext = true;
  screen.ShowForLevel();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  const std::string& text = dialogs.Messages[0].Text;
  EXPECT_EQ(text, "The level file \"" + folder.File("noise.ini") + "\" names no next level: its NEXT is empty.");
  EXPECT_EQ(text.find(folder.Path() + "/\""), std::string::npos);
  EXPECT_EQ(nav.Shown, std::vector<std::string>{"Intro"});

  // A name the player gave as empty is said as such.
  dialogs.Messages.clear();
  Session().Choose("");
  screen.ShowForLevel();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "No level file name was given, so no level was started.");
  Session() = GameSession{};
}

}  // namespace
