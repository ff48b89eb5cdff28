#pragma once
// The profile and sound helpers every part of the program uses.
#include <cstdint>
#include <string>

// The value of Key in Section of the profile file FileName (a full path), at
// most 254 characters; the empty text when anything is missing.
std::string ReadINI(const std::string& Section, const std::string& Key, const std::string& FileName);

// Writes one value, replacing the file once; nonzero on success, 0 when the
// write failed or the section or key cannot be written (platform::ProfileNameWritable).
int16_t WriteINI(const std::string& Section, const std::string& Key, const std::string& Value,
                 const std::string& FileName);

// Starts the wave file SoundName + ".wav" in the program folder without waiting.
void PlayWav(const std::string& SoundName);
