// The game's mix by measure: each effect and piece as the engine plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "loudness.h"
#include "platform/audio/audio_engine.h"

namespace {

using namespace platform::audio;

// Interleaved stereo, the same sample in both channels. The level is the sine's peak against
// 32767, not its RMS: -20 gives an amplitude of 3276.7.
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
  // A sine's mean square is half its peak squared, and loudness adds the energy of both channels,
  // so the two cancel and the reading equals the peak level.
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
  EXPECT_EQ(t.Effects.size(), std::size(loudness::kEffectNames));
  EXPECT_EQ(t.Stingers.size(), std::size(loudness::kStingerNames));
  EXPECT_EQ(t.Pieces.size(), 10u);
  EXPECT_EQ(t.Intro.Name, "intromusic");
  EXPECT_EQ(t.Title.Name, "title.mid");
  // The faults are gathered into one string, so a failing run shows them all at once with the
  // whole table beside them.
  std::string faults;
  for (const std::string& f : loudness::Faults(t)) faults += f + "\n";
  EXPECT_EQ(faults, "") << loudness::Format(t);
}

TEST(Loudness, EachPiecesTuneLeadsItsBackingAndIsHeardWithinItsFirstSeconds) {
  ASSERT_EQ(DefaultSoundFont(), kChosenSoundFont);
  const auto tunes = loudness::MeasureTunes(VARNOK_ASSETS_DIR);
  EXPECT_EQ(tunes.size(), 10u) << "every piece names its tune's tracks";
  for (const loudness::TuneBalance& b : tunes) {
    SCOPED_TRACE(b.Name);
    // Without this floor a near-silent tune over a still quieter backing would pass the next
    // check, which looks only at the difference.
    EXPECT_GT(b.Tune, -40) << "the tune sounds";
    EXPECT_GE(b.Tune - b.Rest, loudness::kTuneOverRest);
    // A negative time would slip under the upper limit on the next line.
    EXPECT_GE(b.ThemeAt, 0);
    EXPECT_LE(b.ThemeAt, loudness::kThemeWithinSeconds);
    // It leads where it sounds, not only on the whole; and every piece has air over 5 kHz.
    EXPECT_GE(b.WindowsOver, loudness::kTuneWindowsOver);
    EXPECT_GE(b.Air, loudness::kLeastAir);
  }
}

TEST(Loudness, RapidFireStaysWithinEightLuOfTheMusicUnderItsPeakAndTheMusicComesBack) {
  ASSERT_EQ(DefaultSoundFont(), kChosenSoundFont);
  // The quietest-ended, the loudest and the sparest pieces.
  std::vector<std::future<std::optional<loudness::RapidFire>>> jobs;
  // Each piece is rendered and measured in a task of its own. The lambda copies the pointer, since
  // `piece` moves on while earlier tasks still run; the literals it points to outlive them.
  for (const char* piece : {"farm1.mid", "farm5.mid", "farm8.mid"})
    jobs.push_back(std::async(std::launch::async, [piece] {
      const auto music = loudness::RenderPiece(std::string(VARNOK_ASSETS_DIR) + "/" + piece, {});
      return music ? loudness::MeasureRapidFire(VARNOK_ASSETS_DIR, piece, loudness::MeasureStereo(*music).Integrated)
                   : std::nullopt;
    }));
  for (auto& j : jobs) {
    const auto r = j.get();
    ASSERT_TRUE(r);
    SCOPED_TRACE(r->Name);
    for (const std::string& f : loudness::RapidFireFaults(*r)) ADD_FAILURE() << f;
    EXPECT_GT(r->Over, 4) << "the shots are still heard over the music";
    EXPECT_GT(r->DeepestDuck, 1) << "the music gave way";
  }
}

TEST(Loudness, TheMeasuresOfATuneReadWhatIsThere) {
  // A tone at 440 Hz has no air; differenced noise has most of its energy high up.
  std::vector<int16_t> low, high;
  uint32_t seed = 7;
  double prev = 0;
  for (int i = 0; i < kMixRate; ++i) {
    const double l = 8000 * std::sin(2 * M_PI * 440 * i / kMixRate);
    // Unsigned arithmetic wraps at 2^32, so the fixed seed gives the same noise in every run. Read
    // as signed and divided by 2^31 it lies in [-1, 1), and half the difference of two such values
    // times 8000 still fits 16 bits.
    seed = seed * 1664525 + 1013904223;
    const double white = double(int32_t(seed)) / 2147483648.0;
    const double h = 8000 * (white - prev) * 0.5;  // differenced noise: mostly high
    prev = white;
    for (int c = 0; c < kMixChannels; ++c) {
      low.push_back(int16_t(l));
      high.push_back(int16_t(h));
    }
  }
  EXPECT_LT(loudness::AirShare(low), 0.001);
  EXPECT_GT(loudness::AirShare(high), 0.6);
  EXPECT_EQ(loudness::AirShare({}), 0);
}

TEST(Loudness, APieceSplitsIntoItsTuneAndTheRestWithTheTempoInBoth) {
  auto track = [](const std::string& name, char body) {
    std::string t = std::string("\0\xFF\x03", 3) + char(name.size()) + name + std::string(1, '\0') + body;
    std::string c = "MTrk";
    // The chunk length goes high byte first: "Title" makes 3 + 1 + 5 + 1 + 1 = 11 bytes, written
    // 00 00 00 0B.
    for (int i = 3; i >= 0; --i) c.push_back(char((t.size() >> (8 * i)) & 0xFF));
    return c + t;
  };
  // The explicit 14 keeps the zero bytes, at the first of which a plain literal would end.
  const std::string head("MThd\0\0\0\x06\0\x01\0\x04\x01\xE0", 14);
  const std::string tempo = track("Title", 'T'), tune = track("Tune: Flute", 'F'), bass = track("Bass", 'B'),
                    pad = track("Pad", 'P');
  const auto halves = loudness::SplitTune(head + tempo + bass + tune + pad);
  ASSERT_TRUE(halves);
  // Byte 11 is the low byte of the track count, which has to match what each half holds: 2 for
  // tempo and tune, 3 for tempo, bass and pad, these in their old order.
  EXPECT_EQ(halves->first, std::string(head).replace(11, 1, "\x02") + tempo + tune);
  EXPECT_EQ(halves->second, std::string(head).replace(11, 1, "\x03") + tempo + bass + pad);
  EXPECT_FALSE(loudness::SplitTune(head + tempo + bass)) << "no tune";
  EXPECT_FALSE(loudness::SplitTune("not a piece"));
  EXPECT_FALSE(loudness::SplitTune(head + tempo + tune.substr(0, tune.size() - 2))) << "a track cut short";
}

}  // namespace
