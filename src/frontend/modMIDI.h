#pragma once
// The music module: one piece of MIDI music at a time, named relative to the
// program folder, played on the music device. Music started with repeat is
// restarted by the music poll each time it has played to its end.
#include <array>
#include <cstdint>
#include <string>

#include "level/level_state.h"
#include "platform/music.h"

namespace platform::audio {
class MusicDevice;
}

// What the module sees of the device.
enum class MidiState { NoDevice, Open, Playing };

// The module's state and routines in one object. The game reaches it through
// its music seam (platform::Music()); the routines below are thin wrappers.
class MidiModule final : public platform::MusicControl {
 public:
  // device nullptr: none, so every open fails with "No sound device is available.".
  explicit MidiModule(platform::audio::MusicDevice* device = nullptr) : device_(device) {}
  // The music it played ends with it. (The program installs it as the game's
  // music through its services scope, platform/seams.h, for its whole run.)
  ~MidiModule() override;
  MidiModule(const MidiModule&) = delete;
  MidiModule& operator=(const MidiModule&) = delete;

  // Kept from call to call.
  int32_t MciResult = 0;                     // result of the last device operation; 0 = success
  VBool RepeatMusic = kFalse;                // the repeat argument of the last PlayMidi
  std::array<char, 128> MciErrorText{};      // text of the last failure, up to its NUL
  VBool MciErrorTextOk = kFalse;             // true when that text could be had

  // Stops whatever is open, opens <program folder>/<file> and plays it from
  // its beginning; with repeat, its end is noticed and the poll restarts it
  // (a piece shorter than a second is heard once).
  // A file that cannot be opened leaves the level silent without a message.
  void PlayMidi(const std::string& file, bool repeat) override;
  // Plays the open piece again from its beginning, asking for the next notice.
  void ReplayMidi() override;
  // Stops and closes all music.
  void CloseMidi() override;
  // Takes at most one waiting notice and, when it tells of a normal end,
  // calls ReplayMidi. Other notices are dropped.
  void PollNotice();

  MidiState State() const;
  void SetDevice(platform::audio::MusicDevice* device) { device_ = device; }

 private:
  int32_t StopAllCommand();
  int32_t OpenCommand(const std::string& file);
  int32_t PlayFromZeroCommand(bool notify);
  void FetchErrorText();
  void FailureReport();

  platform::audio::MusicDevice* device_;
};

// The routines under their own names, on the game's music (platform::Music()).
void PlayMidi(const std::string& file, bool repeat);
void ReplayMidi();
void CloseMidi();

// The music poll: polls the module when it is the game's music. The program
// runs it on its event loop each time the device posts a notice; a window
// given it as its poll runs it every 25 ms.
void PollMusicNotice();
