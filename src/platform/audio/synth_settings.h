#pragma once
// The synthesiser's settings as the game's music uses them, in one place so
// that anything measured against the game (the bare window with music) plays
// through exactly the same synthesiser.
#include <fluidsynth.h>

#include "platform/audio/audio_engine.h"

namespace platform::audio {

// The rate the synthesiser renders at: the options' own, kept within
// 22,050 Hz and the mixer's rate.
int SynthesiserRate(const EngineOptions& options);
// New settings for a synthesiser of these options (the caller owns them), or
// nullptr. The library's own log is silenced once, before the first.
fluid_settings_t* NewSynthSettings(const EngineOptions& options);
// A synthesiser of these options with their soundfont loaded, as a load of it
// into one made from NewSynthSettings would leave it, and its settings (the
// caller owns both: the synthesiser is deleted first); nullptr when it cannot
// be had. Not to be called on two threads at once.
fluid_synth_t* NewSynthesiser(const EngineOptions& options, fluid_settings_t** settings);

}  // namespace platform::audio
