// libFuzzer entry for the profile reader and writer (see profile_harness.h).
#include "harness/profile_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunChecked([&] { fuzz::RunProfileInput(data, size, fuzz::ScratchFolder()); });
}
