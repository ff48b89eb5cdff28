// Music rendered ahead of the output: what is heard, when a piece's end is
// noticed, and how soon a stop is heard, against the same music rendered as
// it is heard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio_test_util.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace {

using namespace platform::audio;
using audiotest::Note;

// 1.5 s: a tune on the piano over a held organ chord that lasts to the last
// tick, so that each end rings into the next round.
std::string RoundPiece() {
  std::vector<Note> tune;
  for (uint32_t i = 0; i < 10; ++i) tune.push_back({i * 240, 200, int(60 + (i * 5) % 12)});
  return audiotest::MidiBytes({audiotest::TrackChunk(tune, 2880, 0, 250000, 0),
                               audiotest::TrackChunk({{0, 2880, 48}, {0, 2880, 55}}, 2880, 16, 250000, 1)});
}

struct Heard {
  std::vector<int16_t> Out;
  std::vector<std::pair<int64_t, int>> Notices;  // the frame each was taken at, and its flags
  std::vector<int64_t> Ended;                     // frames where IsPlaying turned false
};

// Plays the piece for seconds in blocks of the given size, as the game does:
// each end starts it again; an effect plays once along the way.
Heard PlayRounds(const std::string& piece, const std::string& effect, int lead, int block, double seconds) {
  EngineOptions o = audiotest::Headless();
  o.PitchSpread = 0;
  o.GainSpreadDb = 0;
  o.MusicLeadFrames = lead;
  AudioEngine e(o);
  Heard h;
  EXPECT_EQ(e.Open(piece), kMusicOk);
  EXPECT_EQ(e.PlayFromStart(true), kMusicOk);
  std::vector<int16_t> buf(size_t(block) * kMixChannels);
  bool wasPlaying = true, effectPlayed = false;
  while (e.FramesRendered() < int64_t(seconds * kMixRate)) {
    e.Render(buf.data(), block);
    h.Out.insert(h.Out.end(), buf.begin(), buf.end());
    if (!effectPlayed && e.FramesRendered() >= kMixRate) {
      e.PlayWave("a", effect);
      effectPlayed = true;
    }
    const bool playing = e.IsPlaying();
    if (wasPlaying && !playing) h.Ended.push_back(e.FramesRendered());
    wasPlaying = playing;
    int flags;
    while (e.TakeNotice(flags)) {
      h.Notices.emplace_back(e.FramesRendered(), flags);
      if (flags == kNoticeSuccessful) {
        e.PlayFromStart(true);
        wasPlaying = true;
      }
    }
  }
  return h;
}

class MusicAhead : public ::testing::Test {
 protected:
  TempFolder dir;
  void SetUp() override {
    dir.Write("round.mid", RoundPiece());
    dir.Write("a.wav", audiotest::ConstantWave(6000, 4000));
  }
};

TEST_F(MusicAhead, WhatIsHeardAndWhenEachEndIsNoticedAreAsWithoutIt) {
  const Heard live = PlayRounds(dir.File("round.mid"), dir.File("a.wav"), 0, 512, 5.0);
  ASSERT_GE(live.Notices.size(), 3u) << "the piece went round";
  for (const int lead : {512, 4096, 16384, 5 * kMixRate}) {
    SCOPED_TRACE("lead " + std::to_string(lead));
    const Heard ahead = PlayRounds(dir.File("round.mid"), dir.File("a.wav"), lead, 512, 5.0);
    EXPECT_EQ(ahead.Notices, live.Notices);
    EXPECT_EQ(ahead.Ended, live.Ended);
    EXPECT_TRUE(ahead.Out == live.Out) << "the same samples";
  }
}

TEST_F(MusicAhead, BlocksOfAnySizeSeeEachEndWithinABlock) {
  // Callers that render in blocks of their own (the tools' 25 ms) see the
  // end in the block that reaches it, lead or none: each round, from its
  // start to the notice of its end, lasts as long give or take a block.
  for (const int block : {300, kMixRate / 40, 2048}) {
    SCOPED_TRACE("block " + std::to_string(block));
    const Heard live = PlayRounds(dir.File("round.mid"), dir.File("a.wav"), 0, block, 5.0);
    const Heard ahead = PlayRounds(dir.File("round.mid"), dir.File("a.wav"), 16384, block, 5.0);
    ASSERT_EQ(ahead.Notices.size(), live.Notices.size());
    ASSERT_GE(live.Notices.size(), 3u);
    for (size_t i = 0; i < live.Notices.size(); ++i) {
      SCOPED_TRACE("round " + std::to_string(i));
      EXPECT_EQ(ahead.Notices[i].second, live.Notices[i].second);
      const int64_t began = i ? live.Notices[i - 1].first : 0, beganAhead = i ? ahead.Notices[i - 1].first : 0;
      EXPECT_LE(std::abs((ahead.Notices[i].first - beganAhead) - (live.Notices[i].first - began)), int64_t(block) + 512);
    }
  }
}

