// The start-up window and the loading screen at a zoom and full screen: the
// picture enlarged by whole pixels, presses passed back to the control under
// them; and where a new game window opens.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "frontend/form_zoom.h"
#include "frontend/frmIntro.h"
#include "frontend/frmLoad.h"
#include "frontend/frontend_fixture.h"
#include "platform/qt/display.h"
#include "platform/qt/game_window.h"
#include "support/child_check.h"

namespace {

// Runs check in a process of its own whose application has one 1920 x 1440
// screen of the usual density, and expects it to pass.
void OnLargeScreen(const std::function<bool()>& check) {
  const std::string platformArg =
      std::string("offscreen:configfile=") + VARNOK_TEST_FIXTURES + "/play/screen-96-dpi.json";
  setenv("QT_QPA_PLATFORM", platformArg.c_str(), 1);
  ExpectPassesInChild(check);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// A front-end window as the player meets it: a fresh session, every seam
// faked, the scene pictures, and the zoom read from the player's settings
// before the window is made; shown at once.
template <typename Form>
struct ZoomedForm {
  SessionReset session;
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  FakeNavigator nav;
  Catalogue pictures = SceneCatalogue();
  struct ZoomRead {
    ZoomRead() { platform::Zoom::Instance().Reload(); }
  } zoom;
  Form w{pictures, nav, frontend::Timers::Driven};

  // Shown, and what the showing posted run.
  ZoomedForm() {
    w.show();
    RunPending();
  }
};

// The start-up window as a stage of the game window, enlarged as ZoomedForm's
// windows are; shown at once.
struct IntroStage {
  SessionReset session;
  FakeSound sound;
  FakeMusic music;
  FakeNavigator nav;
  Catalogue pictures = SceneCatalogue();
  struct ZoomRead {
    ZoomRead() { platform::Zoom::Instance().Reload(); }
  } zoom;
  platform::GameWindow game;
  frmIntro* intro = new frmIntro(pictures, nav, frontend::Timers::Driven);

  IntroStage() {
    game.Adopt(intro);
    intro->show();
    RunPending();
  }
};

#define CHECK(cond)                                              \
  do {                                                           \
    if (!(cond)) {                                               \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
      return false;                                              \
    }                                                            \
  } while (0)

bool IntroAtTwice() {
  ZoomedForm<frmIntro> form;
  frmIntro& w = form.w;
  FakeNavigator& nav = form.nav;
  // No choice yet: twice, the largest at which 396 rows fit 80 % of 1440.
  CHECK(w.size() == QSize(511 * 2, 317 * 2));
  // Centred on the screen, frame and all.
  CHECK(w.geometry().center().x() == 1920 / 2 || w.geometry().center().x() == 1920 / 2 - 1);
  w.ShowTitleScene();
  RunPending();
  const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The barn's picture at (144, 80) is a block of 2 x 2 screen pixels a pixel.
  const QRgb barn = SceneColour(ScenePicture::Barn) | 0xFF000000u;
  CHECK(shot.pixel(2 * 150, 2 * 85) == barn && shot.pixel(2 * 150 + 1, 2 * 85 + 1) == barn);
  CHECK(shot.pixel(2 * 144, 2 * 85) == barn && shot.pixel(2 * 144 - 1, 2 * 85) != barn);
  // The title scene's green ground, which the form took after the stage was made.
  CHECK(shot.pixel(2 * 10, 2 * 300) == w.palette().color(QPalette::Window).rgb());
  CHECK(w.palette().color(QPalette::Window) != QColor(Qt::black));
  // A press on Campaign, at the screen pixels that show it, reaches the button.
  QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(2 * (216 + 5), 2 * (128 + 4)));
  CHECK(nav.Shown == std::vector<std::string>{"LevelSelect"});
  // Ctrl+Minus: back to the window as laid out, the buttons its own children again.
  QTest::keyClick(&w, Qt::Key_Minus, Qt::ControlModifier);
  CHECK(w.size() == QSize(511, 317));
  auto* play = w.findChild<QPushButton*>("cmdPlay");
  CHECK(play && play->parentWidget() == &w && play->isVisible());
  QTest::mouseClick(play, Qt::LeftButton);
  CHECK(nav.Shown.size() == 2);
  // The keys work whichever of the window's controls has the focus.
  QTest::keyClick(play, Qt::Key_Equal, Qt::ControlModifier);
  CHECK(w.size() == QSize(511 * 2, 317 * 2));
  QTest::keyClick(w.findChild<QPushButton*>("cmdExit"), Qt::Key_Minus, Qt::ControlModifier);
  CHECK(w.size() == QSize(511, 317));
  // Full screen: three times (1533 x 951 fits 1920 x 1440), centred on black.
  QTest::keyClick(&w, Qt::Key_F11);
  RunPending();
  CHECK(w.isFullScreen());
  const QImage full = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int left = (1920 - 511 * 3) / 2, top = (1440 - 317 * 3) / 2;
  CHECK(full.pixel(left - 1, top + 10) == qRgb(0, 0, 0) || full.pixel(left - 1, top + 10) == 0xFF000000u);
  CHECK(full.pixel(left + 3 * 150, top + 3 * 85) == barn);
  // A press on the black does nothing; Escape leaves.
  QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  CHECK(nav.Shown.size() == 2);
  QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(left + 3 * (216 + 5), top + 3 * (128 + 4)));
  CHECK(nav.Shown.size() == 3);
  QTest::keyClick(&w, Qt::Key_Escape);
  RunPending();
  CHECK(!w.isFullScreen() && w.size() == QSize(511, 317));
  return true;
}

