#include "harness/media_harness.h"

#include <cmath>
#include <vector>

#include "harness/fuzz_util.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/midi_file.h"
#include "platform/qt/picture_file.h"

namespace fuzz {

void RunMediaInput(const uint8_t* data, size_t size, const std::string& dir) {
  using namespace platform::audio;
  if (size == 0) return;
  const bool wave = (data[0] & 1) != 0;
  const bool picture = !wave && (data[0] & 2) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  if (picture) {
    const std::string path = dir + "/picture.png";
    WriteFile(path, bytes);
    const auto bitmap = platform::ReadPictureFile(path);
    if (bitmap && (bitmap->width <= 0 || bitmap->height <= 0 ||
                   bitmap->pixels.size() != size_t(bitmap->width) * size_t(bitmap->height)))
      Fail("a picture of " + std::to_string(bitmap->width) + " by " + std::to_string(bitmap->height) + " with " +
           std::to_string(bitmap->pixels.size()) + " pixels");
    return;
  }
  std::vector<int16_t> out(static_cast<size_t>(kMixRate / 4) * kMixChannels);

  if (wave) {
    const std::string path = dir + "/effect.wav";
    WriteFile(path, bytes);
    // An engine of effects only, new each time: decoded waves are kept by path.
    EngineOptions options;
    options.OpenDevice = false;
    options.SoundFont.clear();
    AudioEngine effects(options);
    effects.PlayWave("effect", path);
    effects.Render(out.data(), kMixRate / 4);
    return;
  }

  const auto info = ParseMidi(bytes);
  if (info) {
    if (info->Format < 0 || info->Format > 2) Fail("MIDI format " + std::to_string(info->Format));
    if (info->Tracks < 1) Fail("MIDI file without tracks accepted");
    if (info->Division <= 0) Fail("MIDI division " + std::to_string(info->Division));
    if (info->TotalTicks < 0) Fail("MIDI length " + std::to_string(info->TotalTicks));
    if (!std::isfinite(info->Seconds) || info->Seconds < 0) Fail("MIDI seconds " + std::to_string(info->Seconds));
  }
  static AudioEngine music([] {
    EngineOptions options;
    options.OpenDevice = false;
    // A short lead: the music is still rendered ahead and dropped by the
    // stop, without a second of it for every input.
    options.MusicLeadFrames = 4096;
    return options;
  }());
  const std::string path = dir + "/music.mid";
  WriteFile(path, bytes);
  const int32_t opened = music.Open(path);
  // A file the check reads is played unless it asks for more events a second
  // than a piece may have.
  const bool playable = info && !TooCostlyToPlay(*info);
  if (opened != kMusicNoDevice && playable != (opened == kMusicOk))
    Fail(std::string("the check ") + (playable ? "passed" : "refused") + " a file Open gave " + std::to_string(opened));
  if (opened == kMusicOk) {
    music.PlayFromStart(false);
    music.Render(out.data(), kMixRate / 4);
  }
  music.StopAll();
}

}  // namespace fuzz
