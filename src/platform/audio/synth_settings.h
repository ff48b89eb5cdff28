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

// The synthesiser reads a soundfont's samples with OpenMP worker threads,
// which then wait for work that never comes (spinning, under
// OMP_WAIT_POLICY=active). One thread reads the 6 MB soundfont faster than a
// team is started, and leaves no workers behind. While one of these lives,
// loads on its thread take one thread. The runtime is looked up, not linked:
// a synthesiser built without OpenMP has none.
class SingleThreadedLoad {
 public:
  SingleThreadedLoad();
  ~SingleThreadedLoad();
  SingleThreadedLoad(const SingleThreadedLoad&) = delete;
  SingleThreadedLoad& operator=(const SingleThreadedLoad&) = delete;

 private:
  void (*set_)(int) = nullptr;
  int old_ = 1;
};

}  // namespace platform::audio
