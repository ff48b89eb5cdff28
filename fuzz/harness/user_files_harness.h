#pragma once
// The player's own files (display.ini, progress.ini, settings.ini): random
// bytes in one of them, or something there that is no file of the player's
// (a folder, a pipe, a link out of the folder, a file too large); then the
// game's readers and a random run of writes, each saved through UserFile.
// The operations are drawn from the end of the input, the file is what is
// left at its front.
//
// Checked after every step:
//  - the game's readers (the zoom's value, the campaign's furthest level and
//    personal bests, the player settings) take whatever is there, at once;
//  - a save into a regular file of the folder succeeds and leaves no stray
//    file behind; it changes nothing but its values: every name read before
//    reads the same after it, and what was written reads back;
//  - saving the same values again leaves the file byte for byte as it was;
//  - what is no regular file of the player's is neither read nor written
//    (its bytes, or the file a link leads to, stay as they were), and its
//    failure is said, once for each text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/fuzz_util.h"

namespace fuzz {

// One input; dir is a scratch folder of the caller's.
void RunUserFileInput(const uint8_t* data, size_t size, const std::string& dir);

}  // namespace fuzz
