// The audio module: the engine on the sound card, behind the module contract.
#include <new>

#include "platform/audio/audio_engine.h"
#include "platform/audio/runtime/audio_module.h"

#include <string_view>

static_assert(std::string_view(platform::audio::kAudioModuleEntry) == "varnok_audio_module_create");

namespace {

class EngineOnDevice final : public platform::audio::ModuleAudio {
 public:
  platform::SoundOutput& Sound() override { return engine_; }
  platform::audio::MusicDevice& Music() override { return engine_; }
  void SetNoticeHook(std::function<void()> hook) override { engine_.SetNoticeHook(std::move(hook)); }
  // SDL's dummy driver stands in when no sound card opens.
  bool Audible() const override { return engine_.HasDevice() && engine_.DriverName() != "dummy"; }

 private:
  platform::audio::AudioEngine engine_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) platform::audio::ModuleAudio* varnok_audio_module_create() {
  try {
    return new EngineOnDevice;
  } catch (...) {  // no memory or no thread: the game plays on without sound
    return nullptr;
  }
}
