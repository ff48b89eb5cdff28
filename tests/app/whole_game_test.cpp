// The whole program headless: the real windows, a manual clock, driven timers.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/game_dialogs.h"
#include "app/navigator.h"
#include "platform/seams.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "frontend/frmIntro.h"
#include "frontend/frmLevelSelect.h"
#include "frontend/frmLoad.h"
#include "level/session.h"
#include "play/ui/frmLVL.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

// Sends what is already posted first, then lets the event loop handle what those events brought
// about, such as a window's activation, so a check right after it sees the settled state.
void RunPending() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Builds one sprite section of a level file. Zero speed keeps the sprite where the shots are
// aimed, and one hit point lets a single shot bring it down.
std::string Wolf(int slot, int left, int top) {
  return "[SPRITE" + std::to_string(slot) + "]\nTYPE=6\nLEFT=" + std::to_string(left) + "\nTOP=" +
         std::to_string(top) + "\nSPEEDX=0\nSPEEDY=0\nHP=1\n";
}

class WholeGame : public ::testing::Test {
 protected:
  // The two levels are chained by NEXT: level1.ini leads to level2.ini, whose "end" finishes the
  // campaign. The session is shared by the whole process, so it is reset here lest one test's
  // progress leak into the next.
  WholeGame() : pictures(MakeTestCatalogue()), nav(pictures, &clock, frontend::Timers::Driven) {
    folder.Write("level1.ini", "[GEN]\nNAME=First\nNEXT=level2.ini\nWIDTH=7800\nHEIGHT=6000\n" + Wolf(1, 100, 100));
    folder.Write("level2.ini", "[GEN]\nNAME=Last\nNEXT=end\nWIDTH=7800\nHEIGHT=6000\n" + Wolf(1, 200, 150));
    Session() = GameSession{};
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(36);
      nav.Level().Pass();
      RunPending();
    }
  }
  void Click(const char* button) {
    QTest::mouseClick(nav.Intro().findChild<QPushButton*>(button), Qt::LeftButton);
    RunPending();
    // Campaign lists the levels: the first is played.
    if (std::string(button) == "cmdPlay") {
      QTest::mouseClick(nav.LevelSelect().RowButton(0), Qt::LeftButton);
      RunPending();
    }
  }
  void PassTheLoadingScreen() {
    ASSERT_TRUE(nav.Load().isVisible());
    while (nav.Load().CurrentState() == frmLoad::State::Walking) nav.Load().LoadTick();
    QTest::keyClick(&nav.Load(), Qt::Key_Shift);
    RunPending();  // the level window's activation loads the level
  }
  void Shoot(int x, int y) {
    QTest::mouseClick(&nav.Level(), Qt::LeftButton, {}, QPoint(x, y));
    Frames(2);
  }

  TempFolder folder{true};
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  platform::ManualClock clock{1000};
  Catalogue pictures;
  AppNavigator nav;
};

TEST_F(WholeGame, CampaignToTheClosingMessageAndBackToTheTitle) {
  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  Click("cmdPlay");
  PassTheLoadingScreen();
  ASSERT_TRUE(nav.Level().isVisible());
  EXPECT_EQ(nav.Level().windowTitle(), "Varnok: First");
  Frames(2);
  // Ten pixels inside the wolf placed at 100, 100.
  Shoot(110, 110);
  EXPECT_FALSE(nav.Level().isVisible());
  // Winning level 1 puts the loading screen up again, already titled with the next level's name.
  EXPECT_EQ(nav.Load().findChild<QLabel*>("lblTitle")->text(), "Last");
  PassTheLoadingScreen();
  EXPECT_EQ(nav.Level().windowTitle(), "Varnok: Last");
  Frames(2);
  Shoot(210, 160);
  // Stops here if nothing was shown, since back() on an empty list is undefined.
  ASSERT_FALSE(dialogs.Messages.empty());
  EXPECT_EQ(dialogs.Messages.back().Title, "Thanks For Playing!");
  EXPECT_FALSE(nav.Level().isVisible());
  EXPECT_FALSE(nav.Load().isVisible());
  EXPECT_TRUE(nav.Intro().isVisible());
}

