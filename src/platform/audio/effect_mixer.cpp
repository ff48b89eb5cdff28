#include "platform/audio/effect_mixer.h"

#include <cstddef>
#include <utility>

#include "platform/audio/audio_engine.h"

namespace platform::audio {

void EffectMixer::Start(const EffectStart& start) {
  FadeOut(current_);
  if (start.Sound && !start.Sound->Samples.empty()) {
    current_.Sound = start.Sound;
    current_.Step = start.Step;
    current_.Gain = start.Gain;
  }
}

void EffectMixer::FadeOut(Voice& v) {
  // One that has not been heard yet goes without a sound.
  if (!v.Sound || v.Pos == 0) {
    v = Voice{};
    return;
  }
  // The slot nearest the end of its fade makes room when all are taken.
  Voice* slot = &fading_[0];
  for (Voice& f : fading_) {
    if (!f.Sound) {
      slot = &f;
      break;
    }
    if (f.FadeLeft < slot->FadeLeft) slot = &f;
  }
  *slot = v;
  slot->FadeLeft = kEffectFadeFrames;
  v = Voice{};
}

bool EffectMixer::MixVoice(Voice& v, float* mix, int frames, bool fading) {
  const std::vector<int16_t>& s = v.Sound->Samples;
  const size_t length = s.size() / kMixChannels;
  constexpr float kScale = 1.0f / 32768.0f;
  for (int i = 0; i < frames; ++i) {
    if (fading && v.FadeLeft <= 0) return false;
    const size_t at = static_cast<size_t>(v.Pos);
    if (at >= length) return false;
    const float gain = v.Gain * (fading ? kScale * float(v.FadeLeft--) / float(kEffectFadeFrames) : kScale);
    const float frac = float(v.Pos - double(at));
    for (int c = 0; c < kMixChannels; ++c) {
      float x = float(s[at * kMixChannels + c]);
      if (frac != 0.0f) {
        const float next = at + 1 < length ? float(s[(at + 1) * kMixChannels + c]) : 0.0f;
        x += (next - x) * frac;
      }
      mix[size_t(i) * kMixChannels + c] += x * gain;
    }
    v.Pos += v.Step;
  }
  return static_cast<size_t>(v.Pos) < length;
}

void EffectMixer::MixInto(float* mix, int frames) {
  if (current_.Sound && !MixVoice(current_, mix, frames, false)) current_ = Voice{};
  for (Voice& v : fading_)
    if (v.Sound && !MixVoice(v, mix, frames, true)) v = Voice{};
}

}  // namespace platform::audio
