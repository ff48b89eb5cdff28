// The level window on a real desktop: an X server with a window manager that
// draws title bars, where a window's frame and its client area stand apart.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <xcb/xcb.h>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/clock.h"
#include "support/child_check.h"
#include "support/play_harness.h"
#include "play/ui/frmLVL.h"
#include "level_window_rig.h"
#include "support/desktop_session.h"
#include "support/on_desktop.h"

namespace {

using playtest::LevelFile;

// Lets the window system and the window manager work for a while.
void Settle(int ms = 150) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

struct DesktopWindow : LevelWindowRig {
  int levels = 0;

  // Where the client area stands on the screen, as the X server has it.
  QPoint Client() { return w.mapToGlobal(QPoint(0, 0)); }

  bool Start(const LevelFile& level) {
    const std::string name = "level" + std::to_string(++levels) + ".ini";
    folder.Write(name, level.Text());
    Session().LevelPath = folder.File(name);
    w.ShowForLevel();
    // (30 s at the most: the sanitizer's run on a loaded machine is slow)
    for (int i = 0; i < 3000 && !(w.Game().S.Running && w.windowHandle() && w.windowHandle()->isExposed()); ++i)
      Settle(10);
    Settle();
    return w.Game().S.Running && w.isVisible();
  }
  void Frame() {
    clock.Advance(36);
    w.Pass();
    Settle(30);
  }
  void Click(Qt::MouseButton b, QPoint at) {
    QTest::mouseClick(&w, b, Qt::NoModifier, at);
    Settle(10);
  }
  // The level has ended and the window is put away, as between levels.
  bool Ended() {
    for (int i = 0; i < 3000 && (w.Game().S.Running || w.isVisible()); ++i) Settle(10);
    return !w.Game().S.Running && !w.isVisible();
  }
  // The window manager's frame as the X server has it: the top window above
  // ours. (Qt's own idea of the frame can lag behind a remap for good.)
  QRect ServerFrame() const {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    xcb_connection_t* c = x11->connection();
    xcb_window_t top = static_cast<xcb_window_t>(w.winId());
    for (;;) {
      auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
      if (!tree) return {};
      const xcb_window_t parent = tree->parent, root = tree->root;
      free(tree);
      if (parent == root || parent == XCB_NONE) break;
      top = parent;
    }
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr);
    if (!g) return {};
    const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    free(g);
    return r;
  }
  // The frame once the window manager has put it round the window: the same
  // over several looks in a row (30 s at the most).
  QRect SettledFrame() {
    QRect last = ServerFrame();
    // The same for a second of looks.
    for (int same = 0, i = 0; same < 50 && i < 3000; ++i) {
      Settle(20);
      const QRect now = ServerFrame();
      same = (now == last && now != w.geometry()) ? same + 1 : 0;
      last = now;
    }
    return last;
  }
};

bool StandsStill() {
  playtest::App();
  DesktopWindow t;
  t.w.SetShakeMovesPicture(false);
  const LevelFile raider = LevelFile().Sprite(1, 6, 100, 100, {{"HP", "1"}});
  const LevelFile pig = LevelFile().Sprite(1, 0, 300, 100);
  const LevelFile both = LevelFile().Sprite(1, 6, 100, 100, {{"HP", "1"}}).Sprite(2, 0, 300, 100);
  const QPoint raiderAt(110, 110), pigAt(310, 110);

  // A first level, shaken but not ended, shows that the shake moves the window.
  if (!t.Start(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "2"}}))) return false;
  const QRect frame = t.SettledFrame();
  const QPoint home = t.Client();
  if (frame.top() >= t.w.geometry().top()) {
    std::fprintf(stderr, "the window manager drew no title bar\n");
    return false;
  }
  t.Click(Qt::LeftButton, raiderAt);
  t.Frame();
  if (t.Client() != home + QPoint(1, 1)) {
    std::fprintf(stderr, "the shake's first step put the window at %d,%d, not one right and down of %d,%d\n",
                 t.Client().x(), t.Client().y(), home.x(), home.y());
    return false;
  }
  for (int i = 0; i < 8; ++i) t.Frame();
  if (t.Client() != home) {
    std::fprintf(stderr, "the shake left the window at %d,%d, not %d,%d\n", t.Client().x(), t.Client().y(),
                 home.x(), home.y());
    return false;
  }
  t.Click(Qt::LeftButton, raiderAt);
  t.Frame();
  if (!t.Ended()) return false;
  // The frame every later level must keep, taken from the second: on a busy
  // desktop the window manager has been seen to frame the window as first
  // mapped 4 pixels taller (421 against 417) for seconds, and never again.
  if (!t.Start(raider)) return false;
  const QRect steady = t.SettledFrame();
  if (t.Client() != home) {
    std::fprintf(stderr, "the second level's window stands at %d,%d, not %d,%d\n", t.Client().x(), t.Client().y(),
                 home.x(), home.y());
    return false;
  }
  t.Click(Qt::LeftButton, raiderAt);
  t.Frame();
  if (!t.Ended()) return false;

  const struct {
    const char* how;
    const LevelFile* level;
    std::function<void(DesktopWindow&)> end;
  } ways[] = {
      {"a kill", &raider, [&](DesktopWindow& d) { d.Click(Qt::LeftButton, raiderAt); d.Frame(); }},
      {"a save", &pig, [&](DesktopWindow& d) { d.Click(Qt::RightButton, pigAt); d.Frame(); }},
      {"a shake cut short", &both,
       [&](DesktopWindow& d) {
         d.Click(Qt::LeftButton, raiderAt);
         d.Frame();
         d.Frame();
         d.Click(Qt::RightButton, pigAt);
         d.Frame();
       }},
  };
  for (const auto& way : ways) {
    for (int i = 0; i < 20; ++i) {
      if (!t.Start(*way.level)) return false;
      if (t.Client() != home) {
        std::fprintf(stderr, "after %d levels ended on %s the window stands at %d,%d, not %d,%d\n", i, way.how,
                     t.Client().x(), t.Client().y(), home.x(), home.y());
        return false;
      }
      way.end(t);
      if (!t.Ended()) {
        std::fprintf(stderr, "the level did not end on %s\n", way.how);
        return false;
      }
    }
  }
  if (!t.Start(raider)) return false;
  // The window manager tells the frame's extents a moment after the window is
  // mapped again; on a busy machine that moment can come after Start returns.
  for (int i = 0; i < 3000 && t.ServerFrame() != steady; ++i) Settle(10);
  const QRect now = t.ServerFrame();
  if (t.Client() != home || now != steady) {
    std::fprintf(stderr, "after 60 levels the window stands at %d,%d in a frame %d,%d %dx%d, not %d,%d in %d,%d %dx%d\n",
                 t.Client().x(), t.Client().y(), now.x(), now.y(), now.width(), now.height(), home.x(), home.y(),
                 steady.x(), steady.y(), steady.width(), steady.height());
    return false;
  }
  return true;
}

TEST(LevelWindowOnADesktop, StandsWhereItStoodAfterManyLevelEnds) { RunOnDesktop(StandsStill); }

}  // namespace
