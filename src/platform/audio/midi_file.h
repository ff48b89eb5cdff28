#pragma once
// A structural check of a Standard MIDI File before the synthesiser sees it,
// and its length: the music player refuses what does not parse here.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::audio {

// Largest music file we read; real pieces are a few kilobytes.
inline constexpr long long kMaxMidiFileBytes = 4LL * 1024 * 1024;

struct MidiInfo {
  int Format = 0;       // 0, 1 or 2
  int Tracks = 0;       // track chunks found
  int Division = 0;     // ticks per quarter note (metrical files only)
  int64_t TotalTicks = 0;  // the longest track, end-of-track included
  double Seconds = 0;   // TotalTicks through the file's tempo map
  int64_t Events = 0;   // the events of every track: channel, system exclusive and meta
};

// What one piece may cost, however often it is repeated: no more events for
// each second it lasts than this (real pieces need a few hundred), and no
// piece shorter than one poll of the music, which a repeat would start again
// at once. A file that crams a flood of notes into an instant is refused.
inline constexpr int64_t kMaxMidiEventsPerSecond = 4000;
inline constexpr double kShortestMidiSeconds = 0.025;
bool TooCostlyToPlay(const MidiInfo& info);

// The file's facts, or nullopt when it is not a well-formed metrical SMF:
// header "MThd" of at least 6 bytes (format 0 to 2, tracks declared, ticks
// per quarter note), at least one "MTrk" chunk inside the file, and every
// event complete (running status, sysex, meta; tempos not zero). A track ends
// at its end-of-track event, what follows in its chunk being padding, or,
// when it has none, with its data. Chunks of other types are skipped.
std::optional<MidiInfo> ParseMidi(std::string_view bytes);

}  // namespace platform::audio
