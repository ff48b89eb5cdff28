#pragma once
// The replay tool's input scripts: random text through ParseScript, and the
// presses it accepts played into a level the way the tool plays them.
//
// Checked: a refused script names a line that exists and quotes it as written
// (without its line break); an accepted one holds only presses the format
// allows (buttons 1, 2 or 4, frames from 0, finite positions, lines in order),
// and playing them neither crashes nor overflows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/fuzz_util.h"

namespace fuzz {

// One input; dir is a scratch folder of the caller's.
void RunReplayScriptInput(const uint8_t* data, size_t size, const std::string& dir);

}  // namespace fuzz
