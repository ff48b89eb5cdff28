#pragma once
// Small wave and MIDI files made by the tests themselves, and helpers to
// render the engine without a device.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"

namespace audiotest {

inline void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
inline void PutBe(std::string& s, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
inline void PutVlq(std::string& s, uint32_t v) {
  char buf[5];
  int n = 0;
  buf[n++] = char(v & 0x7F);
  while (v >>= 7) buf[n++] = char(0x80 | (v & 0x7F));
  while (n) s.push_back(buf[--n]);
}

// A PCM wave file: samples are interleaved, 8-bit ones given as 0..255.
inline std::string WaveBytes(int rate, int channels, int bits, const std::vector<int>& samples) {
  std::string data;
  for (int v : samples) PutLe(data, uint32_t(v), bits / 8);
  std::string f = "RIFF";
  PutLe(f, uint32_t(36 + data.size()), 4);
  f += "WAVEfmt ";
  PutLe(f, 16, 4);
  PutLe(f, 1, 2);
  PutLe(f, uint32_t(channels), 2);
  PutLe(f, uint32_t(rate), 4);
  PutLe(f, uint32_t(rate * channels * bits / 8), 4);
  PutLe(f, uint32_t(channels * bits / 8), 2);
  PutLe(f, uint32_t(bits), 2);
  f += "data";
  PutLe(f, uint32_t(data.size()), 4);
  return f + data;
}

// Mono 16-bit at the mixer's rate holding one value throughout.
inline std::string ConstantWave(int value, int frames) {
  return WaveBytes(platform::audio::kMixRate, 1, 16, std::vector<int>(size_t(frames), value));
}

struct Note {
  uint32_t At, Length;
  int Key;
};

// One track: the events in ticks from the start, closed by end-of-track at endTick.
inline std::string TrackChunk(const std::vector<Note>& notes, uint32_t endTick, int program = 0,
                              uint32_t microsPerQuarter = 250000, int channel = 0) {
  struct Ev {
    uint32_t At;
    std::string Bytes;
  };
  std::vector<Ev> ev;
  std::string tempo = "\xFF\x51\x03";
  PutBe(tempo, microsPerQuarter, 3);
  ev.push_back({0, tempo});
  ev.push_back({0, std::string{char(0xC0 | channel), char(program)}});
  for (const Note& n : notes) {
    ev.push_back({n.At, std::string{char(0x90 | channel), char(n.Key), char(100)}});
    ev.push_back({n.At + n.Length, std::string{char(0x80 | channel), char(n.Key), char(0)}});
  }
  std::stable_sort(ev.begin(), ev.end(), [](const Ev& a, const Ev& b) { return a.At < b.At; });
  std::string t;
  uint32_t now = 0;
  for (const Ev& e : ev) {
    PutVlq(t, e.At - now);
    now = e.At;
    t += e.Bytes;
  }
  PutVlq(t, endTick - now);
  t += "\xFF\x2F";
  t.push_back('\0');
  std::string chunk = "MTrk";
  PutBe(chunk, uint32_t(t.size()), 4);
  return chunk + t;
}

inline std::string MidiBytes(const std::vector<std::string>& tracks, int division = 480, int format = -1) {
  std::string f = "MThd";
  PutBe(f, 6, 4);
  PutBe(f, uint32_t(format >= 0 ? format : (tracks.size() > 1 ? 1 : 0)), 2);
  PutBe(f, uint32_t(tracks.size()), 2);
  PutBe(f, uint32_t(division), 2);
  for (const std::string& t : tracks) f += t;
  return f;
}

// A piano note of a quarter (at 240 beats a minute: 0.125 s of sound in a
// piece of 0.25 s).
inline std::string ShortTune(int key = 60) { return MidiBytes({TrackChunk({{0, 240, key}}, 480)}); }
// A note of a quarter in a piece of one second: the shortest that repeats.
inline std::string SecondTune(int key = 60) { return MidiBytes({TrackChunk({{0, 240, key}}, 1920)}); }

// Renders seconds of sound; returns the largest absolute sample.
inline int RenderPeak(platform::audio::AudioEngine& e, double seconds, std::vector<int16_t>* keep = nullptr) {
  const int frames = int(seconds * platform::audio::kMixRate);
  std::vector<int16_t> buf(size_t(frames) * platform::audio::kMixChannels);
  e.Render(buf.data(), frames);
  int peak = 0;
  for (int16_t s : buf) peak = std::max(peak, std::abs(int(s)));
  if (keep) keep->insert(keep->end(), buf.begin(), buf.end());
  return peak;
}

inline platform::audio::EngineOptions Headless(bool instruments = true) {
  platform::audio::EngineOptions o;
  o.OpenDevice = false;
  if (!instruments) o.SoundFont.clear();
  return o;
}

// The 16-bit samples the SDL disk driver wrote to path.
inline std::vector<int16_t> ReadRawSamples(const std::string& path) {
  std::vector<int16_t> samples;
  std::ifstream f(path, std::ios::binary);
  int16_t v;
  while (f.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  return samples;
}

}  // namespace audiotest
