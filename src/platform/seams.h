#pragma once
// The process-wide services in one place: what blocks on the user, sound,
// music, the game clock, text output, the program folder that file lookup
// works from, and the navigator between windows.
//
// A ServiceScope installs the services it is given for as long as it lives
// and then puts back exactly what was installed before, also when its owner
// leaves early. Scopes nest: an inner one replaces only what it names.
//   platform::QtDialogs dialogs;
//   platform::ServiceScope services({.dialogs = &dialogs, .text = &text});
#include <optional>
#include <string>

namespace platform {

class Dialogs;
class SoundOutput;
class MusicControl;
class Clock;
class TextPainter;
class Navigator;

// Each service left empty is left as it is.
struct Services {
  Dialogs* dialogs = nullptr;
  SoundOutput* sound = nullptr;
  MusicControl* music = nullptr;
  Clock* clock = nullptr;
  TextPainter* text = nullptr;
  std::optional<std::string> programFolder = std::nullopt;
  Navigator* navigation = nullptr;
};

class ServiceScope {
 public:
  explicit ServiceScope(const Services& install);
  ~ServiceScope();
  ServiceScope(const ServiceScope&) = delete;
  ServiceScope& operator=(const ServiceScope&) = delete;

 private:
  Services before_;  // what this scope replaced, and only that
};

// Services for the calling thread alone, over the process's, for as long as
// it lives: a level played headless on a worker thread shows, sounds and
// plays nothing of the program's. What it leaves empty falls through to the
// process's services; the program folder cannot be set for one thread.
class ThreadServiceScope {
 public:
  explicit ThreadServiceScope(const Services& install);
  ~ThreadServiceScope();
  ThreadServiceScope(const ThreadServiceScope&) = delete;
  ThreadServiceScope& operator=(const ThreadServiceScope&) = delete;

 private:
  Services before_;  // this thread's own services before, empty where it had none
};

}  // namespace platform
