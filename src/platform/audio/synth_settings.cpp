#include "platform/audio/synth_settings.h"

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
  // The sequencer's clock is the count of rendered samples, never the wall.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  // We reset the channels ourselves when a play starts; the player's own
  // reset at the end would cut the last notes' release.
  fluid_settings_setint(settings, "player.reset-synth", 0);
  return settings;
}

}  // namespace platform::audio
