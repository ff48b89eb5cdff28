#include "platform/audio/synth_settings.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>

namespace platform::audio {

int SynthesiserRate(const EngineOptions& options) {
  return std::clamp(options.SynthRate > 0 ? options.SynthRate : kMixRate, 22050, kMixRate);
}

fluid_settings_t* NewSynthSettings(const EngineOptions& options) {
  static std::once_flag silenced;
  std::call_once(silenced, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
    // The synthesiser's own sound drivers are never used (we mix into our
    // device ourselves), yet each settings object would have them look for
    // devices; the sound library's then asks the device layer about cards
    // while another thread of ours is opening one.
    const char* none[] = {nullptr};
    fluid_audio_driver_register(none);
  });
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", SynthesiserRate(options));
  fluid_settings_setnum(settings, "synth.gain", options.Gain);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  // Our pieces need under 100 voices; a cap keeps a heavy foreign file from
  // taking the processor.
  fluid_settings_setint(settings, "synth.polyphony", options.Polyphony);
  fluid_settings_setint(settings, "synth.reverb.active", options.Reverb ? 1 : 0);
  fluid_settings_setint(settings, "synth.chorus.active", options.Chorus ? 1 : 0);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // Every sample read at the load (the library's default, said here): the
  // soundfont handed from its reader to the player (NewSynthesiser) would
  // otherwise read samples later through the reader's loader, gone by then.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
  // The sequencer's clock is the count of rendered samples, never the wall.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  // We reset the channels ourselves when a play starts; the player's own
  // reset at the end would cut the last notes' release.
  fluid_settings_setint(settings, "player.reset-synth", 0);
  return settings;
}

SingleThreadedLoad::SingleThreadedLoad() {
  set_ = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  auto get = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
  if (set_ && get) {
    old_ = get();
    set_(1);
  } else {
    set_ = nullptr;
  }
}

SingleThreadedLoad::~SingleThreadedLoad() {
  if (set_) set_(old_);
}

}  // namespace platform::audio
