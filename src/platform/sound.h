#pragma once
// The one way the game starts a sound effect. The audio engine installs the
// real output; tests and the replay tool install a recorder.
#include <string>

namespace platform {

// The player's levels, each from 0 (silent) to 1 (as made).
struct MixLevels {
  double Music = 1;
  double Effects = 1;
  bool Ducking = true;  // the music gives way under dense effects
};

// How an effect joins the others when several play at once.
struct EffectPlacement {
  double Pan = 0;      // -1 left, 0 both sides alike, +1 right
  int Priority = 0;    // a voice gives way only to one of this priority or more
  int DelayMs = 0;     // heard this long after it is asked for
  bool operator==(const EffectPlacement&) const = default;
};

// The priorities the game gives its effects.
enum EffectPriority : int { kShotPriority = 0, kCryPriority = 1, kAttackPriority = 2, kStingerPriority = 3 };

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts the wave file at path without waiting; a new sound replaces the
  // one playing. name is the sound's name as the game asked for it.
  virtual void PlayWave(const std::string& name, const std::string& path) = 0;
  // Starts it beside the effects still playing, as placed; an output of one
  // voice plays it as PlayWave does.
  virtual void PlayEffect(const std::string& name, const std::string& path, const EffectPlacement& /*at*/) {
    PlayWave(name, path);
  }
  // Sets the music's and the effects' levels; an output without a mixer ignores them.
  virtual void SetMixLevels(const MixLevels& /*levels*/) {}
  // Stops every effect playing or waiting to, each fading out as a replaced
  // one does; an output that cannot stop a sound plays on.
  virtual void StopEffects() {}
};

SoundOutput& Sound();
// Programs and tests install services through a ServiceScope (platform/seams.h).
void SetSoundOutput(SoundOutput* output);  // nullptr: silent

}  // namespace platform
