#pragma once
// The level loader and the frame steps: a random level file through the real
// loader, then a few frames with random presses, then the same file loaded
// again over the played state (a level that follows itself), and more frames.
// The presses are drawn from the end of the input, the file is the rest.
//
// Checked: nothing crashes or overflows; a load always leaves the state the
// way every load must (hit points 100, holes and splats gone, ring indexes 1,
// frame delay 35 at 29 frames a second) and the caption starts "Varnok: ".
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/fuzz_util.h"

namespace fuzz {

// One input; dir is a scratch folder of the caller's.
void RunLoaderInput(const uint8_t* data, size_t size, const std::string& dir);

}  // namespace fuzz
