// libFuzzer entry for the level loader and the frame steps (see loader_harness.h).
#include "harness/loader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunChecked([&] { fuzz::RunLoaderInput(data, size, fuzz::ScratchFolder()); });
}
