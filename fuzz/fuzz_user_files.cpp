// libFuzzer entry for the player's own files (see user_files_harness.h).
#include "harness/user_files_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunChecked([&] { fuzz::RunUserFileInput(data, size, fuzz::ScratchFolder()); });
}