TEST_F(WholeGame, ClosingTheLevelWindowLeadsBackToTheTitle) {
  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  Click("cmdPlay");
  PassTheLoadingScreen();
  Frames(3);
  nav.Level().close();
  RunPending();
  EXPECT_FALSE(nav.Level().isVisible());
  EXPECT_TRUE(nav.Intro().isVisible());
  EXPECT_EQ(music.Calls.back(), "CloseMidi");
  // A second campaign starts afresh at level 1.
  Click("cmdPlay");
  PassTheLoadingScreen();
  EXPECT_EQ(nav.Level().windowTitle(), "Varnok: First");
}

TEST_F(WholeGame, ShootingTheAnimalsToNoHitPointsIsGameOverAndBackToTheTitle) {
  // Replaces the fixture's first level before the campaign reads it: the only sprite is now of
  // type 0.
  folder.Write("level1.ini",
               "[GEN]\nNAME=Pigs\nNEXT=level2.ini\nWIDTH=7800\nHEIGHT=6000\n"
               "[SPRITE1]\nTYPE=0\nLEFT=100\nTOP=100\nSPEEDX=0\nSPEEDY=0\nHP=1\n");
  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  Click("cmdPlay");
  PassTheLoadingScreen();
  Frames(1);
  // No pass runs between these clicks. Ten hits end the game and nine leave 10 points, which fits
  // 100 at the start and 10 lost a hit: 100 - 9 x 10 = 10.
  for (int i = 0; i < 9; ++i) QTest::mouseClick(&nav.Level(), Qt::LeftButton, {}, QPoint(110, 110));
  Frames(1);
  EXPECT_TRUE(nav.Level().isVisible());  // 10 hit points left
  QTest::mouseClick(&nav.Level(), Qt::LeftButton, {}, QPoint(110, 110));
  Frames(1);
  ASSERT_FALSE(dialogs.Messages.empty());
  EXPECT_EQ(dialogs.Messages.back().Text, "You are out of HP!  Game over!");
  EXPECT_EQ(dialogs.Messages.back().Title, "");  // the program's own title
  EXPECT_FALSE(nav.Level().isVisible());
  EXPECT_TRUE(nav.Intro().isVisible());
  EXPECT_FALSE(nav.Load().isVisible());
}

// The title piece follows the jingle (at once when the intro is skipped),
// plays on through the level select, and stops as the level starts, whether
// the level has music of its own or none.
TEST_F(WholeGame, TheTitlePieceStopsWhenALevelStartsAlsoAfterASkippedIntro) {
  folder.Write("level1.ini", "[GEN]\nNAME=First\nNEXT=level2.ini\nWIDTH=7800\nHEIGHT=6000\n" + Wolf(1, 100, 100));
  folder.Write("level2.ini",
               "[GEN]\nNAME=Last\nMIDI=farm.mid\nNEXT=end\nWIDTH=7800\nHEIGHT=6000\n" + Wolf(1, 200, 150));
  nav.ShowIntro();
  QTest::keyClick(&nav.Intro(), Qt::Key_Space);  // skipped
  EXPECT_EQ(sound.Names, (std::vector<std::string>{"intromusic", FakeSound::kStop}));
  EXPECT_EQ(music.Calls, std::vector<std::string>{"PlayMidi title.mid 1"});
  // To the level select and back: it plays on, and does not start again.
  QTest::mouseClick(nav.Intro().findChild<QPushButton*>("cmdPlay"), Qt::LeftButton);
  QTest::mouseClick(nav.LevelSelect().findChild<QPushButton*>("cmdBack"), Qt::LeftButton);
  RunPending();
  ASSERT_TRUE(nav.Intro().isVisible());
  nav.Intro().TitleMusicTick();
  EXPECT_EQ(music.Calls, std::vector<std::string>{"PlayMidi title.mid 1"});
  Click("cmdPlay");
  PassTheLoadingScreen();
  ASSERT_TRUE(nav.Level().isVisible());
  EXPECT_EQ(music.Calls, (std::vector<std::string>{"PlayMidi title.mid 1", "CloseMidi"})) << "a level without music";
  nav.Level().close();  // back to the title, whose piece comes again
  RunPending();
  nav.Intro().TitleMusicTick();
  EXPECT_EQ(music.Calls.back(), "PlayMidi title.mid 1");
  // The second level has music of its own, which follows the stop.
  music.Calls.clear();
  Session().Choose(folder.File("level2.ini"));
  Session().LevelPath = folder.File("level2.ini");
  nav.ShowLoad();
  RunPending();
  PassTheLoadingScreen();
  ASSERT_TRUE(nav.Level().isVisible());
  ASSERT_EQ(music.Calls.size(), 2u);
  EXPECT_EQ(music.Calls[0], "CloseMidi");
  EXPECT_EQ(music.Calls[1].rfind("PlayMidi farm.mid", 0), 0u) << music.Calls[1];
}

