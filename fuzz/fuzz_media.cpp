// libFuzzer entry for wave and MIDI files (see media_harness.h).
#include "harness/media_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunChecked([&] { fuzz::RunMediaInput(data, size, fuzz::ScratchFolder()); });
}
