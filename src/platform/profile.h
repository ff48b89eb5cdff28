#pragma once
// A profile (INI) file reader and writer that behaves as the level files
// expect: values are read one at a time from the file on disk, and a write
// edits the file in place, changing nothing but the one value.
#include <string>

namespace platform {

// Longest value a read returns (the reader's buffer holds 255 with its terminator).
inline constexpr size_t kProfileValueMax = 254;

// The value of key in section, or the empty text when the file, the section
// or the key is missing. Sections and keys match without regard to case.
std::string ProfileRead(const std::string& section, const std::string& key, const std::string& path);

// Sets key in section to value, creating the file, the section or the key as
// needed. Returns false when the file could not be written.
bool ProfileWrite(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path);

}  // namespace platform

namespace platform {
// True when the file holds a section of that name (matched without case).
bool ProfileHasSection(const std::string& section, const std::string& path);
}  // namespace platform