TEST_F(WholeGame, LeftToItsEndTheIntroCutsNothingAndTheTitlePieceStillStopsForALevel) {
  nav.ShowIntro();
  while (!nav.Intro().Animation().TitleShown) nav.Intro().AnimationTick();
  EXPECT_EQ(sound.Names, std::vector<std::string>{"intromusic"});
  EXPECT_TRUE(music.Calls.empty()) << "under the jingle";
  nav.Intro().TitleMusicTick();  // the jingle's time is over
  EXPECT_EQ(music.Calls, std::vector<std::string>{"PlayMidi title.mid 1"});
  Click("cmdPlay");
  PassTheLoadingScreen();
  ASSERT_TRUE(nav.Level().isVisible());
  EXPECT_EQ(music.Calls, (std::vector<std::string>{"PlayMidi title.mid 1", "CloseMidi"}));
}

// A level played first (the designer's command line) that ends in a game
// over, or whose window is closed, comes back to the title scene itself: the
// intro plays once a run, when the program starts at the title.
TEST_F(WholeGame, TheIntroPlaysOnceARunAndNeverAfterALevelPlayedFirst) {
  for (const bool gameOver : {true, false}) {
    SCOPED_TRACE(gameOver ? "game over" : "window closed");
    AppNavigator fresh(pictures, &clock, frontend::Timers::Driven);
    sound.Names.clear();
    folder.Write("pigs.ini", "[GEN]\nNAME=Pigs\nNEXT=end\nWIDTH=7800\nHEIGHT=6000\n"
                             "[SPRITE1]\nTYPE=0\nLEFT=100\nTOP=100\nSPEEDX=0\nSPEEDY=0\nHP=1\n");
    Session().Choose(folder.File("pigs.ini"));
    Session().LevelPath = folder.File("pigs.ini");
    fresh.ShowLevel();
    RunPending();
    ASSERT_TRUE(fresh.Level().isVisible());
    if (gameOver) {
      fresh.Level().Game().S.PlayerHP = 0;
      clock.Advance(36);
      fresh.Level().Pass();
    } else {
      fresh.Level().close();
    }
    RunPending();
    ASSERT_TRUE(fresh.Intro().isVisible());
    EXPECT_TRUE(fresh.Intro().Animation().TitleShown) << "the title, not the intro";
    EXPECT_FALSE(fresh.Intro().AnimationTimerOn());
    EXPECT_TRUE(fresh.Intro().findChild<QPushButton*>("cmdPlay")->isVisible());
    EXPECT_TRUE(std::find(sound.Names.begin(), sound.Names.end(), "intromusic") == sound.Names.end());
  }
  // Started at the title, the intro plays, and a game over comes back to the title scene.
  nav.ShowIntro();
  EXPECT_FALSE(nav.Intro().Animation().TitleShown);
  EXPECT_EQ(std::count(sound.Names.begin(), sound.Names.end(), "intromusic"), 1);
}

