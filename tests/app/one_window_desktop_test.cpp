// The whole game on a desktop whose window manager draws title bars: the
// title, the loading screen and the level are stages of one window, which
// keeps its place and its full-screen state from stage to stage. What is
// mapped, where and in which state is read from the X server itself.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/navigator.h"
#include "frontend/frmIntro.h"
#include "frontend/frmLevelSelect.h"
#include "frontend/frmLoad.h"
#include "level/session.h"
#include "play/ui/frmLVL.h"
#include "support/child_check.h"
#include "support/desktop_session.h"
#include "support/on_desktop.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

constexpr int kScreenW = 1920, kScreenH = 1080;

// What the X server and the window manager say of the windows.
class XView {
 public:
  XView() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    clients_ = Atom("_NET_CLIENT_LIST");
    pid_ = Atom("_NET_WM_PID");
    state_ = Atom("_NET_WM_STATE");
    full_ = Atom("_NET_WM_STATE_FULLSCREEN");
    skipTaskbar_ = Atom("_NET_WM_STATE_SKIP_TASKBAR");
    active_ = Atom("_NET_ACTIVE_WINDOW");
  }
  ~XView() { xcb_disconnect(c_); }
  bool Ok() const { return !xcb_connection_has_error(c_) && clients_; }

  // The windows of this process the window manager manages and that are mapped.
  std::vector<uint32_t> OurMappedWindows() {
    std::vector<uint32_t> ours;
    for (uint32_t w : Property(root_, clients_, XCB_ATOM_WINDOW)) {
      const std::vector<uint32_t> pid = Property(w, pid_, XCB_ATOM_CARDINAL);
      if (pid.empty() || pid[0] != static_cast<uint32_t>(getpid())) continue;
      auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
      const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      free(a);
      if (viewable) ours.push_back(w);
    }
    return ours;
  }
  bool HasState(uint32_t w, bool fullScreen) {
    const xcb_atom_t wanted = fullScreen ? full_ : skipTaskbar_;
    for (uint32_t s : Property(w, state_, XCB_ATOM_ATOM))
      if (s == wanted) return true;
    return false;
  }
  // The client area on the screen.
  QRect Client(uint32_t w) {
    auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    auto* t = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
    QRect r;
    if (g && t) r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    free(g);
    free(t);
    return r;
  }
  // The window the window manager says is active.
  uint32_t Active() {
    const std::vector<uint32_t> a = Property(root_, active_, XCB_ATOM_WINDOW);
    return a.empty() ? 0 : a[0];
  }
  // A left click at a point of the screen, as the player's mouse makes it.
  void Click(QPoint at) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(at.x()),
                        static_cast<int16_t>(at.y()), 0);
    xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // done by the server
  }
  // A pixel of the screen as shown, 0xRRGGBB.
  uint32_t Pixel(int x, int y) {
    auto* img = xcb_get_image_reply(c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x),
                                                      static_cast<int16_t>(y), 1, 1, ~0u),
                                    nullptr);
    uint32_t p = 0xFFFFFFFFu;
    if (img && xcb_get_image_data_length(img) >= 4) {
      const uint8_t* d = xcb_get_image_data(img);
      p = (uint32_t{d[2]} << 16) | (uint32_t{d[1]} << 8) | d[0];
    }
    free(img);
    return p;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
  }
  std::vector<uint32_t> Property(uint32_t w, xcb_atom_t name, xcb_atom_t type) {
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, name, type, 0, 1024), nullptr);
    std::vector<uint32_t> out;
    if (r && r->format == 32) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
      out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return out;
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  xcb_atom_t clients_ = 0, pid_ = 0, state_ = 0, full_ = 0, skipTaskbar_ = 0, active_ = 0;
};

void Settle(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Lets the program, the server and the window manager work until check
// holds, for at most a generous while.
bool WaitFor(const std::function<bool()>& check) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    if (check()) return true;
    Settle(10);
  }
  return check();
}

// The same, until check has held for a moment on end: a window manager
// that has just mapped a window may still move it.
bool WaitForSteady(const std::function<bool()>& check) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    if (!WaitFor(check)) return false;
    Settle(150);
    if (check()) return true;
  }
  return false;
}

