#pragma once
// Build-time settings of the program.
namespace platform {
// The maker's web address, shown in the version line and the closing message.
const char* WebAddress();
}  // namespace platform
