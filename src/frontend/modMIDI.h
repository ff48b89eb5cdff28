#pragma once
// The music module: one piece of MIDI music at a time, named relative to the
// program folder, played on the music device. Music started with repeat is
// restarted by the start-up window's poll each time it has played to its end.
#include <array>
#include <cstdint>
#include <string>

#include "level/level_state.h"
#include "platform/music.h"

namespace platform::audio {
class MusicDevice;
}

// Module state, one for the whole program, kept from call to call.
extern int32_t MciResult;                   // result of the last device operation; 0 = success
extern VBool RepeatMusic;                   // the repeat argument of the last PlayMidi
extern std::array<char, 128> MciErrorText;  // text of the last failure, up to its NUL
extern VBool MciErrorTextOk;                // true when that text could be had

// Stops whatever is open, opens <program folder>/<file> and plays it from its
// beginning; with repeat, its end is noticed and the poll restarts it. A file
// that cannot be opened leaves the level silent without a message.
void PlayMidi(const std::string& file, bool repeat);
// Plays the open piece again from its beginning, asking for the next notice.
void ReplayMidi();
// Stops and closes all music.
void CloseMidi();

// The start-up window's music poll, every 25 ms for the program's whole run:
// takes at most one waiting notice and, when it tells of a normal end, calls
// ReplayMidi. Other notices are dropped.
void PollMusicNotice();

// The device the module plays on; nullptr (the start): none, so every open
// fails with "No sound device is available.".
void SetMusicDevice(platform::audio::MusicDevice* device);

// What the module sees of the device.
enum class MidiState { NoDevice, Open, Playing };
MidiState CurrentMidiState();

// The module as the game's music seam (platform::Music()).
platform::MusicControl& MidiMusic();

// For the program's main: while it lives, the module plays on device and is
// the game's music; at its end the music is closed and both are undone.
class MidiMusicScope {
 public:
  explicit MidiMusicScope(platform::audio::MusicDevice& device);
  ~MidiMusicScope();
  MidiMusicScope(const MidiMusicScope&) = delete;
  MidiMusicScope& operator=(const MidiMusicScope&) = delete;
};
