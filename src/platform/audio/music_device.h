#pragma once
// The music device as the music module drives it: a handful of named
// operations (stop all, open, play from the beginning with or without a
// completion notice), result codes with texts of their own, and the notices.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

// Pieces shorter than this are heard once even when asked to repeat.
inline constexpr double kShortestRepeatedSeconds = 1.0;

// Result codes: 0 is success.
enum MusicResult : int32_t {
  kMusicOk = 0,
  kMusicNoDevice = 3001,     // no output or no instruments
  kMusicFileNotFound = 3002,  // missing, not a regular file, unreadable, or a refused name
  kMusicNotMidi = 3003,      // no "MThd" header or a damaged file
  kMusicFileTooBig = 3004,
  kMusicNotOpen = 3005,      // play without an open piece
  kMusicCannotStart = 3006,  // the sequencer refused the piece
  kMusicTooCostly = 3007,    // more events a second than a piece may have
};

// Flags of a completion notice; exactly one is set in each.
enum MusicNotice : int {
  kNoticeSuccessful = 1,  // the piece played to its end
  kNoticeSuperseded = 2,  // a new play of the open piece replaced it
  kNoticeAborted = 4,     // stopped (stop all, another piece opened)
  kNoticeFailure = 8,     // the piece could not be played
};

// Copies the text of code, NUL-terminated and cut to fit, into buffer. False
// (buffer untouched) for a code without a text or a buffer of no length.
bool MusicErrorText(int32_t code, char* buffer, size_t length);

class MusicDevice {
 public:
  virtual ~MusicDevice() = default;
  // Stops and closes whatever is open; a pending notice reports "aborted".
  virtual int32_t StopAll() = 0;
  // Opens the file at path; whatever was open is closed first, as by StopAll.
  virtual int32_t Open(const std::string& path) = 0;
  // Plays the open piece from its beginning; with notify, its end (or its
  // interruption) is reported by one notice.
  virtual int32_t PlayFromStart(bool notify) = 0;
  // Takes the oldest waiting notice; false when there is none. Stopping drops
  // the success notices still waiting: they speak of music that is gone.
  virtual bool TakeNotice(int& flags) = 0;
  // A piece is open (playing or not) / a play runs (not ended, failed or stopped).
  virtual bool IsOpen() const = 0;
  virtual bool IsPlaying() const = 0;
  // The open piece may be started again at its end: false for one shorter
  // than kShortestRepeatedSeconds, which a repeat would restart many times a
  // second. Such a piece plays once; its end is told as any other's.
  virtual bool MayRepeat() const = 0;
};

}  // namespace platform::audio
