#pragma once
// Sound, music and picture files that are truncated or not what their names
// say: the first byte of an input chooses a wave file (odd), a picture file
// (even, with bit 1 set) or a MIDI file (the other even ones), the rest is the
// file. A wave goes through PlayWave and the mixer; a MIDI file through the
// music device's Open and a quarter of a second of playing; a picture through
// the picture reader.
//
// Checked: nothing crashes; the structural check of a MIDI file gives only
// sane facts, and Open refuses exactly what that check refuses; a picture read
// has a size and exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/fuzz_util.h"

namespace fuzz {

// One input; dir is a scratch folder of the caller's.
void RunMediaInput(const uint8_t* data, size_t size, const std::string& dir);

}  // namespace fuzz
