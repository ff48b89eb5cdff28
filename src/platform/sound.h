#pragma once
// The one way the game starts a sound effect. The audio engine installs the
// real output; tests and the replay tool install a recorder.
#include <string>

namespace platform {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts the wave file at path without waiting; a new sound replaces the
  // one playing. name is the sound's name as the game asked for it.
  virtual void PlayWave(const std::string& name, const std::string& path) = 0;
};

SoundOutput& Sound();
// Programs and tests install services through a ServiceScope (platform/seams.h).
void SetSoundOutput(SoundOutput* output);  // nullptr: silent

}  // namespace platform
