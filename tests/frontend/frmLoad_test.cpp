#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <filesystem>

#include "frontend/frmLoad.h"
#include "frontend_fixture.h"

namespace {

using frontend::Timers;
using State = frmLoad::State;

// NAME, DESC and CHEAT each end up in a label of the screen.
constexpr const char* kLevel = "[GEN]\nNAME=Sheep On It\nDESC=Save the sheep.\nCHEAT=baa\nNEXT=end\n";

class LoadingScreen : public ::testing::Test {
 protected:
  LoadingScreen() : pictures(SceneCatalogue()), screen(pictures, nav, Timers::Driven) {
    folder.Write("lvl.ini", kLevel);
  }

  QString Text(const char* label) {
    auto* l = screen.findChild<QLabel*>(label);
    EXPECT_NE(l, nullptr) << label;
    return l ? l->text() : QString();
  }
  int PigLeft() { return screen.findChild<QWidget*>("imgPig")->x(); }
  // The screen shown for a bare name, its start step run.
  // fromFile: the name is the NEXT of a level just won, as the level window
  // recorded it; otherwise the player chose it.
  void ShowFor(const std::string& name, bool fromFile = false) {
    Name(name, fromFile);
    screen.ShowForLevel();
    RunPending();
  }
  static void Name(const std::string& name, bool fromFile = false) {
    if (fromFile) {
      Session().NextLevel = name;
      Session().FollowingNext = true;
    } else {
      Session().Choose(name);
    }
  }
  void Walk(int ticks) {
    for (int t = 0; t < ticks; ++t) screen.LoadTick();
  }

  SessionReset session;
  TempFolder folder{true};
  FakeSound sound;
  FakeDialogs dialogs;
  FakeNavigator nav;
  Catalogue pictures;
  frmLoad screen;
};

// The loading screen shows the catalogue's own scene pictures, as the title
// does: neither holds a copy of its own.
TEST_F(LoadingScreen, ShowsTheCataloguesScenePicturesWithoutCopies) {
  const std::pair<const char*, ScenePicture> boxes[] = {
      {"imgTree(0)", ScenePicture::Tree}, {"imgBarn", ScenePicture::Barn}, {"imgPig", ScenePicture::PigRight}};
  for (const auto& [name, which] : boxes) {
    SCOPED_TRACE(name);
    const platform::Bitmap* scene = pictures.Scene(which);
    ASSERT_NE(scene, nullptr);
    auto* box = screen.findChild<frontend::PictureBox*>(name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Picture().constBits(), reinterpret_cast<const uchar*>(scene->pixels.data()));
  }
}

TEST_F(LoadingScreen, TheStartStepMakesTheFullPathAndShowsTheLevel) {
  EXPECT_EQ(Text("lblCheat"), "None");
  EXPECT_EQ(Text("lblTitle"), "Sheep On It");
  Session().Choose("lvl.ini");
  screen.ShowForLevel();
  // Read as the screen shows: the caller names the level first.
  EXPECT_EQ(Session().LevelPath, folder.File("lvl.ini"));
  EXPECT_EQ(Session().ChosenLevel, "lvl.ini") << "the player's choice stays as it was typed";
  EXPECT_EQ(screen.windowTitle(), "Varnok: Loading...");
  EXPECT_EQ(screen.size(), QSize(537, 259));
  EXPECT_EQ(Text("lblTitle"), "Sheep On It");
  EXPECT_EQ(Text("lblText"), "Save the sheep.");
  EXPECT_EQ(Text("lblCheat"), "baa");
  EXPECT_EQ(Text("lblLoading"), "Loading Level...");
  EXPECT_EQ(screen.CurrentState(), State::Walking);
  EXPECT_EQ(PigLeft(), 120);
  EXPECT_TRUE(dialogs.Messages.empty());
  EXPECT_TRUE(nav.Shown.empty());
}

TEST_F(LoadingScreen, ThePigWalksFiftyThreeTicksThenTheHornSounds) {
  ShowFor("lvl.ini");
  Walk(52);
  EXPECT_EQ(screen.CurrentState(), State::Walking);
  // 120 + 52·5 = 380, one step short of the end; tick 53 brings the pig to 385 and sounds the
  // horn.
  EXPECT_EQ(PigLeft(), 120 + 52 * 5);
  EXPECT_EQ(Text("lblLoading"), "Loading Level...");
  EXPECT_TRUE(sound.Names.empty());
  screen.LoadTick();
  EXPECT_EQ(screen.CurrentState(), State::Waiting);
  EXPECT_EQ(PigLeft(), 385);
  EXPECT_EQ(Text("lblLoading"), "Level Loaded.  Hit Any Key To Start");
  EXPECT_EQ(sound.Names, std::vector<std::string>{"horn"});
  // Stray ticks after the walk change nothing.
  Walk(3);
  EXPECT_EQ(PigLeft(), 385);
  EXPECT_EQ(sound.Names.size(), 1u);
}

TEST_F(LoadingScreen, KeysAndClicksDuringTheWalkDoNothingAClickAfterItStarts) {
  screen.show();
  ShowFor("lvl.ini");
  Walk(30);
  for (Qt::Key k : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Shift, Qt::Key_Escape}) QTest::keyClick(&screen, k);
  QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_TRUE(nav.Shown.empty());
  EXPECT_TRUE(screen.isVisible());
  EXPECT_EQ(screen.CurrentState(), State::Walking);
  EXPECT_EQ(PigLeft(), 120 + 30 * 5);
  // Once the bar is full a click starts the level, like a key, wherever it
  // lands (here on the description, a part of the screen); once only.
  Walk(23);
  QWidget* description = screen.childAt(QPoint(200, 100));
  ASSERT_NE(description, nullptr);
  // The click goes to the child under the point, so the point is translated into that child's
  // coordinates. The right button is used to show that starting does not depend on the left one.
  QTest::mouseClick(description, Qt::RightButton, {}, description->mapFrom(&screen, QPoint(200, 100)));
  EXPECT_FALSE(screen.isVisible());
  EXPECT_EQ(screen.CurrentState(), State::Hidden);
  EXPECT_EQ(nav.Shown, std::vector<std::string>{"Level"});
  QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_EQ(nav.Shown.size(), 1u);
}