// Game over as the game presents it: the message comes through the dialog
// seam, text and all, and shows as the level window's panel over the last
// frame (the frame image itself cleared, as the rules say); Enter or the
// Retry button plays the level again from its file, Escape or the Title
// button goes to the title.
TEST_F(WholeGame, GameOverIsAPanelOverTheLastFrameWithRetryAndTitle) {
  folder.Write("level1.ini",
               "[GEN]\nNAME=Pigs\nNEXT=level2.ini\nWIDTH=7800\nHEIGHT=6000\n"
               "[SPRITE1]\nTYPE=0\nLEFT=100\nTOP=100\nSPEEDX=0\nSPEEDY=0\nHP=1\n"
               "[COL1]\nCOLOR=255\nLEFT=300\nTOP=300\nWIDTH=60\nHEIGHT=40\nVISIBLE=T\n");
  GameDialogs game(dialogs);
  const platform::ServiceScope seam({.dialogs = &game});
  std::vector<std::string> presented;
  game.PresentOwn = [&](const std::string& text) {
    presented.push_back(text);
    return text == kGameOverText && nav.PresentGameOver(text);
  };
  const struct {
    const char* what;
    std::function<void(frmLVL&)> choose;
    bool retry;
  } cases[] = {
      {"Enter", [](frmLVL& w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
      {"Escape", [](frmLVL& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
      {"the Retry button", [](frmLVL& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, w.RetryButton().center()); }, true},
      {"the Title button", [](frmLVL& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, w.TitleButton().center()); }, false},
      {"closing the window", [](frmLVL& w) { w.close(); }, false},
  };
  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    presented.clear();
    dialogs.Messages.clear();
    if (!nav.Level().isVisible()) {
      Click("cmdPlay");
      PassTheLoadingScreen();
    }
    ASSERT_TRUE(nav.Level().isVisible());
    Frames(1);
    for (int i = 0; i < 10; ++i) QTest::mouseClick(&nav.Level(), Qt::LeftButton, {}, QPoint(110, 110));
    bool sawPanel = false;
    QTimer::singleShot(0, [&] {
      frmLVL& w = nav.Level();
      sawPanel = w.GameOverShown();
      const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
      // The red area of the last frame, darkened, still shows under the panel's
      // shade, though the image itself was cleared.
      const QRgb under = shot.pixel(330, 330);  // below the panel, in the red area
      EXPECT_GT(qRed(under), qGreen(under) + 40) << "the last frame under the panel";
      EXPECT_EQ(w.Game().Image.At(310, 310), platform::FromWinColor(kLevelBackground)) << "the image is cleared";
      c.choose(w);
    });
    Frames(1);
    EXPECT_TRUE(sawPanel);
    EXPECT_EQ(presented, std::vector<std::string>{"You are out of HP!  Game over!"});
    EXPECT_TRUE(dialogs.Messages.empty()) << "no system box";
    EXPECT_FALSE(nav.Level().GameOverShown());
    RunPending();
    if (c.retry) {
      ASSERT_TRUE(nav.Level().isVisible());
      EXPECT_FALSE(nav.Intro().isVisible());
      Frames(1);
      EXPECT_TRUE(nav.Level().Game().S.Running) << "the level again";
      EXPECT_EQ(nav.Level().Game().S.PlayerHP, 100);
      EXPECT_TRUE(nav.Level().Game().S.Sprites(1).Active);
    } else {
      EXPECT_FALSE(nav.Level().isVisible());
      EXPECT_TRUE(nav.Intro().isVisible());
    }
  }
}

// A Retry chosen while the level's ways out lead elsewhere (as in the
// editor's test play) is spent there: the next way back to the title shows
// the title, not that level again.
TEST_F(WholeGame, ARetryChosenWhileTheLevelsExitsLeadElsewhereIsNotKeptForLater) {
  folder.Write("level1.ini",
               "[GEN]\nNAME=Pigs\nNEXT=level2.ini\nWIDTH=7800\nHEIGHT=6000\n"
               "[SPRITE1]\nTYPE=0\nLEFT=100\nTOP=100\nSPEEDX=0\nSPEEDY=0\nHP=1\n");
  GameDialogs game(dialogs);
  const platform::ServiceScope seam({.dialogs = &game});
  game.PresentOwn = [&](const std::string& text) { return text == kGameOverText && nav.PresentGameOver(text); };
  struct Exits : platform::Navigator {
    std::vector<std::string> Shown;
    void ShowIntro() override { Shown.push_back("Intro"); }
    void ShowLoad() override { Shown.push_back("Load"); }
    void ShowLevel() override { Shown.push_back("Level"); }
    void ShowEditor() override { Shown.push_back("Editor"); }
    void ShowPlayerOptions() override { Shown.push_back("PlayerOptions"); }
  } exits;
  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  Click("cmdPlay");
  PassTheLoadingScreen();
  ASSERT_TRUE(nav.Level().isVisible());
  nav.RouteLevelExits(&exits);
  Frames(1);
  bool sawPanel = false;
  QTimer::singleShot(0, [&] {
    sawPanel = nav.Level().GameOverShown();
    QTest::keyClick(&nav.Level(), Qt::Key_Return);  // Retry
  });
  for (int i = 0; i < 10; ++i) QTest::mouseClick(&nav.Level(), Qt::LeftButton, {}, QPoint(110, 110));
  Frames(1);
  RunPending();
  ASSERT_TRUE(sawPanel);
  EXPECT_EQ(exits.Shown, std::vector<std::string>{"Intro"});
  nav.RouteLevelExits(nullptr);
  RunPending();
  nav.ShowIntro();
  RunPending();
  EXPECT_TRUE(nav.Intro().isVisible());
  EXPECT_FALSE(nav.Level().isVisible()) << "the retry of a game whose exits led elsewhere";
}

TEST_F(WholeGame, TheWindowsShowOneAnotherThroughTheNavigatorThatOwnsThem) {
  FakeNavigator installed;  // what a window reaching for the installed navigator would find
  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  Click("cmdPlay");
  PassTheLoadingScreen();
  ASSERT_TRUE(nav.Level().isVisible());
  Frames(2);
  nav.Level().close();
  RunPending();
  EXPECT_TRUE(nav.Intro().isVisible());
  EXPECT_TRUE(installed.Shown.empty());
}

TEST_F(WholeGame, TheNavigatorOwnsTheEditorWindows) {
  QPointer<frmEditor> canvas;
  QPointer<frmOptions> palette;
  {
    // A second navigator in an inner scope, so that its end can be watched. The guarded pointers
    // outside turn null once their windows are destroyed.
    AppNavigator own(pictures, &clock, frontend::Timers::Driven);
    own.ShowIntro();
    own.Intro().ShowTitleScene();
    QTest::mouseClick(own.Intro().findChild<QPushButton*>("cmdEditor"), Qt::LeftButton);
    RunPending();
    canvas = own.Editor().Canvas();
    palette = own.Editor().Palette();
    ASSERT_TRUE(canvas && palette);
    EXPECT_TRUE(canvas->isVisible());
    EXPECT_TRUE(palette->isVisible());
    // Asking again must bring up the same canvas, not a second one.
    own.ShowEditor();
    EXPECT_EQ(own.Editor().Canvas(), canvas.data());
  }
  EXPECT_TRUE(canvas.isNull());
  EXPECT_TRUE(palette.isNull());
}

}  // namespace

