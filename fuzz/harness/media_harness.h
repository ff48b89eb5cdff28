#pragma once
// Sound and music files that are truncated or not what their names say: the
// first byte of an input chooses a wave file (odd) or a MIDI file (even), the
// rest is the file. A wave goes through PlayWave and the mixer; a MIDI file
// through the music device's Open and a quarter of a second of playing.
//
// Checked: nothing crashes; the structural check of a MIDI file gives only
// sane facts, and Open refuses exactly what that check refuses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/fuzz_util.h"

namespace fuzz {

// One input; dir is a scratch folder of the caller's.
void RunMediaInput(const uint8_t* data, size_t size, const std::string& dir);

}  // namespace fuzz
