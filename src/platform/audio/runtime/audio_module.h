#pragma once
// The contract between the program and its audio module: the sound card, the
// synthesiser and the libraries behind them live in a module of their own,
// loaded while the program starts, so that its first window does not wait for
// them. The module hands back one object; everything crosses as virtual calls.
#include <functional>

#include "platform/audio/music_device.h"
#include "platform/sound.h"

namespace platform::audio {

// The module's file, in the program folder, and the one name it exports.
inline constexpr const char* kAudioModuleFile = "libvarnok-audio.so";
inline constexpr const char* kAudioModuleEntry = "varnok_audio_module_create";

class ModuleAudio {
 public:
  virtual ~ModuleAudio() = default;
  virtual SoundOutput& Sound() = 0;
  virtual MusicDevice& Music() = 0;
  // As AudioEngine::SetNoticeHook.
  virtual void SetNoticeHook(std::function<void()> hook) = 0;
  // Whether what plays is heard: false when no sound device opened and a
  // stand-in plays instead.
  virtual bool Audible() const { return true; }
};

// The entry: a new audio on the sound card (its dummy driver when there is
// none), or nullptr when none can be made.
using ModuleAudioCreate = ModuleAudio* (*)();

}  // namespace platform::audio