std::string Level(const std::string& name, const std::string& next, const std::string& sprite) {
  // 494 x 396 pixels of field, one sprite standing still.
  return "[GEN]\nNAME=" + name + "\nNEXT=" + next + "\nWIDTH=7410\nHEIGHT=5940\n[SPRITE1]\n" + sprite +
         "LEFT=100\nTOP=100\nSPEEDX=0\nSPEEDY=0\nHP=1\n";
}

struct Stage {
  const char* name;
  QSize size;  // as laid out
};
constexpr Stage kTitle{"the title", {511, 317}}, kLoading{"the loading screen", {537, 259}},
    kField{"the level", {494, 396}};

// Walks title, loading, level, loading, level, game over, title; at every
// step exactly one window of the game is mapped, and it is full screen
// throughout when fullScreen is set.
bool WholePath(bool fullScreen) {
  XView x;
  if (!x.Ok()) {
    std::fprintf(stderr, "no connection to the X server\n");
    return false;
  }
  TempFolder folder{true};
  folder.Write("level1.ini", Level("First", "level2.ini", "TYPE=6\n"));  // a wolf
  folder.Write("level2.ini", Level("Pigs", "end", "TYPE=0\n"));          // a pig: shooting it loses
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  platform::ManualClock clock{1000};
  const Catalogue& pictures = RealCatalogue();
  Session() = GameSession{};
  AppNavigator nav(pictures, &clock, frontend::Timers::Driven);
  const platform::ServiceScope navigation({.navigation = &nav});
  const uint32_t game = static_cast<uint32_t>(nav.Game().winId());

  const int zoom = 2;  // the default on this screen: the level's field takes 792 of 1080 rows
  std::optional<QPoint> centre;
  bool ok = true;
  auto expect = [&](const Stage& stage, const char* step, bool full) {
    const QSize shown = stage.size * zoom;
    const bool held = WaitForSteady([&] {
      const std::vector<uint32_t> mapped = x.OurMappedWindows();
      if (mapped.size() != 1 || mapped[0] != game || x.HasState(game, true) != full) return false;
      const QRect client = x.Client(game);
      // In a window, the window manager has put it where the program placed it.
      return full ? client == QRect(0, 0, kScreenW, kScreenH)
                  : client.size() == shown && client.topLeft() == nav.Game().geometry().topLeft();
    });
    const std::vector<uint32_t> mapped = x.OurMappedWindows();
    const QRect client = x.Client(game);
    if (!held) {
      const QRect placed = nav.Game().geometry();
      std::fprintf(stderr,
                   "%s: %zu windows of the game mapped (the game window %s), full screen %d, client %d,%d %dx%d "
                   "(placed at %d,%d)\n",
                   step, mapped.size(), mapped.size() == 1 && mapped[0] == game ? "alone" : "not alone",
                   x.HasState(game, true), client.x(), client.y(), client.width(), client.height(), placed.x(),
                   placed.y());
      ok = false;
      return;
    }
    if (x.HasState(game, false)) {
      std::fprintf(stderr, "%s: the game window is kept out of the task bar\n", step);
      ok = false;
    }
    if (!full) {
      // The window keeps its centre from stage to stage.
      if (!centre) centre = client.center();
      if ((client.center() - *centre).manhattanLength() > 1) {
        std::fprintf(stderr, "%s: the window's centre moved from %d,%d to %d,%d\n", step, centre->x(), centre->y(),
                     client.center().x(), client.center().y());
        ok = false;
      }
      return;
    }
    // Full screen: the stage at the largest whole scale, centred on black.
    const int k = std::min(kScreenW / stage.size.width(), kScreenH / stage.size.height());
    const QRect picture(QPoint((kScreenW - stage.size.width() * k) / 2, (kScreenH - stage.size.height() * k) / 2),
                        stage.size * k);
    const int midY = picture.center().y(), midX = picture.center().x();
    const bool centred = WaitFor([&] {
      return x.Pixel(picture.left() - 1, midY) == 0 && x.Pixel(picture.right() + 1, midY) == 0 &&
             x.Pixel(picture.left(), picture.bottom() - 2) != 0 && x.Pixel(picture.right(), picture.bottom() - 2) != 0 &&
             (picture.top() == 0 || (x.Pixel(midX, picture.top() - 1) == 0 && x.Pixel(midX, picture.bottom() + 1) == 0));
    });
    if (!centred) {
      std::fprintf(stderr, "%s: the picture is not %dx%d at x%d centred on black (left edge %06x|%06x, right %06x|%06x)\n",
                   step, stage.size.width(), stage.size.height(), k, x.Pixel(picture.left() - 1, midY),
                   x.Pixel(picture.left(), picture.bottom() - 2), x.Pixel(picture.right(), picture.bottom() - 2),
                   x.Pixel(picture.right() + 1, midY));
      ok = false;
    }
  };
  // Where a pixel of a stage, as laid out, shows on the screen.
  auto onScreen = [&](const Stage& stage, QPoint p, bool full) {
    if (!full) return x.Client(game).topLeft() + p * zoom + QPoint(zoom / 2, zoom / 2);
    const int k = std::min(kScreenW / stage.size.width(), kScreenH / stage.size.height());
    return QPoint((kScreenW - stage.size.width() * k) / 2, (kScreenH - stage.size.height() * k) / 2) + p * k +
           QPoint(k / 2, k / 2);
  };
  // Where a point of the field is on the level's stage.
  auto onField = [&](QPoint p) {
    if (!fullScreen) return p * zoom;
    return QPoint((kScreenW - 494 * 2) / 2, (kScreenH - 396 * 2) / 2) + p * 2;
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(36);
      nav.Level().Pass();
      Settle(5);
    }
  };
  auto passLoading = [&](const char* step) {
    expect(kLoading, step, fullScreen);
    // The pig walks along the bar on screen, from its start to its end.
    constexpr uint32_t bar = 0xFFE0C0;
    const QPoint start = onScreen(kLoading, {137, 233}, fullScreen), end = onScreen(kLoading, {402, 233}, fullScreen);
    if (!WaitFor([&] { return x.Pixel(start.x(), start.y()) != bar && x.Pixel(end.x(), end.y()) == bar; })) {
      std::fprintf(stderr, "%s: the pig is not seen at the start of the bar\n", step);
      ok = false;
    }
    while (nav.Load().CurrentState() == frmLoad::State::Walking) nav.Load().LoadTick();
    if (!WaitFor([&] { return x.Pixel(start.x(), start.y()) == bar && x.Pixel(end.x(), end.y()) != bar; })) {
      std::fprintf(stderr, "%s: the pig is not seen at the end of the bar (%06x at the start, %06x at the end)\n", step,
                   x.Pixel(start.x(), start.y()), x.Pixel(end.x(), end.y()));
      ok = false;
    }
    QTest::keyClick(&nav.Load(), Qt::Key_Space);
    Settle(20);
  };

  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  expect(kTitle, "the title (in a window)", false);
  const QRect before = x.Client(game);
  if (fullScreen) {
    QTest::keyClick(nav.Intro().findChild<QPushButton*>("cmdPlay"), Qt::Key_F11);
    expect(kTitle, "the title after F11", true);
  }
  QTest::mouseClick(nav.Intro().findChild<QPushButton*>("cmdPlay"), Qt::LeftButton);
  QTest::mouseClick(nav.LevelSelect().RowButton(0), Qt::LeftButton);  // the campaign's first level
  passLoading("the first loading screen");
  expect(kField, "the first level", fullScreen);
  frames(2);
  QTest::mouseClick(&nav.Level(), Qt::LeftButton, {}, onField({110, 110}));
  frames(2);
  passLoading("the loading screen after the first level");
  expect(kField, "the second level", fullScreen);
  frames(2);
  for (int i = 0; i < 10; ++i) QTest::mouseClick(&nav.Level(), Qt::LeftButton, {}, onField({110, 110}));
  frames(2);
  if (dialogs.Messages.empty() || dialogs.Messages.back().Text != "You are out of HP!  Game over!") {
    std::fprintf(stderr, "the second level did not end in game over\n");
    return false;
  }
  expect(kTitle, "the title after game over", fullScreen);
  // The title's line on the sound shows on screen, and goes when its time is over.
  const QPoint onLine = onScreen(kTitle, {10, 66}, fullScreen);
  nav.SayNoSound();
  if (!WaitFor([&] { return x.Pixel(onLine.x(), onLine.y()) == 0x005000; })) {
    std::fprintf(stderr, "the line on the sound is not seen on the title\n");
    ok = false;
  }
  nav.Intro().NoSoundTick();
  if (!WaitFor([&] { return x.Pixel(onLine.x(), onLine.y()) != 0x005000; })) {
    std::fprintf(stderr, "the line on the sound stays on the title after its time\n");
    ok = false;
  }
  if (fullScreen) {
    QTest::keyClick(nav.Intro().findChild<QPushButton*>("cmdPlay"), Qt::Key_Escape);
    const bool back = WaitFor([&] { return !x.HasState(game, true) && x.Client(game) == before; });
    if (!back) {
      const QRect now = x.Client(game);
      std::fprintf(stderr, "out of full screen the title stands at %d,%d %dx%d, not where it stood: %d,%d %dx%d\n",
                   now.x(), now.y(), now.width(), now.height(), before.x(), before.y(), before.width(),
                   before.height());
      ok = false;
    }
  }
  return ok;
}

