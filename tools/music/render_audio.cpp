// Renders a sound effect or a piece of music through the game's audio engine
// (no sound card) into a 16-bit stereo wave file:
//
//   varnok-render-audio [--seconds S] [--repeat] [--soundfont PATH] [--no-reverb]
//                       [--no-chorus] [--polyphony N] [--interpolation 1|4|7] [--synth-rate HZ]
//                       OUT.wav IN.wav|IN.mid
//
// A wave plays to its end. A piece plays for S seconds (20 by default); with
// --repeat it is restarted at each end as the start-up window's poll does, and
// every end is reported with the time it was noticed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"

using namespace platform::audio;

namespace {

void PutLe(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

bool WriteWave(const std::string& path, const std::vector<int16_t>& s) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const uint32_t bytes = uint32_t(s.size() * 2);
  f.write("RIFF", 4);
  PutLe(f, 36 + bytes, 4);
  f.write("WAVEfmt ", 8);
  PutLe(f, 16, 4);
  PutLe(f, 1, 2);
  PutLe(f, kMixChannels, 2);
  PutLe(f, kMixRate, 4);
  PutLe(f, kMixRate * kMixChannels * 2, 4);
  PutLe(f, kMixChannels * 2, 2);
  PutLe(f, 16, 2);
  f.write("data", 4);
  PutLe(f, bytes, 4);
  // The samples in one write: a put per byte took a fifth of a quiet piece's render.
  std::vector<char> data(static_cast<size_t>(bytes));
  for (size_t i = 0; i < s.size(); ++i) {
    data[2 * i] = char(uint16_t(s[i]) & 0xFF);
    data[2 * i + 1] = char(uint16_t(s[i]) >> 8);
  }
  f.write(data.data(), std::streamsize(data.size()));
  return bool(f);
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 20;
  bool repeat = false;
  EngineOptions options;
  options.OpenDevice = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (a == "--repeat") repeat = true;
    else if (a == "--soundfont" && i + 1 < argc) options.SoundFont = argv[++i];
    else if (a == "--no-reverb") options.Reverb = false;
    else if (a == "--no-chorus") options.Chorus = false;
    else if (a == "--polyphony" && i + 1 < argc) options.Polyphony = std::atoi(argv[++i]);
    else if (a == "--interpolation" && i + 1 < argc) options.Interpolation = std::atoi(argv[++i]);
    else if (a == "--synth-rate" && i + 1 < argc) options.SynthRate = std::atoi(argv[++i]);
    else files.push_back(a);
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "usage: %s [--seconds S] [--repeat] OUT.wav IN.wav|IN.mid\n", argv[0]);
    return 2;
  }
  options.PitchSpread = 0;
  options.GainSpreadDb = 0;
  AudioEngine engine(options);
  const std::string& in = files[1];
  const int poll = kMixRate / 40;  // the start-up window's 25 ms
  std::vector<int16_t> out, block(size_t(poll) * kMixChannels);
  if (EndsWith(in, ".wav") || EndsWith(in, ".WAV")) {
    engine.PlayWave(in, in);
    if (!engine.EffectIsPlaying()) {
      std::fprintf(stderr, "%s: cannot be played\n", in.c_str());
      return 1;
    }
    while (engine.EffectIsPlaying()) {
      engine.Render(block.data(), poll);
      out.insert(out.end(), block.begin(), block.end());
    }
  } else {
    if (const int32_t rc = engine.Open(in)) {
      char text[128] = "";
      MusicErrorText(rc, text, sizeof text);
      std::fprintf(stderr, "%s: %s\n", in.c_str(), text);
      return 1;
    }
    engine.PlayFromStart(true);
    const int64_t total = int64_t(seconds * kMixRate);
    while (engine.FramesRendered() < total) {
      engine.Render(block.data(), poll);
      out.insert(out.end(), block.begin(), block.end());
      int flags;
      while (engine.TakeNotice(flags)) {
        std::printf("notice %d at %.3f s\n", flags, double(engine.FramesRendered()) / kMixRate);
        if (flags == kNoticeSuccessful && repeat) engine.PlayFromStart(true);
      }
    }
  }
  if (!WriteWave(files[0], out)) {
    std::fprintf(stderr, "%s: cannot be written\n", files[0].c_str());
    return 1;
  }
  return 0;
}
