/*
 * Keeps, for dialogs, sound, music, navigation and the clock, one process-wide pointer and one
 * thread-local pointer. An accessor such as Sound() prefers the calling thread's object and falls
 * back to the process's. The setters write only the process pointers, while ThreadServiceScope
 * writes the thread's own. Both scopes note the earlier services in before_ when made and put them
 * back when destroyed, so nested scopes have to end in the reverse order of their making. The
 * process pointers have no lock, so they have to be set while no other thread uses them.
 */
#include "platform/seams.h"

#include <chrono>

#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/sound.h"

namespace platform {
namespace {

class NoDialogs final : public Dialogs {
 public:
  // Answers at once, so code that waits for the user goes on; a yes/no question gets No, which
  // means nothing is confirmed by default.
  MsgResult Message(const std::string&, const std::string&, MsgIcon, MsgButtons b) override {
    return b == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
  }
  std::string Input(const std::string&, const std::string&, const std::string&) override { return {}; }
};

class Silence final : public SoundOutput {
 public:
  void PlayWave(const std::string&, const std::string&) override {}
};

class NoMusic final : public MusicControl {
 public:
  void PlayMidi(const std::string&, bool) override {}
  void ReplayMidi() override {}
  void CloseMidi() override {}
};

class NoNavigation final : public Navigator {
 public:
  void ShowIntro() override {}
  void ShowLoad() override {}
  void ShowLevel() override {}
  void ShowEditor() override {}
  void ShowPlayerOptions() override {}
  void ShowLevelSelect() override {}
};

// The process pointers below start at these objects, and a setter given nullptr returns to them,
// so they are never null and the accessors dereference them without a test.
NoDialogs gNoDialogs;
SteadyClock gSteadyClock;
Silence gSilence;
NoMusic gNoMusic;
NoNavigation gNoNavigation;
Dialogs* gDialogs = &gNoDialogs;
SoundOutput* gSound = &gSilence;
MusicControl* gMusic = &gNoMusic;
Navigator* gNav = &gNoNavigation;
Clock* gClock = &gSteadyClock;

// A worker thread's own services, over the process's.
thread_local Dialogs* tDialogs = nullptr;
thread_local SoundOutput* tSound = nullptr;
thread_local MusicControl* tMusic = nullptr;
thread_local Navigator* tNav = nullptr;
thread_local Clock* tClock = nullptr;

}  // namespace

Dialogs& UserDialogs() { return tDialogs ? *tDialogs : *gDialogs; }
void SetUserDialogs(Dialogs* d) { gDialogs = d ? d : &gNoDialogs; }
SoundOutput& Sound() { return tSound ? *tSound : *gSound; }
void SetSoundOutput(SoundOutput* s) { gSound = s ? s : &gSilence; }
MusicControl& Music() { return tMusic ? *tMusic : *gMusic; }
void SetMusicControl(MusicControl* m) { gMusic = m ? m : &gNoMusic; }
Navigator& Navigation() { return tNav ? *tNav : *gNav; }
void SetNavigator(Navigator* n) { gNav = n ? n : &gNoNavigation; }
Clock& GameClock() { return tClock ? *tClock : *gClock; }
void SetGameClock(Clock* c) { gClock = c ? c : &gSteadyClock; }

ServiceScope::ServiceScope(const Services& in) {
  if (in.dialogs) {
    // The service in force is noted before the setter runs; in the other order the scope would
    // save its own object and restore nothing.
    before_.dialogs = &UserDialogs();
    SetUserDialogs(in.dialogs);
  }
  if (in.sound) {
    before_.sound = &Sound();
    SetSoundOutput(in.sound);
  }
  if (in.music) {
    before_.music = &Music();
    SetMusicControl(in.music);
  }
  if (in.clock) {
    before_.clock = &GameClock();
    SetGameClock(in.clock);
  }
  if (in.text) {
    before_.text = &Text();
    SetTextPainter(in.text);
  }
  // The test asks whether a folder was given, not whether its text is empty. It is kept as a
  // string of its own, where the other services are kept as pointers.
  if (in.programFolder) {
    before_.programFolder = ProgramFolder();
    SetProgramFolder(*in.programFolder);
  }
  if (in.navigation) {
    before_.navigation = &Navigation();
    SetNavigator(in.navigation);
  }
}

// An empty entry in before_ means the constructor did not touch that service, so it is left alone
// here too.
ServiceScope::~ServiceScope() {
  if (before_.navigation) SetNavigator(before_.navigation);
  if (before_.programFolder) SetProgramFolder(*before_.programFolder);
  if (before_.text) SetTextPainter(before_.text);
  if (before_.clock) SetGameClock(before_.clock);
  if (before_.music) SetMusicControl(before_.music);
  if (before_.sound) SetSoundOutput(before_.sound);
  if (before_.dialogs) SetUserDialogs(before_.dialogs);
}

ThreadServiceScope::ThreadServiceScope(const Services& in) {
  // Filled by position, so the order has to follow the fields of Services. Null pointers are saved
  // as well: the destructor writes all of them back untested, and null makes the thread fall
  // through to the process's service again. Both ends of the scope have to run on the same thread.
  before_ = {tDialogs, tSound, tMusic, tClock, ThreadTextPainter(), std::nullopt, tNav};
  if (in.dialogs) tDialogs = in.dialogs;
  if (in.sound) tSound = in.sound;
  if (in.music) tMusic = in.music;
  if (in.clock) tClock = in.clock;
  if (in.text) SetThreadTextPainter(in.text);
  if (in.navigation) tNav = in.navigation;
}

ThreadServiceScope::~ThreadServiceScope() {
  tDialogs = before_.dialogs;
  tSound = before_.sound;
  tMusic = before_.music;
  tClock = before_.clock;
  SetThreadTextPainter(before_.text);
  tNav = before_.navigation;
}

// Counts from the steady clock's own starting point, so only differences between two readings mean
// anything; setting the system's time does not make it jump. Fractions are cut off: 1999
// microseconds give 1.
int64_t SteadyClock::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
