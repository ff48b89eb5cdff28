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

}  // namespace platform::audio
