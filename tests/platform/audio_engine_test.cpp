/*
 * Drives an AudioEngine by hand and checks the samples, notices and error codes that come back.
 * The tests write small waves and MIDI pieces into a temporary folder, start them with PlayWave,
 * PlayEffect, or Open and then PlayFromStart, and call Render, which is what moves time on: until
 * it is called no fade advances and no piece reaches its end. Output is interleaved stereo, so 2 *
 * f is the left sample of frame f and 2 * f + 1 the right. The two device tests at the end let an
 * SDL driver run the mixer instead.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/audio/midi_file.h"
#include "platform/audio_test_util.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace {

using namespace platform::audio;
using audiotest::Headless;
using audiotest::RenderPeak;

// Each call goes on from the frame where the last one stopped, so a test that renders and drops
// the result is skipping time.
std::vector<int16_t> Render(AudioEngine& e, int frames) {
  std::vector<int16_t> buf(size_t(frames) * kMixChannels);
  e.Render(buf.data(), frames);
  return buf;
}

// Every sample at value; SDL's converters may be one step off.
bool AllEqual(const std::vector<int16_t>& v, int value) {
  // Silence must be exactly 0, so that the faint tail of a fade or a sound that should be gone
  // still fails. Both channels are compared, as the loop takes every sample.
  const int slack = value == 0 ? 0 : 2;
  for (int16_t s : v)
    if (std::abs(s - value) > slack) return false;
  return true;
}

// Empties the queue, oldest notice first, so a second call tells only what was posted since.
std::vector<int> Notices(AudioEngine& e) {
  std::vector<int> out;
  int f;
  while (e.TakeNotice(f)) out.push_back(f);
  return out;
}

// Renders in device-sized blocks until the play stops; the frames it took, or
// nullopt when it still plays after limitSeconds.
std::optional<int64_t> RenderUntilStopped(AudioEngine& e, double limitSeconds) {
  // Time is counted in frames the engine has rendered, never by the clock, so a slow machine
  // changes nothing. The result is a whole number of 512-frame blocks, up to one block past the
  // true end, and 0 when nothing was playing.
  const int64_t start = e.FramesRendered();
  std::vector<int16_t> buf(512 * kMixChannels);
  while (e.IsPlaying()) {
    if (e.FramesRendered() - start > int64_t(limitSeconds * kMixRate)) return std::nullopt;
    e.Render(buf.data(), 512);
  }
  return e.FramesRendered() - start;
}

// Effects at the level they were made at, every time.
EngineOptions LevelEffects() {
  // Without this the exact comparisons of levels below could fail by up to the spread. Tests of
  // the spread itself build their own options.
  EngineOptions o = Headless(false);
  o.GainSpreadDb = 0;
  return o;
}

// Each test gets a fresh folder and a fresh engine, so no decoded sound or running fade passes
// from one to the next. The folder is declared first and is therefore destroyed last, after the
// engine that reads from it.
class Effects : public ::testing::Test {
 protected:
  TempFolder dir;
  AudioEngine engine{LevelEffects()};
  std::string Put(const std::string& name, const std::string& bytes) {
    dir.Write(name, bytes);
    return dir.File(name);
  }
};

// The waves are constant, so each sample tells which sounds are in it: 8000 is a alone, -12000 is
// b alone, and anything between is a fading out over b.
TEST_F(Effects, ANewEffectReplacesTheCurrentOneAndNothingResumes) {
  const auto a = Put("a.wav", audiotest::ConstantWave(8000, 4410));
  const auto b = Put("b.wav", audiotest::ConstantWave(-12000, 2205));
  engine.PlayWave("a", a);
  EXPECT_TRUE(AllEqual(Render(engine, 100), 8000));
  engine.PlayWave("b", b);
  // a fades out under b, steadily and within its fade.
  const auto fade = Render(engine, kEffectFadeFrames);
  for (int i = 1; i < kEffectFadeFrames; ++i) {
    // The sum starts near 8000 - 12000 = -4000 and sinks to -12000 as a fades. It may not go below
    // that, which would mean that a had been given a negative gain.
    EXPECT_LE(fade[2 * i], fade[2 * (i - 1)]) << i;
    EXPECT_GE(fade[2 * i] + 12000, 0) << i;
  }
  EXPECT_GT(fade[0], -12000 + 7000) << "a is still heard at first";
  // b has 2205 frames and the fade has used the first kEffectFadeFrames of them, so this takes
  // exactly the rest.
  EXPECT_TRUE(AllEqual(Render(engine, 2205 - kEffectFadeFrames), -12000)) << "then b alone";
  // a was cut after 100 of its 4410 frames. Had it been paused instead of dropped, it would have
  // plenty left to sound here.
  EXPECT_TRUE(AllEqual(Render(engine, 500), 0)) << "a does not come back after b";
  EXPECT_FALSE(engine.EffectIsPlaying());
}

// Nothing is rendered between the two calls, so a has no sounding sample to fade from, and b must
// stand alone from the very first frame.
TEST_F(Effects, OfTwoEffectsStartedBeforeAnyIsHeardOnlyTheSecondIsHeard) {
  engine.PlayWave("a", Put("a.wav", audiotest::ConstantWave(8000, 4410)));
  engine.PlayWave("b", Put("b.wav", audiotest::ConstantWave(-12000, 2205)));
  EXPECT_TRUE(AllEqual(Render(engine, 2205), -12000));
  EXPECT_TRUE(AllEqual(Render(engine, 500), 0));
}

TEST_F(Effects, VariedEffectsChangePitchFromPlayToPlayAndOthersNever) {
  EngineOptions o = Headless(false);
  o.VariedEffects = {"shot"};
  // A fixed seed gives the same run of pitches each time, so the count of different ones below
  // does not vary between runs.
  o.Seed = 5;
  o.GainSpreadDb = 0;  // the pitch alone
  AudioEngine varied(o);
  std::vector<int> ramp;
  // The ramp climbs 8 a frame, which turns pitch into level: frame 2000 reads 16000 at the sound's
  // own pitch and about 16160 when played 1% faster. The top, 3999 * 8 = 31992, still fits 16
  // bits.
  for (int i = 0; i < 4000; ++i) ramp.push_back(i * 8);
  const auto r = Put("ramp.wav", audiotest::WaveBytes(kMixRate, 1, 16, ramp));
  // Where each play stands after 2000 frames: its step, at a glance.
  auto sampleAt2000 = [&](const char* name) {
    varied.PlayWave(name, r);
    const int got = Render(varied, 2001)[2 * 2000];
    // A file that cannot be played stops the current effect. Rendering past its fade then clears
    // the mixer; otherwise the tail would be added to the next reading.
    varied.PlayWave("missing", dir.File("missing.wav"));
    Render(varied, 2 * kEffectFadeFrames);
    return got;
  };
  std::set<int> shots, others;
  for (int i = 0; i < 8; ++i) shots.insert(sampleAt2000("shot")), others.insert(sampleAt2000("other"));
  EXPECT_EQ(others, std::set<int>{16000}) << "at its own pitch every time";
  // The set drops equal values, so 6 of the 8 plays must have differed.
  EXPECT_GE(shots.size(), 6u) << "a new pitch nearly every time";
  // 3.1% of 16000 is 496, so the readings lie between 15504 and 16496.
  for (int v : shots) EXPECT_NEAR(v, 16000, 0.031 * 16000) << "within the spread";
}

TEST_F(Effects, VariedEffectsChangeLevelWithinTheirSpreadAndOthersNever) {
  EngineOptions o = Headless(false);
  o.VariedEffects = {"shot"};
  o.Seed = 9;
  o.PitchSpread = 0;  // the level alone
  AudioEngine varied(o);
  // On a constant wave a change of pitch could not be seen, and one sample from the middle gives
  // the gain of the whole play.
  const auto c = Put("c.wav", audiotest::ConstantWave(8000, 4000));
  auto levelOf = [&](const char* name) {
    varied.PlayWave(name, c);
    const int got = Render(varied, 1001)[2 * 1000];
    varied.PlayWave("missing", dir.File("missing.wav"));
    Render(varied, 2 * kEffectFadeFrames);
    return got;
  };
  std::set<int> shots, others;
  for (int i = 0; i < 10; ++i) shots.insert(levelOf("shot")), others.insert(levelOf("other"));
  EXPECT_EQ(others, std::set<int>{8000});
  EXPECT_GE(shots.size(), 8u) << "a new level nearly every time";
  const int lo = *shots.begin(), hi = *shots.rbegin();
  // In numbers the bounds are 6731 - 2 and 9508 + 2: 8000 turned down and up by 1.5 dB, with two
  // steps left for rounding.
  EXPECT_GE(lo, int(8000 * std::pow(10.0, -1.5 / 20)) - 2);
  EXPECT_LE(hi, int(8000 * std::pow(10.0, 1.5 / 20)) + 2);
  // Of the 3 dB between the two ends the ten plays must cover more than 1, so a spread that is
  // present but far too narrow fails too.
  EXPECT_GT(20 * std::log10(double(hi) / lo), 1.0) << "spread over most of the ±1.5 dB";
}

TEST_F(Effects, ThePlayersEffectsLevelScalesEffectsAndRampsWithoutAStep) {
  const auto c = Put("c.wav", audiotest::ConstantWave(8000, 20000));
  engine.PlayWave("c", c);
  EXPECT_TRUE(AllEqual(Render(engine, 512), 8000));
  // The first level is the music's and the second the effects'. The change is made while the wave
  // sounds, as a jump in gain would be heard as a click.
  engine.SetMixLevels({1.0, 0.5});
  const auto ramp = Render(engine, 512);
  for (int i = 1; i < 512; ++i) {
    EXPECT_LE(ramp[2 * i], ramp[2 * (i - 1)]) << i;
    // Going from 8000 to 4000 evenly over 512 frames takes about 8 a frame. The limit of 20 leaves
    // room for a quicker ramp but not for a jump.
    EXPECT_LE(ramp[2 * (i - 1)] - ramp[2 * i], 20) << "no step at " << i;
  }
  EXPECT_TRUE(AllEqual(Render(engine, 512), 4000)) << "then at half";
  engine.SetMixLevels({1.0, 0.0});
  // This block is dropped because the ramp runs in it; only the next one is at the new level
  // throughout.
  Render(engine, 512);
  EXPECT_TRUE(AllEqual(Render(engine, 512), 0)) << "off";
  // A level above 1 counts as 1: the wave comes back at 8000, not at seven times that. It also
  // shows that the effect ran on while it was turned down to nothing.
  engine.SetMixLevels({1.0, 7.0});
  Render(engine, 512);
  EXPECT_TRUE(AllEqual(Render(engine, 512), 8000)) << "never over the level it was made at";
}

TEST_F(Effects, PlacedEffectsSoundTogetherPannedAndAPlainOneCutsThemAll) {
  const auto a = Put("a.wav", audiotest::ConstantWave(4000, 20000));
  const auto b = Put("b.wav", audiotest::ConstantWave(2000, 20000));
  platform::EffectPlacement left, right;
  // Panning keeps the near side whole and lowers the far one: at -0.5 the left stays at 4000 and
  // the right drops to 2000.
  left.Pan = -0.5;
  right.Pan = 0.5;
  // 10 ms are 441 frames, so frame 0 holds a alone and frame 800 holds both.
  right.DelayMs = 10;
  engine.PlayEffect("a", a, left);
  engine.PlayEffect("b", b, right);
  auto out = Render(engine, 1000);
  EXPECT_EQ(out[0], 4000);
  EXPECT_EQ(out[1], 2000) << "a's far side is half, b not yet heard";
  EXPECT_EQ(out[2 * 800], 4000 + 1000) << "then b joins: its far side is the left";
  EXPECT_EQ(out[2 * 800 + 1], 2000 + 2000);
  // PlayWave is the kind that cuts all else, placed effects included. It has no pan, so both sides
  // end at a's full 4000.
  engine.PlayWave("a", a);  // the one voice of old
  Render(engine, kEffectFadeFrames);
  EXPECT_TRUE(AllEqual(Render(engine, 100), 4000)) << "the others have faded out under it";
}

TEST_F(Effects, StoppingTheEffectsFadesEveryOneOutAndDropsThoseNotYetHeard) {
  const auto a = Put("a.wav", audiotest::ConstantWave(4000, 20000));
  const auto b = Put("b.wav", audiotest::ConstantWave(2000, 20000));
  platform::EffectPlacement later;
  later.DelayMs = 100;
  engine.PlayEffect("a", a, {});
  // This cuts the placed a of the line before, so after the fades one a at 4000 and one b at 2000
  // are left: the 6000 read below. The delayed b is still waiting its 100 ms.
  engine.PlayWave("a", a);  // the plain kind too
  engine.PlayEffect("b", b, {});
  engine.PlayEffect("b", b, later);
  Render(engine, 2 * kEffectFadeFrames);
  ASSERT_TRUE(engine.EffectIsPlaying());
  const auto before = Render(engine, 1);
  EXPECT_EQ(before[0], 6000);
  engine.StopEffects();
  // The effects count as stopped at once, although their fade is still to be rendered.
  EXPECT_FALSE(engine.EffectIsPlaying());
  const auto fade = Render(engine, kEffectFadeFrames);
  EXPECT_GT(fade[0], 4000) << "no jump to silence";
  for (int i = 1; i < kEffectFadeFrames; ++i) EXPECT_LE(fade[2 * i], fade[2 * (i - 1)]) << i;
  // 8820 frames are 200 ms, well past the moment when the delayed b would have come in had it been
  // kept.
  EXPECT_TRUE(AllEqual(Render(engine, 44100 / 5), 0)) << "and the one still to come is never heard";
  // The next effect plays as usual.
  engine.PlayEffect("b", b, {});
  EXPECT_TRUE(AllEqual(Render(engine, 100), 2000));
}

TEST_F(Effects, TwoEffectsTogetherAreLevelledAndOneAloneIsNot) {
  auto endLevel = [&](const std::vector<int>& levels) {
    // A new engine for every reading: the files c0.wav and c1.wav are written again with other
    // levels, and an engine that had decoded them before would go on playing the old ones.
    AudioEngine e(LevelEffects());
    for (size_t i = 0; i < levels.size(); ++i) {
      const auto w = Put("c" + std::to_string(i) + ".wav", audiotest::ConstantWave(levels[i], kMixRate));
      e.PlayEffect("c", w, platform::EffectPlacement{});
    }
    // The left sample of the last frame of 0.9 s. The waves last a whole second, so they still
    // sound, and the levelling has had time to settle.
    return Render(e, kMixRate * 9 / 10)[size_t(kMixRate * 9 / 10 - 1) * kMixChannels];
  };
  EXPECT_EQ(endLevel({16000}), 16000) << "one effect is as it was made";
  const int two = endLevel({8000, 8000});
  // Left alone the two would add up to 16000. The sum must come out under 11200 yet above 4000, a
  // quarter, which is 12 dB down.
  EXPECT_LT(two, 16000 * 0.7) << "two as loud together are turned down";
  EXPECT_GT(two, 16000 / 4) << "by 12 dB at most";
  EXPECT_EQ(endLevel({1000, 1000}), 2000) << "quiet ones together are left alone";
}

TEST_F(Effects, PlayingTheSameEffectAgainRestartsIt) {
  std::vector<int> ramp;
  // Ten a frame, so a sample divided by ten is the frame of the wave it came from.
  for (int i = 0; i < 2000; ++i) ramp.push_back(i * 10);
  const auto r = Put("ramp.wav", audiotest::WaveBytes(kMixRate, 1, 16, ramp));
  engine.PlayWave("ramp", r);
  auto first = Render(engine, 500);
  EXPECT_EQ(first[2 * 499], 4990);
  EXPECT_EQ(first[2 * 499 + 1], 4990) << "mono reaches both sides";
  engine.PlayWave("ramp", r);
  auto again = Render(engine, 2);
  // From its start again, with the first play fading out over it.
  EXPECT_NEAR(again[0], 0 + 5000, 20);
  // One frame on, the new play is at 10 and the old one would be at 5010, less one step of a fade
  // that falls evenly over kEffectFadeFrames.
  EXPECT_NEAR(again[2], 10 + 5010 * (kEffectFadeFrames - 1) / kEffectFadeFrames, 20);
}

TEST_F(Effects, WavesOfOtherFormatsAreConvertedToTheMixer) {
  struct Case {
    const char* name;
    int rate, channels, bits;
    std::vector<int> frame;  // one frame, repeated
    int frames;
    int expectLeft, expectRight;  // level after conversion
    double expectSeconds;
  };
  // The expected level of the 8-bit case follows from its format: those samples are unsigned with
  // silence at 128, so 200 is 72 above it, and 72 * 256 = 18432 in 16 bits.
  const Case cases[] = {
      {"22050 mono", 22050, 1, 16, {6000}, 2205, 6000, 6000, 0.1},
      {"11025 mono 8-bit", 11025, 1, 8, {200}, 1103, 72 * 256, 72 * 256, 0.1},
      {"44100 stereo", kMixRate, 2, 16, {5000, -5000}, 4410, 5000, -5000, 0.1},
      {"48000 mono", 48000, 1, 16, {-7000}, 4800, -7000, -7000, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> samples;
    for (int i = 0; i < c.frames; ++i) samples.insert(samples.end(), c.frame.begin(), c.frame.end());
    engine.PlayWave(c.name, Put(std::string(c.name) + ".wav", audiotest::WaveBytes(c.rate, c.channels, c.bits, samples)));
    // Half a second is five times as long as each sound, so a wave played at the wrong rate shows
    // in the count as too many or too few sounding frames.
    auto out = Render(engine, kMixRate / 2);
    int sounding = 0;
    for (size_t i = 0; i < out.size(); i += 2) sounding += (out[i] != 0 || out[i + 1] != 0);
    // 0.1 s is 4410 frames, and 3% of that allows about 132 for what a converter adds or loses at
    // the ends.
    EXPECT_NEAR(sounding, c.expectSeconds * kMixRate, 0.03 * c.expectSeconds * kMixRate);
    // Well inside the sound, past the converters' edges.
    EXPECT_NEAR(out[2 * 2000], c.expectLeft, 300);
    EXPECT_NEAR(out[2 * 2000 + 1], c.expectRight, 300);
  }
}

TEST_F(Effects, AFileThatCannotBePlayedIsSilentAndStopsTheCurrentEffect) {
  // A full second long, so that in no case below can the silence come from the good sound simply
  // running out.
  const auto good = Put("good.wav", audiotest::ConstantWave(9000, kMixRate));
  // A plain wave header takes 44 bytes, so 30 stop inside it.
  std::string truncated = audiotest::ConstantWave(100, 1000).substr(0, 30);
  std::filesystem::create_directory(dir.File("folder.wav"));
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"missing", dir.File("missing.wav")},
      {"empty", Put("empty.wav", "")},
      {"text", Put("text.wav", "this is not a sound\n")},
      {"cut-off header", Put("cut.wav", truncated)},
      {"midi file", Put("tune.wav", audiotest::ShortTune())},
      {"a folder", dir.File("folder.wav")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.PlayWave("good", good);
    EXPECT_TRUE(AllEqual(Render(engine, 10), 9000));
    engine.PlayWave(c.name, c.path);
    // The play is over as far as callers can tell, while the fade checked next is still owed to
    // the listener.
    EXPECT_FALSE(engine.EffectIsPlaying());
    const auto fade = Render(engine, kEffectFadeFrames);
    EXPECT_GT(fade[0], 8000) << "the effect fades out";
    EXPECT_LT(fade[2 * (kEffectFadeFrames - 1)], 100);
    EXPECT_TRUE(AllEqual(Render(engine, 1000), 0));
  }
}

TEST_F(Effects, EachFileIsDecodedOnceAndFoundWithoutRegardToCase) {
  const auto path = Put("howl.wav", audiotest::ConstantWave(8000, 4410));
  engine.PlayWave("howl", path);
  EXPECT_TRUE(AllEqual(Render(engine, 10), 8000));
  // Changing the file afterwards changes nothing: the decoded sound is kept.
  // (Each play is heard once the one before has faded.)
  Put("howl.wav", audiotest::ConstantWave(-3000, 4410));
  engine.PlayWave("howl", path);
  Render(engine, kEffectFadeFrames);
  EXPECT_TRUE(AllEqual(Render(engine, 10), 8000));
  // No file of this spelling was written. Where file names heed case it can sound only because the
  // decoded sound is looked up without regard to case.
  engine.PlayWave("HOWL", dir.File("HOWL.WAV"));
  Render(engine, kEffectFadeFrames);
  EXPECT_TRUE(AllEqual(Render(engine, 10), 8000));
}

TEST_F(Effects, AWaveThatWouldDecodeToMoreThanAMinuteIsRefusedBeforeAnythingIsMade) {
  // Small files whose headers claim rates that stretch them to hours.
  struct Case {
    const char* name;
    int rate, frames;
    bool plays;
  };
  // The length is frames over rate: 7000 / 100 is 70 s. The first case is 64 KB of samples, yet at
  // the mixer's rate it would grow to 32768 * 44100, over 1.4 billion frames, so the refusal has
  // to come before converting.
  const Case cases[] = {
      {"one sample a second: nine hours", 1, 32768, false},
      {"a hundred a second: 70 s", 100, 7000, false},
      {"61 s at 8000", 8000, 61 * 8000, false},
      {"59 s at 8000", 8000, 59 * 8000, true},
  };
  const auto good = Put("good.wav", audiotest::ConstantWave(9000, kMixRate));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.PlayWave("good", good);
    Render(engine, 10);
    const auto path = Put(std::to_string(c.rate) + "-" + std::to_string(c.frames) + ".wav",
                          audiotest::WaveBytes(c.rate, 1, 16, std::vector<int>(size_t(c.frames), 4000)));
    engine.PlayWave("long", path);
    EXPECT_EQ(engine.EffectIsPlaying(), c.plays);
    // Lets the good sound fade out, so that the level read next is the long wave's alone.
    Render(engine, kEffectFadeFrames);
    if (c.plays) {
      EXPECT_NEAR(Render(engine, 100)[100], 4000, 100);
    }
  }
}

TEST(EffectOverMusic, ALoudEffectOverMusicIsTurnedDownNotClippedAndAloneItIsUntouched) {
  TempFolder dir;
  AudioEngine engine(Headless());
  ASSERT_TRUE(engine.HasInstruments());
  const int ceiling = int(kLimiterCeiling * 32767);
  // Just under the limiter's ceiling: alone the effect must pass unchanged, while nearly any music
  // added to it goes over.
  const int loud = ceiling - 300;
  dir.Write("loud.wav", audiotest::ConstantWave(loud, kMixRate));
  engine.PlayWave("loud", dir.File("loud.wav"));
  EXPECT_TRUE(AllEqual(Render(engine, 1000), loud)) << "under the ceiling: passed as it is";
  // With the 1000 frames above this is more than the effect's one second, so nothing of it is left
  // when the music starts.
  Render(engine, kMixRate);  // to its end
  // A long loud organ chord under the same effect.
  dir.Write("chord.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 1900, 48}, {0, 1900, 55}, {0, 1900, 60}}, 1920, 16)}));
  ASSERT_EQ(engine.Open(dir.File("chord.mid")), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(false), kMusicOk);
  engine.PlayWave("loud", dir.File("loud.wav"));
  auto out = Render(engine, kMixRate / 2);
  // The effect is a high constant, so the limited sum stays high as well. A sum that overflowed 16
  // bits would wrap round to large negative values and pull the lowest sample far down.
  int lowest = 32767, highest = -32768;
  for (int16_t s : out) lowest = std::min<int>(lowest, s), highest = std::max<int>(highest, s);
  EXPECT_LE(highest, ceiling + 1) << "never past the ceiling";
  EXPECT_GT(highest, ceiling - 1500);
  EXPECT_GT(lowest, ceiling / 2) << "no sample wrapped to the other sign";
  // The music still moves the sum: it is not flattened to a constant.
  EXPECT_GT(highest - lowest, 1000);
}

// ---- music ----

class Music : public ::testing::Test {
 protected:
  TempFolder dir;
  // Built with instruments, unlike the engine of the effects' tests, and declared after the folder
  // so that it goes first.
  AudioEngine engine{Headless()};
  // A failed ASSERT in SetUp keeps the test's body from running, so a missing soundfont gives this
  // one message instead of a string of puzzling ones.
  void SetUp() override { ASSERT_TRUE(engine.HasInstruments()) << "the General MIDI soundfont is missing"; }
  std::string Put(const std::string& name, const std::string& bytes) {
    dir.Write(name, bytes);
    return dir.File(name);
  }
};

TEST_F(Music, ThePlayersMusicLevelScalesTheMusicAndLeavesTheEffects) {
  const std::string piece = Put("tune.mid", audiotest::ShortTune());
  auto peakOf = [&](const platform::MixLevels& levels) {
    AudioEngine e(Headless());
    e.SetMixLevels(levels);
    // The level moves by a ramp. Without this block the start of the tune would still be heard at
    // the old level and raise the peak.
    Render(e, 512);  // the level reached before the music starts
    EXPECT_EQ(e.Open(piece), kMusicOk);
    EXPECT_EQ(e.PlayFromStart(false), kMusicOk);
    return RenderPeak(e, 0.5);
  };
  const int full = peakOf({1.0, 1.0});
  ASSERT_GT(full, 1000) << "the tune is heard";
  EXPECT_NEAR(peakOf({0.25, 1.0}), full / 4, full / 50);
  EXPECT_EQ(peakOf({0.0, 1.0}), 0) << "music off";
  // Equality holds only because two new engines render the same piece to the same samples.
  EXPECT_EQ(peakOf({1.0, 0.0}), full) << "the effects' level is not the music's";
}

// 200,000 note-ons at tick 0 and nothing after: a piece that would cost a
// core for as long as it repeats.
std::string FloodOfNotes() {
  // The first event has its status byte, 0x90; the later ones leave it out, as running status
  // allows, and are three bytes each: delta time 0, key, velocity. The whole track is about 600
  // KB.
  std::string events = {0, char(0x90), 0x3C, 0x40};
  for (int i = 1; i < 200000; ++i) events += std::string{0, 0x3C, 0x40};
  // The end-of-track event, again at delta 0, so that the piece has no length at all.
  events += std::string{0, char(0xFF), 0x2F, 0};
  std::string track = "MTrk";
  // A track chunk is its name, its length as four bytes with the highest first, and then its
  // events.
  audiotest::PutBe(track, uint32_t(events.size()), 4);
  return audiotest::MidiBytes({track + events});
}

TEST_F(Music, TheMusicGivesWayUnderDenseEffectsAndIsBackWithinASecond) {
  // A held organ chord; the effects on the left only, so that the right is the music alone.
  const std::string chord =
      Put("chord.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 30000, 48}, {0, 30000, 55}}, 30720, 16)}));
  ASSERT_EQ(engine.Open(chord), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(false), kMusicOk);
  // Mean power of the right channel in dB, so 3 dB less is half the power. The tiny term added
  // keeps the logarithm finite on pure silence. Each call also moves the music on by the time it
  // measures.
  auto rightRms = [&](double seconds) {
    const auto out = Render(engine, int(seconds * kMixRate));
    double sum = 0;
    for (size_t i = 1; i < out.size(); i += kMixChannels) sum += double(out[i]) * out[i];
    return 10 * std::log10(sum / double(out.size() / kMixChannels) + 1e-9);
  };
  // Dropped, so that the notes' attack does not count towards the level the later readings are
  // compared with.
  rightRms(0.5);
  const double before = rightRms(0.5);
  EXPECT_LT(engine.MusicDuckDb(), 0.01);
  const auto loud = Put("loud.wav", audiotest::ConstantWave(14000, kMixRate));
  platform::EffectPlacement left;
  // Panned wholly to the left, the effect adds nothing to the right, where any change must then be
  // the music's own.
  left.Pan = -1;
  engine.PlayEffect("loud", loud, left);
  // Gives the music time to come down before it is measured.
  rightRms(0.5);
  const double under = rightRms(0.3);
  EXPECT_LT(under, before - 3) << "the music gives way";
  EXPECT_GE(before - under, 0);
  EXPECT_LE(engine.MusicDuckDb(), kMostDuckDb + 0.01);
  // The effect has sounded for 0.5 + 0.3 s of its one second; the last fifth and a few frames more
  // see it out.
  Render(engine, kMixRate / 5 + 100);  // the effect ends
  ASSERT_FALSE(engine.EffectIsPlaying());
  Render(engine, kMixRate);
  EXPECT_LT(engine.MusicDuckDb(), 1.0) << "back within a second";
  EXPECT_NEAR(rightRms(0.3), before, 1.0);
  // Classic sound's mix: the music never gives way.
  engine.SetMixLevels({1.0, 1.0, false});
  engine.PlayEffect("loud", loud, left);
  rightRms(0.5);
  EXPECT_NEAR(rightRms(0.3), before, 1.0);
  EXPECT_EQ(engine.MusicDuckDb(), 0.0);
}

TEST_F(Music, OpenRefusesWhatIsNotAMidiFile) {
  std::filesystem::create_directory(dir.File("folder.mid"));
  const std::string tune = audiotest::ShortTune();
  std::string smpte = tune;
  // Bytes 12 and 13 are the header's division. With the top bit set it means time code: 0xE7 is
  // -25 as a signed byte.
  smpte[12] = char(0xE7), smpte[13] = char(40);  // 25 frames of 40 ticks
  std::string trackTooLong = tune;
  // Byte 18 is the highest of the track's four length bytes, after the 14-byte header chunk and
  // the four letters of MTrk.
  trackTooLong[18] = char(0x7F);  // track length far beyond the file
  // A file too big to be music, without writing its bytes.
  const std::string big = Put("big.mid", tune);
  // Lengthening the file leaves the valid tune at its front, so the size is the one reason left to
  // refuse it.
  ASSERT_EQ(::truncate(big.c_str(), kMaxMidiFileBytes + 1), 0);
  struct Case {
    const char* name;
    std::string path;
    int32_t expect;
  };
  const Case cases[] = {
      {"missing", dir.File("none.mid"), kMusicFileNotFound},
      {"a folder", dir.File("folder.mid"), kMusicFileNotFound},
      {"empty", Put("empty.mid", ""), kMusicNotMidi},
      {"text", Put("text.mid", "MIDI music goes here\n"), kMusicNotMidi},
      {"wave", Put("wave.mid", audiotest::ConstantWave(1, 100)), kMusicNotMidi},
      {"header only", Put("head.mid", tune.substr(0, 14)), kMusicNotMidi},
      {"cut in the track", Put("cut.mid", tune.substr(0, tune.size() - 5)), kMusicNotMidi},
      {"track past the end", Put("long.mid", trackTooLong), kMusicNotMidi},
      {"time-code division", Put("smpte.mid", smpte), kMusicNotMidi},
      {"too big", big, kMusicFileTooBig},
      {"a flood of notes in an instant", Put("flood.mid", FloodOfNotes()), kMusicTooCostly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused piece leaves nothing open, so playing fails with its own code and, though a notice
    // is asked for, posts none.
    EXPECT_EQ(engine.Open(c.path), c.expect);
    EXPECT_FALSE(engine.IsOpen());
    EXPECT_EQ(engine.PlayFromStart(true), kMusicNotOpen);
    EXPECT_TRUE(Notices(engine).empty());
  }
}

TEST_F(Music, APieceSoundsAndItsEndIsNoticedOnTime) {
  ASSERT_EQ(engine.Open(Put("tune.mid", audiotest::ShortTune())), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  EXPECT_GT(RenderPeak(engine, 0.1), 500);
  EXPECT_TRUE(Notices(engine).empty());
  const auto took = RenderUntilStopped(engine, 3.0);
  ASSERT_TRUE(took.has_value());
  // The piece lasts 0.25 s; its end is seen within the next block, not seconds later.
  EXPECT_NEAR(double(*took + kMixRate / 10) / kMixRate, 0.25, 0.03);
  EXPECT_EQ(Notices(engine), std::vector<int>{kNoticeSuccessful});
  EXPECT_TRUE(engine.IsOpen());
  // Renders far past the end, to catch a second notice for the same play.
  RenderPeak(engine, 1.0);
  EXPECT_TRUE(Notices(engine).empty()) << "one notice per play";
  // Played again it starts from its beginning and sounds again.
  ASSERT_EQ(engine.PlayFromStart(false), kMusicOk);
  EXPECT_GT(RenderPeak(engine, 0.1), 500);
  ASSERT_TRUE(RenderUntilStopped(engine, 3.0).has_value());
  EXPECT_TRUE(Notices(engine).empty()) << "no notice without notify";
}

TEST(MusicSettings, TheChosenInterpolationIsTheOneHeard) {
  // A high note, far above its sample's pitch, without reverb or chorus: the
  // interpolation's order shows in every sample.
  TempFolder dir;
  dir.Write("high.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 240, 100}}, 480)}));
  auto render = [&](int order) {
    EngineOptions o = Headless();
    o.Reverb = o.Chorus = false;
    o.Interpolation = order;
    AudioEngine e(o);
    EXPECT_EQ(e.Open(dir.File("high.mid")), kMusicOk);
    std::vector<int16_t> out;
    for (int play = 0; play < 2; ++play) {  // the second play starts from a reset synthesiser
      EXPECT_EQ(e.PlayFromStart(false), kMusicOk);
      audiotest::RenderPeak(e, 0.2, &out);
    }
    return out;
  };
  // Whole renders are compared, so one differing sample is enough to tell two orders apart, while
  // the last check needs every sample to agree.
  const auto linear = render(1), fourth = render(4), seventh = render(7);
  EXPECT_NE(linear, fourth);
  EXPECT_NE(fourth, seventh);
  EXPECT_EQ(fourth, render(EngineOptions{}.Interpolation)) << "the default is the fourth order";
}

// The level of the tone at hz in the left channel of frames [from, from + n)
// of s, in dB of full scale (a Hann-windowed correlation).
double ToneAt(const std::vector<int16_t>& s, double hz, size_t from, size_t n) {
  // The Hann window averages one half and correlating a sine with its own frequency halves it
  // again, so a tone of amplitude A sums to A * n / 4. The factor 4 / n gives A back, and a
  // full-scale sine reads 0 dB. The caller must see that from + n frames exist.
  double re = 0, im = 0;
  for (size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n));
    const double x = s[(from + i) * kMixChannels] / 32768.0 * w;
    re += x * std::cos(2 * M_PI * hz * double(i) / kMixRate);
    im += x * std::sin(2 * M_PI * hz * double(i) / kMixRate);
  }
  return 20 * std::log10(4 * std::sqrt(re * re + im * im) / double(n) + 1e-12);
}

TEST(MusicSettings, ResampledFromTheSynthesisersRateANoteKeepsItsPitchAndNothingIsAdded) {
  // A high flute note, nearly a sine, rendered at the mixer's rate and at the
  // synthesiser's own, resampled. A resampler that slipped at the seams of
  // its input would make it sharp, with sidebands at the rate of the seams.
  TempFolder dir;
  dir.Write("flute.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 3800, 108}}, 3840, 73)}));
  struct Tone {
    double Hz, Level, Sidebands;
  };
  // The note at its strongest, and the strongest of its sidebands at the
  // rate of the blocks and at 100 Hz.
  auto render = [&](int rate, int block, int sidebandsOf) {
    EngineOptions o = Headless();
    o.Reverb = o.Chorus = false;
    o.SynthRate = rate;
    AudioEngine e(o);
    EXPECT_EQ(e.Open(dir.File("flute.mid")), kMusicOk);
    EXPECT_EQ(e.PlayFromStart(false), kMusicOk);
    // One and a half seconds are 66150 frames; the window below ends at 22050 + 32768 = 54818.
    std::vector<int16_t> out(size_t(kMixRate) * 3 / 2 * kMixChannels);
    for (size_t at = 0; at < out.size(); at += size_t(block) * kMixChannels)
      e.Render(out.data() + at, int(std::min(size_t(block), (out.size() - at) / kMixChannels)));
    constexpr size_t kFrom = kMixRate / 2, kWindow = 32768;  // past the attack
    Tone t{0, -999, -999};
    // Key 108 is 4186 Hz in equal temperament. Searching around it in quarter-hertz steps finds
    // the pitch really played, so a sharp or flat result shows as a different Hz and not merely as
    // a weaker tone.
    for (double hz = 4170; hz <= 4230; hz += 0.25) {
      const double level = ToneAt(out, hz, kFrom, kWindow);
      if (level > t.Level) t.Hz = hz, t.Level = level;
    }
    // A fault repeated at every block seam would show as tones that far to either side of the
    // note: blocks of 512 put them 44100 / 512, about 86 Hz, away.
    for (const double seams : {double(kMixRate) / sidebandsOf, 100.0})
      for (const double side : {t.Hz - seams, t.Hz + seams}) t.Sidebands = std::max(t.Sidebands, ToneAt(out, side, kFrom, kWindow));
    return t;
  };
  for (const int block : {512, kMixRate / 40, 300}) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    // Always rendered in blocks of 512, but measured at the sideband places of the block under
    // test, so that both renders are compared at the same frequencies.
    const Tone native = render(kMixRate, 512, block);
    ASSERT_GT(native.Level, -30.0) << "the note sounds";
    const Tone resampled = render(EngineOptions{}.SynthRate, block, block);
    EXPECT_NEAR(resampled.Hz, native.Hz, 0.5);
    EXPECT_NEAR(resampled.Level, native.Level, 0.5);
    // (or 80 dB under the note, where the note alone may be lower still)
    EXPECT_LT(resampled.Sidebands, std::max(native.Sidebands + 3, resampled.Level - 80))
        << "the note alone has sidebands " << native.Sidebands - native.Level << " dB under it";
  }
}

TEST_F(Music, EveryNoticeWakesTheHookAsItIsPosted) {
  std::vector<std::string> seen;
  // The hook runs inside the engine call that posts the notice, which is why the counts below can
  // be read straight after PlayFromStart or a render.
  engine.SetNoticeHook([&] { seen.push_back("posted"); });
  ASSERT_EQ(engine.Open(Put("tune.mid", audiotest::ShortTune())), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  RenderPeak(engine, 0.1);
  EXPECT_TRUE(seen.empty()) << "nothing to tell while it plays";
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);  // the first play superseded
  EXPECT_EQ(seen.size(), 1u);
  ASSERT_TRUE(RenderUntilStopped(engine, 3.0).has_value());
  EXPECT_EQ(seen.size(), 2u) << "the end, in the block that saw it";
  // The hook only tells that something was posted. The notices themselves wait in order until they
  // are taken.
  EXPECT_EQ(Notices(engine), (std::vector<int>{kNoticeSuperseded, kNoticeSuccessful}));
  RenderPeak(engine, 1.0);
  ASSERT_EQ(engine.PlayFromStart(false), kMusicOk);
  ASSERT_TRUE(RenderUntilStopped(engine, 3.0).has_value());
  EXPECT_EQ(seen.size(), 2u) << "no notice, no word";
  // The hook refers to a local of this test, while the engine belongs to the fixture and outlives
  // it, so it must be gone before the test returns.
  engine.SetNoticeHook(nullptr);
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  engine.StopAll();
  EXPECT_EQ(seen.size(), 2u) << "a hook taken away is not called";
  EXPECT_EQ(Notices(engine), std::vector<int>{kNoticeAborted});
}

TEST_F(Music, APieceEndsWhenItsNotesAreReleasedNotWhenTheyHaveDiedAway) {
  // The last note-off comes at the last tick; a piano's release rings far longer.
  ASSERT_EQ(engine.Open(Put("tune.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 480, 60}}, 480)}))), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  const auto took = RenderUntilStopped(engine, 3.0);
  ASSERT_TRUE(took.has_value());
  EXPECT_LT(double(*took) / kMixRate, 0.30);
}

TEST_F(Music, AHeldNoteWithoutItsNoteOffDoesNotHoldTheEndForever) {
  std::string track = "MTrk";
  // The length is given because the bytes hold zeros, at which a plain C string would end. They
  // select program 16, start key 60, and end the track after a delta of 0x83 0x60, which is 3 *
  // 128 + 96 = 480 ticks.
  std::string t = std::string("\x00\xC0\x10\x00\x90\x3C\x64\x83\x60\xFF\x2F\x00", 12);  // organ on, never off
  audiotest::PutBe(track, uint32_t(t.size()), 4);
  ASSERT_EQ(engine.Open(Put("hang.mid", audiotest::MidiBytes({track + t}))), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  ASSERT_TRUE(RenderUntilStopped(engine, 5.0).has_value());
  EXPECT_EQ(Notices(engine), std::vector<int>{kNoticeSuccessful});
}

TEST_F(Music, AnInterruptedPlayReportsNoSuccess) {
  const auto a = Put("a.mid", audiotest::ShortTune(60));
  const auto b = Put("b.mid", audiotest::ShortTune(67));
  struct Case {
    const char* name;
    std::function<void()> interrupt;
    std::vector<int> expect;  // every notice up to long after the piece's end
    bool stillOpen;
  };
  // Playing again replaces the old play and keeps the piece open; stopping or opening another
  // aborts it. With b opened the engine is still open, but on b, which nobody has started.
  const Case cases[] = {
      {"played again", [&] { engine.PlayFromStart(true); }, {kNoticeSuperseded, kNoticeSuccessful}, true},
      {"played again, no notify", [&] { engine.PlayFromStart(false); }, {kNoticeSuperseded}, true},
      {"stop all", [&] { engine.StopAll(); }, {kNoticeAborted}, false},
      {"another opened", [&] { engine.Open(b); }, {kNoticeAborted}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(engine.Open(a), kMusicOk);
    ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
    RenderPeak(engine, 0.1);
    c.interrupt();
    // Longer than the quarter second the tune lasts, so a success wrongly posted for the
    // interrupted play would be in the queue by now.
    RenderPeak(engine, 1.0);
    EXPECT_EQ(Notices(engine), c.expect);
    EXPECT_EQ(engine.IsOpen(), c.stillOpen);
    EXPECT_FALSE(engine.IsPlaying());
  }
}

TEST_F(Music, AnInterruptedPlayWithoutNotifyReportsNothing) {
  ASSERT_EQ(engine.Open(Put("a.mid", audiotest::ShortTune())), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(false), kMusicOk);
  RenderPeak(engine, 0.1);
  engine.StopAll();
  RenderPeak(engine, 1.0);
  EXPECT_TRUE(Notices(engine).empty());
}

TEST_F(Music, StoppingDropsASuccessNoticeThatIsStillWaiting) {
  ASSERT_EQ(engine.Open(Put("a.mid", audiotest::ShortTune())), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  ASSERT_TRUE(RenderUntilStopped(engine, 3.0).has_value());
  // The end was noticed, but the music is closed before anyone took the notice.
  engine.StopAll();
  // No abort is posted either, as the play had already ended by itself when the music was stopped.
  EXPECT_TRUE(Notices(engine).empty());
}

TEST_F(Music, StopAllReleasesSoundingNotes) {
  // An organ chord held for seconds: without a release it would sound on.
  ASSERT_EQ(engine.Open(Put("organ.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 3800, 48}, {0, 3800, 55}}, 3840, 16)}))),
            kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(false), kMusicOk);
  EXPECT_GT(RenderPeak(engine, 0.3), 1000);
  engine.StopAll();
  // The release and the reverb may still ring in this half second, so it is not judged; the next
  // stretch must be nearly silent.
  RenderPeak(engine, 0.5);
  EXPECT_LT(RenderPeak(engine, 0.3), 100);
}

TEST_F(Music, APieceTheSequencerCannotTakeIsReportedAsAFailure) {
  // Well formed, but more tracks than the sequencer holds.
  std::vector<std::string> tracks(129, audiotest::TrackChunk({{0, 240, 60}}, 480));
  ASSERT_EQ(engine.Open(Put("many.mid", audiotest::MidiBytes(tracks))), kMusicOk);
  // Open and PlayFromStart both succeed. The trouble shows only once rendering begins, so it can
  // be told only by a notice, and the piece stays open.
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  ASSERT_TRUE(RenderUntilStopped(engine, 1.0).has_value());
  EXPECT_EQ(Notices(engine), std::vector<int>{kNoticeFailure});
  EXPECT_TRUE(engine.IsOpen());
}

TEST(MusicWithoutInstruments, OpenFailsWithNoDeviceWhileEffectsStillPlay) {
  TempFolder dir;
  platform::audio::EngineOptions o = Headless();
  o.SoundFont = dir.File("no-such.sf2");
  AudioEngine engine(o);
  EXPECT_FALSE(engine.HasInstruments());
  dir.Write("tune.mid", audiotest::ShortTune());
  EXPECT_EQ(engine.Open(dir.File("tune.mid")), kMusicNoDevice);
  dir.Write("a.wav", audiotest::ConstantWave(5000, 100));
  // Effects need no soundfont, so the failed Open must not touch them.
  engine.PlayWave("a", dir.File("a.wav"));
  EXPECT_TRUE(AllEqual(Render(engine, 100), 5000));
}

TEST(MusicErrorTexts, EveryCodeHasItsOwnTextAndUnknownCodesNone) {
  const std::pair<int32_t, const char*> known[] = {
      {kMusicNoDevice, "No sound device is available."},
      {kMusicNotMidi, "The file is not a MIDI file."},
      {kMusicFileNotFound, "The music file cannot be found or cannot be read."},
      {kMusicFileTooBig, "The file is too large to be a MIDI file."},
      {kMusicNotOpen, "No music is open."},
      {kMusicCannotStart, "The music could not be started."},
      {kMusicTooCostly, "The music has more notes a second than can be played."},
  };
  for (const auto& [code, text] : known) {
    char buf[128];
    ASSERT_TRUE(MusicErrorText(code, buf, sizeof buf)) << code;
    EXPECT_STREQ(buf, text);
  }
  // Seven letters and the NUL fill the buffer, so any write by a refused call would show in the
  // comparison below.
  char buf[8] = "xxxxxxx";
  EXPECT_FALSE(MusicErrorText(0, buf, sizeof buf));
  EXPECT_FALSE(MusicErrorText(12345, buf, sizeof buf));
  EXPECT_STREQ(buf, "xxxxxxx") << "untouched";
  // With no room even for the NUL the call must refuse, although the code is a known one.
  EXPECT_FALSE(MusicErrorText(kMusicNotMidi, buf, 0));
  ASSERT_TRUE(MusicErrorText(kMusicNotMidi, buf, sizeof buf));
  EXPECT_STREQ(buf, "The fil") << "cut to the buffer, NUL kept";
}

// ---- the device ----

TEST(AudioDevice, WithoutAUsableSoundCardTheDummyDriverRunsTheMixer) {
  // Set before the engine is built, because SDL picks its driver when audio is started.
  EnvironmentValue driver("SDL_AUDIODRIVER", "no-such-driver");
  platform::audio::EngineOptions o;
  o.SoundFont.clear();
  AudioEngine engine(o);
  EXPECT_TRUE(engine.HasDevice());
  EXPECT_EQ(engine.DriverName(), "dummy");
  EXPECT_EQ(engine.DeviceBufferFrames(), 1024) << "a long buffer, so that its sleeps keep time";
}

TEST(AudioDevice, TheDeviceCallbackPlaysMusicToItsEndAndTheEffect) {
  TempFolder dir;
  const std::string out = dir.File("out.raw");
  // SDL's disk driver writes what a sound card would play to a raw file. With a delay of 0 it does
  // not wait between buffers, so the test need not last as long as the sound.
  EnvironmentValue driver("SDL_AUDIODRIVER", "disk");
  EnvironmentValue file("SDL_DISKAUDIOFILE", out.c_str());
  EnvironmentValue delay("SDL_DISKAUDIODELAY", "0");
  dir.Write("tune.mid", audiotest::ShortTune());
  dir.Write("a.wav", audiotest::ConstantWave(-20000, 2000));
  {
    // Kept in a scope of its own: the engine has to be gone, and its device closed, before the
    // file is read back.
    AudioEngine engine;
    ASSERT_TRUE(engine.HasDevice());
    ASSERT_EQ(engine.DriverName(), "disk");
    // The effect first: it plays while the soundfont is read, and the music after it.
    engine.PlayWave("a", dir.File("a.wav"));
    ASSERT_EQ(engine.Open(dir.File("tune.mid")), kMusicOk);
    ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
    // Driven by the music the device has taken, never by the clock: the disk
    // driver runs at full speed, faster than the music thread, whose music
    // comes between gaps of silence.
    const int64_t start = engine.MusicFramesHeard();
    // The wait ends at the first notice or after ten seconds' worth of music taken by the device,
    // so a play that never ends fails the check below instead of hanging the test.
    int flags = 0;
    while (!engine.TakeNotice(flags) && engine.MusicFramesHeard() - start < 10 * kMixRate) std::this_thread::yield();
    EXPECT_EQ(flags, kNoticeSuccessful);
  }
  const std::vector<int16_t> samples = audiotest::ReadRawSamples(out);
  ASSERT_GT(samples.size(), size_t(kMixRate / 4));
  // The effect's place is not known beforehand, so it is searched for by its level of -20000. The
  // index counts samples, not frames.
  size_t effectAt = 0;
  while (effectAt < samples.size() && samples[effectAt] > -15000) ++effectAt;
  ASSERT_LT(effectAt, samples.size()) << "the effect was mixed";
  int peakAfterEffect = 0;
  // Skips the effect's 2000 frames and the length of a fade, times two for the channels, so that
  // what is left to measure cannot be the effect itself.
  for (size_t i = effectAt + 2 * (2000 + kEffectFadeFrames); i < samples.size(); ++i)
    peakAfterEffect = std::max(peakAfterEffect, std::abs(int(samples[i])));
  EXPECT_GT(peakAfterEffect, 500) << "the music was mixed";
}

}  // namespace