namespace {

TEST_F(WholeGame, F5TestPlaysTheEditorsLevelAndEveryWayOutLeadsBackToTheEditor) {
  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  Click("cmdEditor");
  EditorWindows& editor = nav.Editor();
  ASSERT_NE(editor.Canvas(), nullptr);
  QTest::mouseClick(editor.Palette()->findChild<QWidget*>("imgSprite6"), Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseClick(editor.Canvas(), Qt::LeftButton, {}, QPoint(100, 100));
  editor.Model().Palette.txtNextLVL = "end";

  // Won: the last raider shot, and no closing words of a campaign.
  editor.Palette()->findChild<QAction*>("mnuTestPlay")->trigger();
  RunPending();
  ASSERT_TRUE(nav.Level().isVisible());
  EXPECT_FALSE(editor.Canvas()->isVisible());
  Frames(2);
  Shoot(110, 110);
  RunPending();
  EXPECT_FALSE(nav.Level().isVisible());
  EXPECT_FALSE(nav.Load().isVisible());
  EXPECT_TRUE(editor.Canvas()->isVisible());
  EXPECT_TRUE(editor.Palette()->isVisible());
  for (const ShownMessage& m : dialogs.Messages) EXPECT_NE(m.Title, "Thanks For Playing!");
  EXPECT_TRUE(editor.Model().Canvas.Enemy[1].Visible);

  // Closed: back to the editor again, and afterwards the game's own ways out hold.
  editor.Palette()->findChild<QAction*>("mnuTestPlay")->trigger();
  RunPending();
  ASSERT_TRUE(nav.Level().isVisible());
  Frames(2);
  nav.Level().close();
  RunPending();
  EXPECT_TRUE(editor.Canvas()->isVisible());
  EXPECT_FALSE(editor.TestPlaying());
  Session().Choose("level1.ini");
  nav.ShowLoad();
  EXPECT_TRUE(nav.Load().isVisible());
  EXPECT_EQ(Session().LevelPath, folder.File("level1.ini"));
}

}  // namespace