// The level of each stretch of ms milliseconds of frames [from, to), in dB
// of full scale.
std::vector<double> Levels(const std::vector<int16_t>& s, size_t from, size_t to, int ms = 10) {
  std::vector<double> out;
  const size_t step = size_t(kMixRate) * ms / 1000;
  for (size_t f = from; f + step <= to; f += step) {
    double sum = 0;
    for (size_t i = f * kMixChannels; i < (f + step) * kMixChannels; ++i) sum += double(s[i]) * s[i];
    out.push_back(10 * std::log10(sum / double(step * kMixChannels) / (32768.0 * 32768.0) + 1e-12));
  }
  return out;
}

// When the sound after frame from has given out 90 % of its energy (over
// the rest of s), in frames after from.
int64_t NinetyPercentIn(const std::vector<int16_t>& s, size_t from) {
  double total = 0, sum = 0;
  for (size_t i = from * kMixChannels; i < s.size(); ++i) total += double(s[i]) * s[i];
  for (size_t i = from * kMixChannels; i < s.size(); ++i)
    if ((sum += double(s[i]) * s[i]) >= 0.9 * total) return int64_t(i / kMixChannels - from);
  return int64_t(s.size() / kMixChannels - from);
}

TEST_F(MusicAhead, AStopOrARestartInMidPieceIsHeardWhenItIsAsked) {
  // An organ chord held for seconds. Stopped, what follows is its release,
  // not more of the chord that was rendered ahead.
  // Played again or replaced, what follows sounds as without a lead.
  dir.Write("organ.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 3800, 48}, {0, 3800, 55}}, 3840, 16)}));
  struct Case {
    const char* name;
    void (*cut)(AudioEngine&, const std::string&);
  };
  const Case cases[] = {
      {"stopped", [](AudioEngine& e, const std::string&) { e.StopAll(); }},
      {"restarted", [](AudioEngine& e, const std::string&) { e.PlayFromStart(true); }},
      {"replaced", [](AudioEngine& e, const std::string& other) {
         e.Open(other);
         e.PlayFromStart(true);
       }},
  };
  const int cut = kMixRate / 2;
  auto render = [&](const Case& c, int lead) {
    EngineOptions o = audiotest::Headless();
    o.MusicLeadFrames = lead;
    AudioEngine e(o);
    EXPECT_EQ(e.Open(dir.File("organ.mid")), kMusicOk);
    e.PlayFromStart(true);
    std::vector<int16_t> out;
    audiotest::RenderPeak(e, double(cut) / kMixRate, &out);
    c.cut(e, dir.File("round.mid"));
    audiotest::RenderPeak(e, 0.5, &out);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto live = render(c, 0), ahead = render(c, 16384);
    ASSERT_EQ(live.size(), ahead.size());
    EXPECT_TRUE(std::equal(live.begin(), live.begin() + cut * kMixChannels, ahead.begin())) << "the same up to the cut";
    if (std::string(c.name) == "stopped") {
      // The release comes as soon, give or take the resampler's own block.
      EXPECT_LT(NinetyPercentIn(live, cut), kMixRate / 10) << "the release is short";
      EXPECT_NEAR(double(NinetyPercentIn(ahead, cut)), double(NinetyPercentIn(live, cut)), 0.02 * kMixRate);
    } else {
      // Over 50 ms at a time: the resampler may put a note's start a few
      // milliseconds either way.
      const auto a = Levels(live, cut, cut + kMixRate / 2, 50), b = Levels(ahead, cut, cut + kMixRate / 2, 50);
      for (size_t i = 1; i < a.size(); ++i) EXPECT_NEAR(b[i], a[i], 2.0) << "at " << (i * 50) << " ms after the cut";
    }
  }
}

TEST_F(MusicAhead, OnADeviceAnEndIsNoticedWhenTheOutputReachesIt) {
  // The dummy card plays in real time, so the music is truly rendered ahead:
  // the notice must wait for the output, not come when the synthesiser is done.
  // Counted in frames of music the mixer took: a music thread held up by a
  // loaded machine leaves gaps of silence that are no part of the piece.
  EnvironmentValue driver("SDL_AUDIODRIVER", "dummy");
  dir.Write("second.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 1800, 60}}, 1920)}));  // 1 s
  AudioEngine engine;
  ASSERT_TRUE(engine.HasDevice());
  ASSERT_TRUE(engine.HasInstruments());
  // Where the output was found at the end, and how far it had got when the
  // notice was posted, both as the hook sees them.
  std::atomic<int64_t> decidedAt{-2}, postedAt{-1};
  engine.SetNoticeHook([&] {
    decidedAt = engine.LastEndHeardAt();
    postedAt = engine.MusicFramesHeard();
  });
  ASSERT_EQ(engine.Open(dir.File("second.mid")), kMusicOk);
  ASSERT_EQ(engine.LastEndHeardAt(), -1);
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  // Carried out when the call returns: the frame the play is heard from is known.
  const int64_t startedAt = engine.LastChangeHeardAt();
  ASSERT_GE(startedAt, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (postedAt < 0 && std::chrono::steady_clock::now() < limit) {
    EXPECT_TRUE(engine.IsPlaying() || postedAt >= 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(postedAt.load(), 0) << "no notice";
  // Posted only once the output had been found at the end; posted when the
  // synthesiser got there, it would have come with the end not yet heard.
  ASSERT_GE(decidedAt.load(), 0) << "the notice came before the output reached the end";
  EXPECT_GE(postedAt.load(), decidedAt.load());
  EXPECT_GE(double(postedAt - startedAt) / kMixRate, 0.94 - 0.04);
  // Found where the same piece ends when its owner renders it, block by
  // block, give or take the 50 ms in which the synthesiser sees an end (it
  // renders ahead in other runs here) and the block the callback looks at
  // once. In frames the mixer took, however late the threads ran; the music
  // thread posts the notice after, when it gets the word.
  int64_t ownEnd = -1;
  {
    AudioEngine own(audiotest::Headless());
    ASSERT_EQ(own.Open(dir.File("second.mid")), kMusicOk);
    ASSERT_EQ(own.PlayFromStart(true), kMusicOk);
    const int64_t ownStart = own.LastChangeHeardAt();
    std::vector<int16_t> buf(512 * kMixChannels);
    while (own.IsPlaying() && own.FramesRendered() < 5 * kMixRate) own.Render(buf.data(), 512);
    ASSERT_FALSE(own.IsPlaying());
    ownEnd = own.LastEndHeardAt() - ownStart;
  }
  // Its last note ends at 0.94 s.
  EXPECT_GE(double(ownEnd) / kMixRate, 0.94 - 0.04);
  EXPECT_GE(double(decidedAt - startedAt) / kMixRate, 0.94 - 0.04);
  EXPECT_NEAR(double(decidedAt - startedAt), double(ownEnd), 0.05 * kMixRate + 512);
  int flags = 0;
  EXPECT_TRUE(engine.TakeNotice(flags));
  EXPECT_EQ(flags, kNoticeSuccessful);
  EXPECT_FALSE(engine.IsPlaying());
}

TEST_F(MusicAhead, OnADeviceAStopIsHeardAtOnce) {
  // The disk driver, paced as a card: what it wrote shows where the chord
  // gave way to its release.
  const std::string out = dir.File("out.raw");
  EnvironmentValue driver("SDL_AUDIODRIVER", "disk");
  EnvironmentValue file("SDL_DISKAUDIOFILE", out.c_str());
  EnvironmentValue delay("SDL_DISKAUDIODELAY", "11");
  dir.Write("organ.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 7600, 48}, {0, 7600, 55}}, 7680, 16)}));
  // The stop is heard from some frame between these two.
  int64_t askedAt = 0, stoppedAt = 0;
  int queued = 0;
  {
    AudioEngine engine;
    ASSERT_TRUE(engine.HasDevice());
    ASSERT_EQ(engine.DriverName(), "disk");
    queued = engine.MusicQueueFrames();
    ASSERT_EQ(engine.Open(dir.File("organ.mid")), kMusicOk);
    ASSERT_EQ(engine.PlayFromStart(false), kMusicOk);
    while (engine.FramesRendered() < kMixRate) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    askedAt = engine.FramesRendered();
    engine.StopAll();
    stoppedAt = engine.FramesRendered();
    while (engine.FramesRendered() < stoppedAt + kMixRate / 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::vector<int16_t> samples = audiotest::ReadRawSamples(out);
  ASSERT_GT(samples.size(), size_t(stoppedAt + kMixRate / 2) * kMixChannels);
  const double held = Levels(samples, size_t(askedAt) - kMixRate / 5, size_t(askedAt) - kMixRate / 5 + 441)[0];
  ASSERT_GT(held, -40) << "the chord sounds, 200 ms before the stop";
  // Once what was on its way to the card has played (the music queue, the
  // buffer and the fade) the chord is in its release: 6 dB down and falling.
  // Had the stop waited for what was rendered ahead, the chord would sound on
  // for up to a second.
  const auto levels = Levels(samples, size_t(stoppedAt), size_t(stoppedAt) + kMixRate / 2);
  // in 10 ms steps
  const size_t after = size_t(queued + 512 + kMixRate / 100 + kMixRate / 100 - 1) / size_t(kMixRate / 100);
  ASSERT_LT(after + 10, levels.size());
  EXPECT_LT(levels[after + 5], held - 6);
  EXPECT_LT(levels[after + 10], levels[after]);
}

}  // namespace
