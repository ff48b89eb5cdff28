// libFuzzer entry for the replay tool's script parser (see replay_script_harness.h).
#include "harness/replay_script_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunChecked([&] { fuzz::RunReplayScriptInput(data, size, fuzz::ScratchFolder()); });
}
