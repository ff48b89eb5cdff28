#pragma once
// A virtual X display with a window manager that draws title bars, for the
// tests that need windows placed as a real desktop places them. Both programs
// are started by the test and ended with it.
#include <string>
#include <sys/types.h>

class DesktopSession {
 public:
  // Whether the X server and the window manager are installed.
  static bool Available();

  DesktopSession() = default;
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Starts a width x height screen and the window manager on it; the
  // display's name ends up in DISPLAY. False when either did not come up.
  bool Start(int width = 1280, int height = 800);
  const std::string& Display() const { return display_; }

 private:
  pid_t server_ = -1;
  pid_t manager_ = -1;
  std::string display_;
  std::string home_;
};
