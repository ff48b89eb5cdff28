// The game's own sounds and music, as they lie in assets/.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "platform/audio/audio_engine.h"
#include "platform/audio/midi_file.h"
#include "platform/audio_test_util.h"
#include "platform/files.h"

namespace {

using namespace platform::audio;

// Pastes the name straight onto the folder, so callers give the extension themselves.
std::string Asset(const std::string& name) { return std::string(VARNOK_ASSETS_DIR) + "/" + name; }

TEST(SoundAssets, EachWaveIsOfItsLengthWithoutClippingAndStartsAndEndsSilent) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {"gundead", 0.5, 0.8}, {"howl", 1.5, 5.0}, {"pig", 0.3, 2.0},  {"cow", 0.8, 3.0},
      {"sheep", 0.5, 2.0},   {"dog", 0.3, 1.5},  {"horn", 0.8, 3.0}, {"intromusic", 8.0, 10.0},
      // The outcomes of a shot are short, so that the next shot is not buried.
      {"hit", 0.25, 0.6},    {"kill", 0.5, 1.0}, {"miss", 0.3, 0.7}, {"wrong", 0.5, 1.0},
      {"attacked", 0.7, 1.4}, {"levelwon", 2.0, 3.5}, {"gameover", 2.5, 4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 len = 0;
    // A failed load leaves the test here, before the samples are touched. On success SDL owns the
    // layout of the buffer, and SDL_FreeWAV at the end of the round gives it back.
    ASSERT_TRUE(SDL_LoadWAV(Asset(std::string(c.name) + ".wav").c_str(), &wavFormat, &data, &len)) << SDL_GetError();
    EXPECT_EQ(wavFormat.format, AUDIO_S16LSB);
    EXPECT_TRUE(wavFormat.freq == 22050 || wavFormat.freq == 44100) << wavFormat.freq;
    const auto* s = reinterpret_cast<const int16_t*>(data);
    // Two bytes a sample, counted over all channels, hence the division by channels below: 88200
    // bytes of mono at 22050 Hz are 44100 samples, or 2 seconds.
    const size_t n = len / 2;
    const double seconds = double(n) / wavFormat.channels / wavFormat.freq;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    int peak = 0, railHits = 0;
    for (size_t i = 0; i < n; ++i) {
      peak = std::max(peak, std::abs(int(s[i])));
      // Counts -32767 as well as -32768, so that both signs are held to the same limit.
      railHits += (s[i] >= 32767 || s[i] <= -32767);
    }
    EXPECT_GE(peak, int(0.25 * 32767)) << "not silent (its loudness is held by the mix's measures)";
    EXPECT_EQ(railHits, 0) << "never at the rails";
    // 64 of 32768 is about 54 dB under full scale, too small a step to be heard as a click.
    EXPECT_LT(std::abs(int(s[0])), 64) << "starts at silence";
    EXPECT_LT(std::abs(int(s[n - 1])), 64) << "ends at silence";
    SDL_FreeWAV(data);
  }
}

TEST(SoundAssets, TheEngineDecodesAndPlaysEachOne) {
  AudioEngine engine(audiotest::Headless(false));
  // The same fifteen names as in the table above; a new sound has to be added to both lists.
  for (const char* name : {"gundead", "howl", "pig", "cow", "sheep", "dog", "horn", "intromusic", "hit", "kill", "miss",
                           "wrong", "attacked", "levelwon", "gameover"}) {
    engine.PlayWave(name, Asset(std::string(name) + ".wav"));
    EXPECT_GT(audiotest::RenderPeak(engine, 0.3), 8000) << name;
  }
}

TEST(MusicAssets, TenPiecesAndTheTitlesOfNinetySecondsToTwoAndAHalfMinutesBeforeTheLoopThatPlay) {
  AudioEngine engine(audiotest::Headless());
  ASSERT_TRUE(engine.HasInstruments());
  int pieces = 0;
  // The folder is listed in no fixed order, so no check may depend on which piece came before. One
  // engine opens them all in turn, each taking the place of the last.
  for (const auto& entry : std::filesystem::directory_iterator(VARNOK_ASSETS_DIR)) {
    // The comparison heeds case: a file ending in .MID would not be counted.
    if (entry.path().extension() != ".mid") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++pieces;
    auto bytes = platform::ReadSmallFile(entry.path().string(), kMaxMidiFileBytes);
    ASSERT_TRUE(bytes);
    auto info = ParseMidi(*bytes);
    ASSERT_TRUE(info);
    EXPECT_GE(info->Seconds, 90.0);
    EXPECT_LE(info->Seconds, 150.0);
    ASSERT_EQ(engine.Open(entry.path().string()), kMusicOk);
    ASSERT_EQ(engine.PlayFromStart(false), kMusicOk);
    EXPECT_GT(audiotest::RenderPeak(engine, 2.0), 2000);
  }
  EXPECT_EQ(pieces, 11) << "a piece for each level and the title's";
}

}  // namespace
