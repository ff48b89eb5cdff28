#pragma once
// Runs a check in a child process whose application is on a fresh desktop: an
// X server with a window manager, for tests that need windows placed as a real
// desktop places them. Skips where the two programs are not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "support/child_check.h"
#include "support/desktop_session.h"

inline void RunOnDesktop(const std::function<bool()>& check, int width = 1280, int height = 800) {
  std::unique_ptr<DesktopSession> session;
  // The child process runs this test again from the top: it finds the desktop made.
  if (!std::getenv("VARNOK_TEST_DESKTOP")) {
    if (!DesktopSession::Available()) GTEST_SKIP() << "Xvfb and openbox are needed for this test";
    session = std::make_unique<DesktopSession>();
    ASSERT_TRUE(session->Start(width, height)) << "the X server or the window manager did not start";
    setenv("VARNOK_TEST_DESKTOP", session->Display().c_str(), 1);
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  ExpectPassesInChild(check);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("VARNOK_TEST_DESKTOP");
}
