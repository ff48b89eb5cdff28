#pragma once
// The one way the game starts a sound effect. The audio engine installs the
// real output; tests and the replay tool install a recorder.
#include <string>

namespace platform {

// The player's levels, each from 0 (silent) to 1 (as made).
struct MixLevels {
  double Music = 1;
  double Effects = 1;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts the wave file at path without waiting; a new sound replaces the
  // one playing. name is the sound's name as the game asked for it.
  virtual void PlayWave(const std::string& name, const std::string& path) = 0;
  // Sets the music's and the effects' levels; an output without a mixer ignores them.
  virtual void SetMixLevels(const MixLevels& /*levels*/) {}
};

SoundOutput& Sound();
// Programs and tests install services through a ServiceScope (platform/seams.h).
void SetSoundOutput(SoundOutput* output);  // nullptr: silent

}  // namespace platform
