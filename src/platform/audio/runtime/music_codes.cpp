/*
 * Turns a music error code into an English sentence in the caller's buffer, cut to fit.
 */
#include <algorithm>
#include <cstring>

#include "platform/audio/music_device.h"

namespace platform::audio {

bool MusicErrorText(int32_t code, char* buffer, size_t length) {
  const char* text = nullptr;
  switch (code) {
    case kMusicNoDevice: text = "No sound device is available."; break;
    case kMusicFileNotFound: text = "The music file cannot be found or cannot be read."; break;
    case kMusicNotMidi: text = "The file is not a MIDI file."; break;
    case kMusicFileTooBig: text = "The file is too large to be a MIDI file."; break;
    case kMusicNotOpen: text = "No music is open."; break;
    case kMusicCannotStart: text = "The music could not be started."; break;
    case kMusicTooCostly: text = "The music has more notes a second than can be played."; break;
    // An unknown code leaves the buffer untouched.
    default: return false;
  }
  // Zero must stop here: length - 1 below would wrap round to a huge size.
  if (!buffer || length == 0) return false;
  // One byte stays for the terminator: length 8 cuts "No music is open." to "No musi", still
  // returning true.
  const size_t n = std::min(std::strlen(text), length - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return true;
}

}  // namespace platform::audio
