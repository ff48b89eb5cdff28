#pragma once
// The sound effects as the mixer hears them: up to kVoices at once, each
// panned and with a priority, and the ones fading out. It belongs to
// whichever thread mixes (the sound card's callback, or the owner of an
// engine without a device) and allocates nothing: it is told what to start by
// EffectStart records, each holding a wave that its owner keeps for as long
// as the mixer runs.
#include <array>
#include <cstdint>
#include <vector>

namespace platform::audio {

struct Wave {
  std::vector<int16_t> Samples;  // interleaved, Channels to a frame, at the mixer's rate
  int Channels = 2;              // 2: stereo; 1: one sample heard on both sides
};

// One effect to start.
struct EffectStart {
  const Wave* Sound = nullptr;  // null or empty: nothing plays (alone: every effect stops)
  double Step = 1;              // frames of the wave per frame played (its pitch)
  float Gain = 1;               // this play's level
  // Alone: the one voice of old, every other effect fading out under it.
  // Otherwise it joins those sounding, taking a free voice, or the one of
  // the lowest priority (the oldest of them) when it ranks as high; when
  // every voice ranks higher it is not heard.
  bool Alone = true;
  int Priority = 0;
  float Pan = 0;        // -1 left, +1 right; the near side keeps its level
  int DelayFrames = 0;  // heard this many frames after it starts
};

class EffectMixer {
 public:
  static constexpr int kVoices = 8;

  void Start(const EffectStart& start);
  // Adds frames of every sounding effect into mix (interleaved stereo).
  void MixInto(float* mix, int frames);
  bool EffectIsPlaying() const;
  // Voices playing or waiting to (not those fading out).
  int Voices() const;

 private:
  struct Voice {
    const Wave* Sound = nullptr;  // null: free
    double Pos = 0;               // in frames
    double Step = 1;
    float Gain = 1;
    float Left = 1, Right = 1;
    int Priority = 0;
    int Delay = 0;         // frames still to wait
    uint64_t Order = 0;    // when it started: the oldest gives way first
    int FadeLeft = 0;      // while fading: frames to go
  };
  void FadeOut(Voice& v);
  // Adds v into mix; false once it has played or faded to its end.
  static bool MixVoice(Voice& v, float* mix, int frames, bool fading);

  std::array<Voice, kVoices> voices_;
  std::array<Voice, kVoices> fading_;
  uint64_t started_ = 0;
};

}  // namespace platform::audio