// The result line under it: shots, hits, animals saved (one or many), the
// medal in its metal's colour, and a new best when there was one.
TEST(LoadingScreenResult, SaysTheCountsAndTheMedal) {
  const struct {
    GameSession::Cleared c;
    const char* text;
    const char* colour;
  } cases[] = {
      {{"A", 90, 34, 25, 20, 3, Medal::Silver, true}, "25 shots, 20 hits, 3 animals saved: Silver medal, a new best!",
       "#e4e8ee"},
      {{"A", 90, 34, 1, 1, 1, Medal::Gold, false}, "1 shot, 1 hit, 1 animal saved: Gold medal", "#ffd23c"},
      {{"A", 90, 34, 7, 0, 0, Medal::Bronze, false}, "7 shots, 0 hits, 0 animals saved: Bronze medal", "#e8a060"},
  };
  for (const auto& c : cases) {
    const QString html = ResultLine(c.c);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(html).toPlainText().toStdString(), c.text);
    EXPECT_TRUE(html.toLower().contains(c.colour)) << html.toStdString();
  }
}

TEST_F(LoadingScreen, TheScreenAfterALevelWonSaysHowItWent) {
  Session().LastCleared = GameSession::Cleared{"Caf\xE9 Pasture", 90, 34};
  ShowFor("lvl.ini", true);
  auto* cleared = screen.findChild<QLabel*>("lblCleared");
  ASSERT_NE(cleared, nullptr);
  EXPECT_FALSE(cleared->isHidden());
  EXPECT_EQ(cleared->text(), QString::fromUtf8("Level cleared: Caf\u00e9 Pasture, 90 HP left, 34 s"));
  EXPECT_FALSE(Session().LastCleared) << "said once";
  auto* result = screen.findChild<QLabel*>("lblResult");
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->isHidden());
  EXPECT_EQ(QTextDocumentFragment::fromHtml(result->text()).toPlainText(), "0 shots, 0 hits, 0 animals saved: Bronze medal");
  EXPECT_EQ(Text("lblTitle"), "Sheep On It") << "the next level's own name stays";
  // The next showing (from the menu, or after a level lost) says nothing of it.
  screen.hide();
  ShowFor("lvl.ini");
  EXPECT_TRUE(cleared->isHidden());
  // Said as the screen shows, and closed: a screen the menu opens later says
  // nothing of it.
  Session().LastCleared = GameSession::Cleared{"Gone", 5, 1};
  Session().Choose("lvl.ini");
  screen.ShowForLevel();
  EXPECT_FALSE(cleared->isHidden());
  screen.close();
  RunPending();
  ShowFor("lvl.ini");
  EXPECT_TRUE(cleared->isHidden());
}

TEST_F(LoadingScreen, AnyKeyAfterTheWalkHidesTheScreenAndShowsTheLevel) {
  const Qt::Key keys[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_A, Qt::Key_Space, Qt::Key_F1};
  for (Qt::Key k : keys) {
    nav.Shown.clear();
    ShowFor("lvl.ini");
    Walk(53);
    ASSERT_TRUE(screen.isVisible());
    QTest::keyPress(&screen, k);
    EXPECT_FALSE(screen.isVisible()) << k;
    EXPECT_EQ(screen.CurrentState(), State::Hidden) << k;
    EXPECT_EQ(nav.Shown, std::vector<std::string>{"Level"}) << k;
    EXPECT_EQ(Session().LevelPath, folder.File("lvl.ini")) << k;
    // A second key, or the release, opens nothing more.
    QTest::keyRelease(&screen, k);
    QTest::keyClick(&screen, Qt::Key_B);
    EXPECT_EQ(nav.Shown.size(), 1u) << k;
  }
}