TEST(FormZoom, StartUpWindowZoomedAndFullScreen) { OnLargeScreen(IntroAtTwice); }

bool LoadingScreenKeys() {
  ZoomedForm<frmLoad> form;
  frmLoad& w = form.w;
  FakeNavigator& nav = form.nav;
  CHECK(w.size() == QSize(537 * 2, 259 * 2));
  // The zoom and full-screen keys are the windows' own: they start no level.
  QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
  CHECK(w.size() == QSize(537 * 3, 259 * 3));
  QTest::keyClick(&w, Qt::Key_F11);
  RunPending();
  CHECK(w.isFullScreen());
  QTest::keyClick(&w, Qt::Key_Escape);
  RunPending();
  CHECK(!w.isFullScreen() && w.size() == QSize(537 * 3, 259 * 3));
  return nav.Shown.empty();
}

TEST(FormZoom, LoadingScreenFollowsTheZoomKeys) { OnLargeScreen(LoadingScreenKeys); }

// A stage of the game window, enlarged: what its controls change, show or
// hide is in the picture it shows.
bool StageShowsItsChanges() {
  IntroStage stage;
  platform::GameWindow& game = stage.game;
  frmIntro* intro = stage.intro;
  CHECK(game.isVisible() && game.size() == QSize(511 * 2, 317 * 2));
  intro->ShowTitleScene();
  RunPending();
  auto shown = [&](QPoint p) { return game.grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(p * 2); };
  const QPoint onLine(10, 66);
  const QRgb before = shown(onLine);
  intro->SayNoSound();
  RunPending();
  CHECK(shown(onLine) == qRgb(0x00, 0x50, 0x00));
  CHECK(game.windowTitle() == "Varnok: Quenmarch");
  intro->NoSoundTick();
  RunPending();
  CHECK(shown(onLine) == before);
  return true;
}

TEST(FormZoom, AStageOfTheGameWindowShowsWhatChangesOnIt) { OnLargeScreen(StageShowsItsChanges); }

// The enlarged title's field after the intro, however it ended: green at a
// few points clear of every picture, as when the intro runs to its end. A
// press on the form's own background is handed to the form, whose change of
// colour as it takes it must reach the stage all the same.
bool TitleFieldGreenHoweverTheIntroEnds() {
  const struct {
    const char* how;
    int ticks;  // of the intro before it
    std::function<void(frmIntro&)> skip;
  } cases[] = {
      {"the intro runs to its end", 0, nullptr},
      {"a left click on the field", 5,
       [](frmIntro& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(2 * 400, 2 * 280)); }},
      {"a right click on the field", 60,
       [](frmIntro& w) { QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(2 * 480, 2 * 30)); }},
      {"a click on the full line", 0,
       [](frmIntro& w) {
         QWidget* line = w.findChild<QWidget*>("lblFullOrvo");
         for (int t = 0; t < 2000 && line->isHidden(); ++t) w.AnimationTick();
         QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(2 * 255, 2 * 110));
       }},
      {"a key", 5, [](frmIntro& w) { QTest::keyClick(&w, Qt::Key_Space); }},
  };
  const QPoint field[] = {{10, 200}, {500, 100}, {200, 300}, {340, 300}};
  for (const auto& c : cases) {
    IntroStage stage;
    platform::GameWindow& game = stage.game;
    frmIntro* intro = stage.intro;
    CHECK(game.size() == QSize(511 * 2, 317 * 2));
    for (int t = 0; t < c.ticks; ++t) intro->AnimationTick();
    if (c.skip) {
      CHECK(!intro->Animation().TitleShown);
      c.skip(*intro);
    } else {
      for (int t = 0; t < 2000 && !intro->Animation().TitleShown; ++t) intro->AnimationTick();
    }
    RunPending();
    CHECK(intro->Animation().TitleShown);
    const QImage shot = game.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint& p : field) {
      if (shot.pixel(p * 2) != qRgb(0x00, 0xC0, 0x00) || shot.pixel(p * 2 + QPoint(1, 1)) != qRgb(0x00, 0xC0, 0x00)) {
        std::fprintf(stderr, "%s: (%d, %d) shows %08x\n", c.how, p.x(), p.y(), shot.pixel(p * 2));
        return false;
      }
    }
  }
  return true;
}

TEST(FormZoom, TheEnlargedTitlesFieldIsGreenHoweverTheIntroEnds) { OnLargeScreen(TitleFieldGreenHoweverTheIntroEnds); }

TEST(Placement, CentredWithTheFrameInsideTheFreeArea) {
  const QMargins frame(1, 20, 1, 1);
  const struct {
    QSize client;
    QRect area;
    QPoint expect;  // the client area's top left
  } cases[] = {
      {{494, 396}, {0, 0, 1280, 800}, {393, 211}},
      {{494, 396}, {1280, 0, 1920, 1080}, {1280 + 713, 351}},  // the second screen
      {{988, 792}, {0, 0, 1280, 800}, {146, 20}},               // taller than the screen: the title bar stays on it
      {{494, 396}, {0, 30, 1280, 770}, {393, 226}},            // a panel at the top
  };
  for (const auto& c : cases) {
    const QRect r = platform::CentredClientRect(c.client, c.area, frame);
    EXPECT_EQ(r.topLeft(), c.expect) << c.area.x();
    EXPECT_EQ(r.size(), c.client);
    if (c.client.height() + 21 <= c.area.height()) {
      EXPECT_TRUE(c.area.contains(r.marginsAdded(frame)));
    }
  }
}

}  // namespace
