#include <chrono>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/sound.h"

namespace platform {
namespace {

class NoDialogs final : public Dialogs {
 public:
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
};

NoDialogs gNoDialogs;
Silence gSilence;
NoMusic gNoMusic;
NoNavigation gNoNavigation;
Dialogs* gDialogs = &gNoDialogs;
SoundOutput* gSound = &gSilence;
MusicControl* gMusic = &gNoMusic;
Navigator* gNav = &gNoNavigation;

}  // namespace

Dialogs& UserDialogs() { return *gDialogs; }
void SetUserDialogs(Dialogs* d) { gDialogs = d ? d : &gNoDialogs; }
SoundOutput& Sound() { return *gSound; }
void SetSoundOutput(SoundOutput* s) { gSound = s ? s : &gSilence; }
MusicControl& Music() { return *gMusic; }
void SetMusicControl(MusicControl* m) { gMusic = m ? m : &gNoMusic; }
Navigator& Navigation() { return *gNav; }
void SetNavigator(Navigator* n) { gNav = n ? n : &gNoNavigation; }

int64_t SteadyClock::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
