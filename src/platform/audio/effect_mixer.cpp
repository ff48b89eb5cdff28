/*
 * Plays effects from two sets of voices, those sounding and those fading out, and adds both into
 * one stereo float buffer. Start claims a voice; an audible one it displaces is copied by FadeOut
 * to the second set, so the old sound dies away while the new one already uses its slot. MixInto
 * advances the voices through MixVoice and resets each to a free one at its end. Nothing here
 * locks, so calls must not overlap.
 */
#include "platform/audio/effect_mixer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/audio/audio_engine.h"

namespace platform::audio {

void EffectMixer::Start(const EffectStart& start) {
  const bool sound = start.Sound && !start.Sound->Samples.empty();
  Voice* slot = &voices_[0];
  if (start.Alone) {
    for (Voice& v : voices_) FadeOut(v);
  } else {
    if (!sound) return;
    Voice* free = nullptr;
    Voice* lowest = nullptr;
    for (Voice& v : voices_) {
      if (!v.Sound) {
        free = &v;
        break;
      }
      if (!lowest || v.Priority < lowest->Priority || (v.Priority == lowest->Priority && v.Order < lowest->Order))
        lowest = &v;
    }
    if (!free) {
      // An equal rank still wins a voice: with all eight at priority 3, a new 3 replaces the
      // oldest.
      if (lowest->Priority > start.Priority) return;  // every voice matters more
      FadeOut(*lowest);
      free = lowest;
    }
    slot = free;
  }
  if (!sound) return;
  Voice& v = *slot;
  v.Sound = start.Sound;
  v.Step = start.Step;
  v.Gain = start.Gain;
  const float pan = std::clamp(start.Pan, -1.0f, 1.0f);
  // Pan 0.5 gives left 0.5 and right min(1, 1.5) = 1.
  v.Left = std::min(1.0f, 1.0f - pan);
  v.Right = std::min(1.0f, 1.0f + pan);
  v.Priority = start.Priority;
  v.Delay = std::max(0, start.DelayFrames);
  v.Order = ++started_;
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
  const size_t channels = v.Sound->Channels == 1 ? 1 : kMixChannels;
  const size_t length = s.size() / channels;
  constexpr float kScale = 1.0f / 32768.0f;
  const float side[2] = {v.Left, v.Right};
  for (int i = 0; i < frames; ++i) {
    if (v.Delay > 0) {
      --v.Delay;
      continue;
    }
    if (fading && v.FadeLeft <= 0) return false;
    const size_t at = static_cast<size_t>(v.Pos);
    if (at >= length) return false;
    // The fade falls in a straight line from full level, one step a frame; kScale brings 16-bit
    // samples into -1 to 1.
    const float gain = v.Gain * (fading ? kScale * float(v.FadeLeft--) / float(kEffectFadeFrames) : kScale);
    const float frac = float(v.Pos - double(at));
    for (int c = 0; c < kMixChannels; ++c) {
      const size_t from = channels == 1 ? 0 : size_t(c);
      float x = float(s[at * channels + from]);
      // Between two frames the value is interpolated: 100 and 200 at position 3.25 give 125. The
      // last frame slides towards silence.
      if (frac != 0.0f) {
        const float next = at + 1 < length ? float(s[(at + 1) * channels + from]) : 0.0f;
        x += (next - x) * frac;
      }
      mix[size_t(i) * kMixChannels + c] += x * gain * side[c & 1];
    }
    v.Pos += v.Step;
  }
  // Telling the end now frees the voice in this call, not the next.
  return static_cast<size_t>(v.Pos) < length;
}

void EffectMixer::MixInto(float* mix, int frames) {
  for (Voice& v : voices_)
    if (v.Sound && !MixVoice(v, mix, frames, false)) v = Voice{};
  for (Voice& v : fading_)
    if (v.Sound && !MixVoice(v, mix, frames, true)) v = Voice{};
}

bool EffectMixer::EffectIsPlaying() const { return Voices() > 0; }

int EffectMixer::Voices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.Sound != nullptr; }));
}

}  // namespace platform::audio
