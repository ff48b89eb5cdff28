/*
 * Forwards profile reads, profile writes and wave playback to the platform layer, adding two small
 * conversions: a write's success becomes 1 or 0, and a sound's name becomes a program-folder path.
 */
#include "level/modZozodLVL.h"

#include "platform/files.h"
#include "platform/profile.h"
#include "platform/sound.h"

std::string ReadINI(const std::string& Section, const std::string& Key, const std::string& FileName) {
  return platform::ProfileRead(Section, Key, FileName);
}

int16_t WriteINI(const std::string& Section, const std::string& Key, const std::string& Value,
                 const std::string& FileName) {
  return platform::ProfileWrite(Section, Key, Value, FileName) ? 1 : 0;
}

void PlayWav(const std::string& SoundName) {
  platform::Sound().PlayWave(SoundName, platform::ProgramPath(SoundName + ".wav"));
}
