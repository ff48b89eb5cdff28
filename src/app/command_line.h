#pragma once
// What the program answers before it opens a window: --help, --version, and
// a start without a display to open windows on.
#include <cstdio>
#include <optional>

// --help or --version anywhere on the command line: the answer on out and the
// exit status; an option neither the program nor the window system knows:
// the usage on err and 2. Nothing for any other command line (the window
// system's own options and a level file are left to the program).
std::optional<int> AnswerInformationOptions(int argc, char** argv, std::FILE* out, std::FILE* err = stderr);

// The line the program says when it has no display to open its windows on.
inline constexpr const char* kNoDisplay = "no display: run it from a desktop session, or set DISPLAY";

// False when the window system Qt would use has nothing to connect to: the
// X11 platform without DISPLAY, Wayland without WAYLAND_DISPLAY, or, with no
// platform named in QT_QPA_PLATFORM, neither of them.
bool DisplayNamed();

// While it lives (around the application object's making), a window system
// that cannot be opened ends the program with kNoDisplay on standard error
// and exit status 1, not with Qt's abort. Qt's other messages of that time
// are passed on afterwards, in order.
class DisplayGuard {
 public:
  DisplayGuard();
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};
