// The level window moved to a screen of another density keeps whole scene
// pixels: its client size follows the new screen's scale.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cstdlib>

#include "platform/clock.h"
#include "play/ui/frmLVL.h"
#include "play/ui/pixel_scale.h"
#include "support/play_harness.h"
#include "support/child_check.h"

namespace {

// Runs in the child process; says on standard error what did not hold.
bool FollowsTheScreen() {
  bool ok = true;
  auto check = [&ok](bool holds, const char* what) {
    if (!holds) std::fprintf(stderr, "did not hold: %s\n", what);
    ok = ok && holds;
  };
  const QList<QScreen*> screens = QGuiApplication::screens();
  check(screens.size() == 2, "two screens");
  if (!ok) return false;
  FakeNavigator nav;
  const Catalogue pictures = MakeTestCatalogue();
  platform::ManualClock clock(1000);
  frmLVL w(pictures, clock, nav);
  w.SetClientSize(494, 396);
  w.show();
  QCoreApplication::processEvents();
  const QSize onPlain = w.size();
  check(onPlain == play_ui::ClientSizeFor(QSize(494, 396), 1.0), "the plain screen's size");
  // The offscreen platform puts a window on the screen its place is on.
  w.move(1400, 100);
  QCoreApplication::processEvents();
  check(w.windowHandle()->screen()->name() == "dense", "on the dense screen");
  check(w.devicePixelRatioF() == 1.5, "the dense screen's ratio");
  check(w.size() == play_ui::ClientSizeFor(QSize(494, 396), 1.5), "the dense screen's size");
  w.move(100, 100);
  QCoreApplication::processEvents();
  check(w.windowHandle()->screen()->name() == "plain", "back on the plain screen");
  check(w.size() == onPlain, "the plain screen's size again");
  return ok;
}

TEST(frmLVL, MovedToADenserScreenKeepsWholeScenePixels) {
  // The child process starts its application on two screens of the offscreen platform.
  const std::string platformArg = std::string("offscreen:configfile=") + VARNOK_TEST_FIXTURES + "/play/two-screens.json";
  const char* old = std::getenv("QT_QPA_PLATFORM");
  const std::string keep = old ? old : "";
  setenv("QT_QPA_PLATFORM", platformArg.c_str(), 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "1", 1);
  ExpectPassesInChild(FollowsTheScreen);
  if (old) setenv("QT_QPA_PLATFORM", keep.c_str(), 1);
  else unsetenv("QT_QPA_PLATFORM");
  unsetenv("QT_ENABLE_HIGHDPI_SCALING");
}

}  // namespace