TEST_F(LoadingScreen, ComingBackFromAnotherWindowRestartsNothing) {
  ShowFor("lvl.ini");
  Walk(10);
  QWidget other;
  other.show();
  other.activateWindow();
  RunPending();
  screen.activateWindow();
  screen.raise();
  RunPending();
  EXPECT_EQ(Session().LevelPath, folder.File("lvl.ini"));
  EXPECT_EQ(screen.CurrentState(), State::Walking);
  EXPECT_EQ(PigLeft(), 170);
  // Asked for again, the screen starts over for the level the session names.
  screen.ShowForLevel();
  EXPECT_EQ(Session().LevelPath, folder.File("lvl.ini"));
  EXPECT_EQ(screen.CurrentState(), State::Walking);
  EXPECT_EQ(PigLeft(), 120);
}

TEST_F(LoadingScreen, ShownAgainForTheNextLevelItStartsOver) {
  folder.Write("next one.ini", "[GEN]\nNAME=Second\nDESC=More wolves.\n");
  ShowFor("lvl.ini");
  Walk(53);
  QTest::keyClick(&screen, Qt::Key_Space);
  ASSERT_EQ(nav.Shown, std::vector<std::string>{"Level"});
  // The level's NEXT, as the loader leaves it; a name with blanks as it stands.
  ShowFor("next one.ini", true);
  EXPECT_EQ(Session().LevelPath, folder.File("next one.ini"));
  EXPECT_EQ(screen.CurrentState(), State::Walking);
  EXPECT_EQ(PigLeft(), 120);
  EXPECT_EQ(Text("lblLoading"), "Loading Level...");
  EXPECT_EQ(Text("lblTitle"), "Second");
  // A missing CHEAT shows as empty, not as the layout's "None".
  EXPECT_EQ(Text("lblCheat"), "");
  Walk(52);
  QTest::keyClick(&screen, Qt::Key_Space);
  EXPECT_EQ(nav.Shown.size(), 1u);
  Walk(1);
  QTest::keyClick(&screen, Qt::Key_Space);
  EXPECT_EQ(nav.Shown, (std::vector<std::string>{"Level", "Level"}));
  EXPECT_EQ(sound.Names, (std::vector<std::string>{"horn", "horn"}));
}

// One level name that must be refused. what labels the failure messages, and fromFile tells a NEXT
// from a typed name.
struct RefusedCase {
  const char* what;
  std::string name;
  bool fromFile;
};

TEST_F(LoadingScreen, ALevelThatCannotBePlayedLeadsBackToTheTitle) {
  std::filesystem::create_directory(folder.File("folder.ini"));
  TempFolder outside;
  outside.Write("x.ini", kLevel);
  const std::string climbOut = "../" + std::filesystem::path(outside.Path()).filename().string() + "/x.ini";
  const RefusedCase cases[] = {
      {"mistyped", "lvl2.ini", false},
      {"cancelled input box", "", false},
      {"empty NEXT", "", true},
      {"a folder", "folder.ini", false},
      {"NEXT climbing out", climbOut, true},
      {"absolute NEXT", outside.File("x.ini"), true},
  };
  for (const auto& c : cases) {
    nav.Shown.clear();
    dialogs.Messages.clear();
    screen.show();
    ShowFor(c.name, c.fromFile);
    ASSERT_EQ(dialogs.Messages.size(), 1u) << c.what;
    const std::string path = Session().LevelPath;
    EXPECT_EQ(path, folder.File(c.name)) << c.what;
    if (c.name.empty()) {
      // No file to name: the message says what is missing, never the folder.
      EXPECT_EQ(dialogs.Messages[0].Text.find("\"" + path + "\""), std::string::npos) << c.what;
      EXPECT_NE(dialogs.Messages[0].Text.find(c.fromFile ? "names no next level: its NEXT is empty"
                                                         : "No level file name was given"),
                std::string::npos)
          << c.what << ": " << dialogs.Messages[0].Text;
    } else {
      EXPECT_NE(dialogs.Messages[0].Text.find("\"" + path + "\""), std::string::npos) << c.what;
    }
    EXPECT_EQ(dialogs.Messages[0].Icon, platform::MsgIcon::Error) << c.what;
    EXPECT_EQ(nav.Shown, std::vector<std::string>{"Intro"}) << c.what;
    EXPECT_FALSE(screen.isVisible()) << c.what;
    EXPECT_EQ(screen.CurrentState(), State::Hidden) << c.what;
    QTest::keyClick(&screen, Qt::Key_Space);
    EXPECT_EQ(nav.Shown.size(), 1u) << c.what;
  }
  // What the player types is taken as typed, even outside the folder.
  ShowFor(climbOut, false);
  EXPECT_EQ(screen.CurrentState(), State::Walking);
  EXPECT_EQ(Text("lblCheat"), "baa");
}

TEST_F(LoadingScreen, RealTimerRunsAt35msOnlyWhileThePigWalks) {
  frmLoad real(pictures, nav, Timers::Real);
  EXPECT_FALSE(real.LoadTimer().isActive());
  EXPECT_EQ(real.LoadTimer().interval(), 35);
  Session().Choose("lvl.ini");
  real.ShowForLevel();
  RunPending();
  EXPECT_TRUE(real.LoadTimer().isActive());
  for (int t = 0; t < 53; ++t) real.LoadTick();
  EXPECT_FALSE(real.LoadTimer().isActive());
}

}  // namespace