// The loading screen waits for its key behind another window of the game;
// the player clicks the part of it that shows, to bring it forward. That
// click starts nothing; the next one starts the level.
bool ActivatingClick() {
  XView x;
  if (!x.Ok()) return false;
  TempFolder folder{true};
  folder.Write("level1.ini", Level("First", "end", "TYPE=6\n"));
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  platform::ManualClock clock{1000};
  Session() = GameSession{};
  AppNavigator nav(RealCatalogue(), &clock, frontend::Timers::Driven);
  const platform::ServiceScope navigation({.navigation = &nav});
  const uint32_t game = static_cast<uint32_t>(nav.Game().winId());
  nav.ShowIntro();
  nav.Intro().ShowTitleScene();
  QTest::mouseClick(nav.Intro().findChild<QPushButton*>("cmdPlay"), Qt::LeftButton);
  QTest::mouseClick(nav.LevelSelect().RowButton(0), Qt::LeftButton);  // the campaign's first level
  while (nav.Load().CurrentState() == frmLoad::State::Walking) nav.Load().LoadTick();
  if (!WaitForSteady([&] { return x.Active() == game && x.Client(game).size() == QSize(537, 259) * 2; })) {
    std::fprintf(stderr, "the loading screen did not come up active\n");
    return false;
  }
  // Another window of the game over the middle of it.
  const QRect shown = x.Client(game);
  QWidget cover;
  cover.setWindowTitle("cover");
  cover.setGeometry(QRect(shown.topLeft() + QPoint(200, 100), QSize(shown.width() - 200, shown.height() - 100)));
  cover.show();
  cover.raise();
  cover.activateWindow();
  const uint32_t over = static_cast<uint32_t>(cover.winId());
  if (!WaitForSteady([&] { return x.Active() == over; })) {
    std::fprintf(stderr, "the covering window did not become active\n");
    return false;
  }
  const QPoint edge = shown.topLeft() + QPoint(60, 60);  // the tree at the left, inside the picture
  x.Click(edge);
  const bool swallowed = WaitFor([&] { return x.Active() == game && nav.Game().SwallowedPresses() == 1; });
  Settle(50);
  if (!swallowed || nav.Load().CurrentState() != frmLoad::State::Waiting || nav.Level().isVisible()) {
    std::fprintf(stderr, "the click that brought the game window forward: active %d, swallowed %d, state %d, level %d\n",
                 x.Active() == game, nav.Game().SwallowedPresses(), static_cast<int>(nav.Load().CurrentState()),
                 nav.Level().isVisible());
    return false;
  }
  x.Click(edge);
  if (!WaitFor([&] { return nav.Level().isVisible(); }) || nav.Game().SwallowedPresses() != 1) {
    std::fprintf(stderr, "the next click did not start the level (swallowed %d)\n", nav.Game().SwallowedPresses());
    return false;
  }
  return true;
}

TEST(OneGameWindow, TitleLoadingLevelsAndGameOverInOneWindowThatKeepsItsPlace) {
  RunOnDesktop([] { return WholePath(false); }, kScreenW, kScreenH);
}

TEST(OneGameWindow, FullScreenHoldsFromTheTitleThroughTheLevelsAndBack) {
  RunOnDesktop([] { return WholePath(true); }, kScreenW, kScreenH);
}

TEST(OneGameWindow, TheClickThatBringsItForwardStartsNoLevel) {
  RunOnDesktop(ActivatingClick, kScreenW, kScreenH);
}

}  // namespace
