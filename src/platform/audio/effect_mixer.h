#pragma once
// The sound effects as the mixer hears them: the current effect and the ones
// fading out under it. It belongs to whichever thread mixes (the sound card's
// callback, or the owner of an engine without a device) and allocates nothing:
// it is told what to start by EffectStart records, each holding a wave that
// its owner keeps for as long as the mixer runs.
#include <array>
#include <cstdint>
#include <vector>

namespace platform::audio {

struct Wave {
  std::vector<int16_t> Samples;  // interleaved stereo at the mixer's rate
};

// One effect to start: it replaces the current one, which fades out.
struct EffectStart {
  const Wave* Sound = nullptr;  // null or empty: the current effect stops and nothing plays
  double Step = 1;              // frames of the wave per frame played (its pitch)
  float Gain = 1;               // this play's level
};

class EffectMixer {
 public:
  void Start(const EffectStart& start);
  // Adds frames of every sounding effect into mix (interleaved stereo).
  void MixInto(float* mix, int frames);
  bool EffectIsPlaying() const { return current_.Sound != nullptr; }

 private:
  struct Voice {
    const Wave* Sound = nullptr;  // null: free
    double Pos = 0;               // in frames
    double Step = 1;
    float Gain = 1;
    int FadeLeft = 0;  // while fading: frames to go
  };
  void FadeOut(Voice& v);
  // Adds v into mix; false once it has played or faded to its end.
  static bool MixVoice(Voice& v, float* mix, int frames, bool fading);

  Voice current_;
  std::array<Voice, 4> fading_;
};

}  // namespace platform::audio
