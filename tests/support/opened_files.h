#pragma once
// A music device that records which files it was asked to open, and opens
// only those that are there, so a test sees where the music was looked for.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/music_device.h"
#include "platform/files.h"

struct OpenedFiles : platform::audio::MusicDevice {
  std::vector<std::string> Opened;
  int32_t StopAll() override { return platform::audio::kMusicOk; }
  int32_t Open(const std::string& path) override {
    Opened.push_back(path);
    return platform::IsRegularFile(path) ? platform::audio::kMusicOk : platform::audio::kMusicFileNotFound;
  }
  int32_t PlayFromStart(bool) override { return platform::audio::kMusicOk; }
  bool TakeNotice(int&) override { return false; }
  bool IsOpen() const override { return false; }
  bool IsPlaying() const override { return false; }
  bool MayRepeat() const override { return true; }
};
