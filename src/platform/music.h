#pragma once
// The music routines as the game calls them. The front end's music module
// provides them over the audio engine; a silent default stands in until then.
#include <string>

namespace platform {

class MusicControl {
 public:
  virtual ~MusicControl() = default;
  virtual void PlayMidi(const std::string& file, bool repeat) = 0;
  virtual void ReplayMidi() = 0;
  virtual void CloseMidi() = 0;
};

MusicControl& Music();
// Programs and tests install services through a ServiceScope (platform/seams.h).
void SetMusicControl(MusicControl* music);  // nullptr: silent

}  // namespace platform
