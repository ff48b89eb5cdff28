// The game's mix by measure: each effect and piece as the engine plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "loudness.h"
#include "platform/audio/audio_engine.h"

namespace {

using namespace platform::audio;

std::vector<int16_t> Sine(double dbfs, double hz, double seconds) {
  std::vector<int16_t> s;
  const double a = 32767.0 * std::pow(10.0, dbfs / 20.0);
  for (int i = 0; i < int(seconds * kMixRate); ++i) {
    const auto v = int16_t(std::lrint(a * std::sin(2 * M_PI * hz * i / kMixRate)));
    s.push_back(v), s.push_back(v);
  }
  return s;
}

TEST(Loudness, AToneOnBothChannelsReadsItsLevelAndAShortOneIsMeasuredAsItIs) {
  const loudness::Measure m = loudness::MeasureStereo(Sine(-20, 997, 3));
  EXPECT_NEAR(m.Integrated, -20, 0.1);
  EXPECT_NEAR(m.LoudestMoment, -20, 0.1);
  EXPECT_NEAR(m.TruePeak, -20, 0.1);
  EXPECT_NEAR(m.Seconds, 3, 1e-9);
  // 100 ms of the tone in a 400 ms window: a quarter of its energy.
  EXPECT_NEAR(loudness::MeasureStereo(Sine(-20, 997, 0.1)).LoudestMoment, -20 - 6.02, 0.3);
}

TEST(Loudness, TheGamesSoundsMeetTheMix) {
  ASSERT_EQ(DefaultSoundFont(), kChosenSoundFont) << "the music is balanced for this soundfont";
  const loudness::Table t = loudness::MeasureGame(VARNOK_ASSETS_DIR);
  EXPECT_EQ(t.Effects.size(), 7u);
  EXPECT_EQ(t.Pieces.size(), 10u);
  EXPECT_EQ(t.Intro.Name, "intromusic");
  std::string faults;
  for (const std::string& f : loudness::Faults(t)) faults += f + "\n";
  EXPECT_EQ(faults, "") << loudness::Format(t);
}

}  // namespace
