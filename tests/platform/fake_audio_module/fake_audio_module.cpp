// A stand-in audio module for the audio system's tests: it writes down what
// reaches it, and its making can be held back or made to fail.
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/audio/runtime/audio_module.h"

namespace {

// Calls on the module's sound and music sides are added to one string as short entries, which a
// test copies out through a plain C function. The creating function sleeps while the hold is on,
// then gives back null or a new object as the failing flag says. One mutex guards the log and both
// flags, which are globals and so outlast any one object.
std::mutex lock;
std::condition_variable released;
bool held = false;
bool failing = false;
std::string log;

// Takes the mutex itself, and a std::mutex cannot be taken twice by one thread, so no caller may
// already hold it.
void Note(const std::string& what) {
  std::lock_guard<std::mutex> l(lock);
  log += what + ";";
}

class FakeAudio final : public platform::audio::ModuleAudio, platform::SoundOutput, platform::audio::MusicDevice {
 public:
  platform::SoundOutput& Sound() override { return *this; }
  platform::audio::MusicDevice& Music() override { return *this; }
  void SetNoticeHook(std::function<void()> hook) override {
    Note("hook");
    // Run at once, after Note has let go of the mutex, so a hook that leads to further noted calls
    // does not deadlock.
    if (hook) hook();
  }
  void PlayWave(const std::string& name, const std::string&) override { Note("wave " + name); }
  void PlayEffect(const std::string& name, const std::string&, const platform::EffectPlacement& at) override {
    Note("effect " + name + " " + std::to_string(at.Priority));
  }
  void StopEffects() override { Note("stop effects"); }
  int32_t StopAll() override {
    Note("stop");
    return 0;
  }
  int32_t Open(const std::string& path) override {
    Note("open " + path);
    return path.find("missing") == std::string::npos ? 0 : 4321;
  }
  int32_t PlayFromStart(bool) override {
    Note("play");
    return 0;
  }
  // There is always a notice to take, so a caller that loops until false would never end.
  bool TakeNotice(int& flags) override {
    flags = 1;
    return true;
  }
  bool IsOpen() const override { return true; }
  bool IsPlaying() const override { return true; }
  bool MayRepeat() const override { return true; }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) platform::audio::ModuleAudio* varnok_audio_module_create() {
  std::unique_lock<std::mutex> l(lock);
  // The wait gives up the mutex while it sleeps, which lets fake_audio_hold change the flags;
  // failing is read only after the release.
  released.wait(l, [] { return !held; });
  if (failing) return nullptr;
  return new FakeAudio;
}

// The tests' handles.
extern "C" __attribute__((visibility("default"))) void fake_audio_hold(bool hold, bool fail) {
  {
    std::lock_guard<std::mutex> l(lock);
    held = hold;
    failing = fail;
  }
  released.notify_all();
}

extern "C" __attribute__((visibility("default"))) void fake_audio_take_log(char* out, size_t size) {
  // The size counts the closing zero and must be at least 1. With 8, seven characters are copied,
  // and the clear drops the rest.
  std::lock_guard<std::mutex> l(lock);
  std::strncpy(out, log.c_str(), size - 1);
  out[size - 1] = '\0';
  log.clear();
}
