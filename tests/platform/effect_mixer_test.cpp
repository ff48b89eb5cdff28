// The effects' voices: how many sound at once, which gives way, where each is
// heard, and the one voice of old.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/effect_mixer.h"

namespace {

using namespace platform::audio;

// A wave holding one value throughout, on both channels.
Wave Constant(int value, int frames) {
  Wave w;
  w.Samples.assign(size_t(frames) * kMixChannels, int16_t(value));
  return w;
}

std::vector<float> Mix(EffectMixer& m, int frames) {
  std::vector<float> out(size_t(frames) * kMixChannels, 0.0f);
  m.MixInto(out.data(), frames);
  return out;
}

EffectStart Voice(const Wave& w, int priority = 0, float pan = 0, int delay = 0) {
  EffectStart s;
  s.Sound = &w;
  s.Alone = false;
  s.Priority = priority;
  s.Pan = pan;
  s.DelayFrames = delay;
  return s;
}

constexpr float kUnit = 1.0f / 32768.0f;

TEST(EffectVoices, UpToEightSoundAtOnceAndAddUp) {
  EffectMixer m;
  const Wave w = Constant(1000, 10000);
  for (int i = 0; i < EffectMixer::kVoices; ++i) m.Start(Voice(w));
  EXPECT_EQ(m.Voices(), 8);
  const auto out = Mix(m, 100);
  EXPECT_NEAR(out[100], 8 * 1000 * kUnit, 1e-5) << "all eight are heard";
  EXPECT_NEAR(out[101], 8 * 1000 * kUnit, 1e-5);
}

TEST(EffectVoices, TheOldestOfTheLowestPriorityGivesWayWithTheFade) {
  struct Case {
    const char* what;
    std::vector<int> sounding;  // priorities, oldest first
    int incoming;
    int expectGone;  // index of the one that gives way; -1: the new one is not heard
  };
  const Case cases[] = {
      {"all shots: the oldest shot", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {"a cry among shots: the oldest shot, not the cry", {1, 0, 0, 0, 0, 0, 0, 0}, 0, 1},
      {"a shot cannot take a voice from cries and attacks", {1, 2, 1, 2, 1, 2, 1, 2}, 0, -1},
      {"an attack takes the oldest cry", {2, 1, 2, 1, 2, 2, 2, 2}, 2, 1},
      {"an attack takes a voice from attacks", {2, 2, 2, 2, 2, 2, 2, 2}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EffectMixer m;
    // Each voice its own level, so that the sum tells which one went.
    std::vector<Wave> waves;
    for (size_t i = 0; i < 8; ++i) waves.push_back(Constant(int(100 * (i + 1)), 20000));
    const Wave incoming = Constant(5000, 20000);
    for (size_t i = 0; i < 8; ++i) m.Start(Voice(waves[i], c.sounding[i]));
    Mix(m, 10);  // every one has been heard
    m.Start(Voice(incoming, c.incoming));
    EXPECT_EQ(m.Voices(), 8);
    // The one giving way fades over 8 ms: half-way through it is half there.
    const float all = 3600 * kUnit;  // 100 + 200 + ... + 800
    const float gone = c.expectGone < 0 ? 0.0f : float(100 * (c.expectGone + 1)) * kUnit;
    const float added = c.expectGone < 0 ? 0.0f : 5000 * kUnit;
    auto fade = Mix(m, kEffectFadeFrames);
    EXPECT_NEAR(fade[2 * (kEffectFadeFrames / 2)], all - gone / 2 + added, 2e-3) << "half-way through the fade";
    EXPECT_NEAR(Mix(m, 10)[0], all - gone + added, 1e-5) << "then gone";
  }
}

TEST(EffectVoices, PanKeepsTheNearSideAndLowersTheFarOne) {
  struct Case {
    float pan;
    float left, right;
  };
  const Case cases[] = {{0, 1, 1}, {-0.6f, 1, 0.4f}, {0.6f, 0.4f, 1}, {0.25f, 0.75f, 1}, {-3, 1, 0}, {3, 0, 1}};
  const Wave w = Constant(10000, 5000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    EffectMixer m;
    m.Start(Voice(w, 0, c.pan));
    const auto out = Mix(m, 10);
    EXPECT_NEAR(out[0], 10000 * kUnit * c.left, 1e-5);
    EXPECT_NEAR(out[1], 10000 * kUnit * c.right, 1e-5);
  }
}

TEST(EffectVoices, ADelayedEffectWaitsAndANewOneInTheAloneWayCutsEveryOther) {
  EffectMixer m;
  const Wave a = Constant(1000, 5000), b = Constant(2000, 5000), c = Constant(-3000, 5000);
  m.Start(Voice(a));
  m.Start(Voice(b, 2, 0, 300));
  auto out = Mix(m, 400);
  EXPECT_NEAR(out[2 * 299], 1000 * kUnit, 1e-5) << "not yet";
  EXPECT_NEAR(out[2 * 300], 3000 * kUnit, 1e-5) << "then beside the first";
  EffectStart alone;
  alone.Sound = &c;  // PlayWave's way: the one voice
  m.Start(alone);
  EXPECT_EQ(m.Voices(), 1);
  Mix(m, kEffectFadeFrames);
  EXPECT_NEAR(Mix(m, 10)[0], -3000 * kUnit, 1e-5) << "the others have faded out under it";
  // A voice still waiting when it is cut is never heard.
  m.Start(Voice(a, 0, 0, 1000));
  m.Start(alone);
  Mix(m, kEffectFadeFrames + 2000);
  EXPECT_EQ(m.Voices(), 1);
}

TEST(EffectVoices, AMissingSoundBesideOthersStopsNothingButAloneItStopsAll) {
  EffectMixer m;
  const Wave a = Constant(1000, 5000);
  m.Start(Voice(a));
  Mix(m, 10);
  EffectStart nothing;
  nothing.Alone = false;
  m.Start(nothing);
  EXPECT_EQ(m.Voices(), 1);
  nothing.Alone = true;
  m.Start(nothing);
  EXPECT_EQ(m.Voices(), 0);
  EXPECT_TRUE(m.EffectIsPlaying() == false);
}

// A wave kept as one channel plays exactly as the same wave on two: at its
// own pitch and another, panned, delayed, and fading out under a new one.
TEST(EffectVoices, AOneChannelWaveSoundsAsItsTwoChannelTwin) {
  Wave one, two;
  one.Channels = 1;
  for (int i = 0; i < 3000; ++i) {
    const auto v = static_cast<int16_t>((i * 97) % 20000 - 10000);
    one.Samples.push_back(v);
    two.Samples.insert(two.Samples.end(), {v, v});
  }
  for (const double step : {1.0, 1.37, 0.61}) {
    EffectMixer a, b;
    EffectStart sa = Voice(one, 1, -0.4f, 100), sb = Voice(two, 1, -0.4f, 100);
    sa.Step = sb.Step = step;
    a.Start(sa);
    b.Start(sb);
    EXPECT_EQ(Mix(a, 700), Mix(b, 700)) << step;
    EffectStart alone = Voice(one), aloneTwo = Voice(two);
    alone.Alone = aloneTwo.Alone = true;
    a.Start(alone);
    b.Start(aloneTwo);
    EXPECT_EQ(Mix(a, 4000), Mix(b, 4000)) << step;
  }
}

}  // namespace
