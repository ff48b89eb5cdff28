// The audio's threads against each other on a running card: the callback
// never waits for the music thread or the callers, and plays, stops and
// replacements asked from two threads at once keep every promise. Run under
// ThreadSanitizer (./test.sh --tsan) these are also where a shared field
// touched without its hand-over is reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio_test_util.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace {

using namespace platform::audio;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits until done() holds, for at most a generous ceiling; whether it held.
template <typename Done>
bool WaitFor(Done done, std::chrono::seconds ceiling = 30s) {
  const auto limit = Clock::now() + ceiling;
  while (!done()) {
    if (Clock::now() > limit) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class AudioThreads : public ::testing::Test {
 protected:
  EnvironmentValue driver{"SDL_AUDIODRIVER", "dummy"};  // paced as a card, heard by nobody
  TempFolder dir;
  void SetUp() override {
    dir.Write("short.mid", audiotest::ShortTune());  // 0.25 s
    dir.Write("chord.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 1900, 48}, {0, 1900, 55}}, 1920, 16)}));
    dir.Write("a.wav", audiotest::ConstantWave(8000, 30000));
    dir.Write("b.wav", audiotest::ConstantWave(-8000, 300));
  }
};

TEST_F(AudioThreads, TheCardPlaysOnWhileTheMusicThreadIsHeldInsideTheEngine) {
  // The notice hook runs with the engine's state locked. Held there, the
  // music thread and the state wait; the card must not: it goes on taking
  // buffers and starts an effect asked for meanwhile.
  std::mutex m;
  std::condition_variable changed;
  bool inHook = false, released = false;
  AudioEngine engine;
  ASSERT_TRUE(engine.HasDevice());
  ASSERT_TRUE(engine.HasInstruments());
  engine.SetNoticeHook([&] {
    std::unique_lock<std::mutex> lock(m);
    inHook = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
  });
  ASSERT_EQ(engine.Open(dir.File("short.mid")), kMusicOk);
  ASSERT_EQ(engine.PlayFromStart(true), kMusicOk);
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return inHook; })) << "the piece's end was never told";
  }
  auto release = [&] {
    {
      std::lock_guard<std::mutex> lock(m);
      released = true;
    }
    changed.notify_all();
  };
  const int64_t heldAt = engine.FramesRendered();
  const int64_t buffers = 4 * int64_t(engine.DeviceBufferFrames());
  if (!WaitFor([&] { return engine.FramesRendered() >= heldAt + buffers; })) {
    release();  // (or the engine would never come back)
    FAIL() << "the card stopped while the music thread was held";
  }
  engine.PlayWave("a", dir.File("a.wav"));
  EXPECT_TRUE(WaitFor([&] { return engine.EffectIsPlaying(); })) << "an effect waited for the music thread";
  release();
  int flags = 0;
  EXPECT_TRUE(WaitFor([&] { return engine.TakeNotice(flags); }));
  EXPECT_EQ(flags, kNoticeSuccessful);
  engine.SetNoticeHook(nullptr);
}

TEST_F(AudioThreads, PlaysStopsAndReplacementsFromTwoThreadsKeepEveryPromise) {
  // One thread plays effects and sets the levels as fast as it can while
  // another plays, restarts, stops and replaces music and restarts what ends,
  // as the music poll does, all against the card's callback.
  AudioEngine engine;
  ASSERT_TRUE(engine.HasDevice());
  ASSERT_TRUE(engine.HasInstruments());
  std::atomic<bool> done{false};
  std::atomic<int> effectsAsked{0};
  std::thread effects([&] {
    std::minstd_rand rng(7);
    while (!done) {
      engine.PlayWave("gundead", dir.File(rng() % 2 ? "a.wav" : "b.wav"));
      engine.SetMixLevels({double(rng() % 11) / 10, double(rng() % 11) / 10});
      ++effectsAsked;
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    }
  });
  std::minstd_rand rng(11);
  int plays = 0, notifyPlays = 0, stops = 0;
  std::map<int, int> notices;
  auto take = [&] {
    int flags;
    while (engine.TakeNotice(flags)) {
      ++notices[flags];
      if (flags == kNoticeSuccessful && engine.PlayFromStart(true) == kMusicOk) {
        ++plays;
        ++notifyPlays;
      }
    }
  };
  auto play = [&](bool notify) {
    if (engine.PlayFromStart(notify) != kMusicOk) return;
    ++plays;
    if (notify) ++notifyPlays;
  };
  const int64_t startedAt = engine.FramesRendered();
  for (int i = 0; i < 400; ++i) {
    take();  // so that at most one success notice can be waiting when music stops
    switch (rng() % 6) {
      case 0:
        ASSERT_EQ(engine.Open(dir.File("short.mid")), kMusicOk);  // a stop first
        ++stops;
        play(true);
        break;
      case 1:
        play(true);  // a restart, or nothing open
        break;
      case 2:
        engine.StopAll();
        ++stops;
        EXPECT_FALSE(engine.IsPlaying());
        EXPECT_FALSE(engine.IsOpen());
        break;
      case 3:
        ASSERT_EQ(engine.Open(dir.File("chord.mid")), kMusicOk);  // replaces, as a stop would
        ++stops;
        play(rng() % 2 == 0);
        break;
      default: {
        // Let the card take a buffer or so, the music thread render and ends come.
        const int64_t now = engine.FramesRendered();
        ASSERT_TRUE(WaitFor([&] { return engine.FramesRendered() > now; })) << "the card stopped";
      }
    }
  }
  take();
  engine.StopAll();
  ++stops;
  done = true;
  effects.join();
  EXPECT_GT(effectsAsked.load(), 10);
  EXPECT_GT(engine.FramesRendered(), startedAt);
  EXPECT_FALSE(engine.IsPlaying());
  EXPECT_FALSE(engine.IsOpen());
  take();
  EXPECT_EQ(engine.PlaysStarted(), plays);
  // Every play asked to tell of its end told it once: superseded, stopped,
  // ended or failed. Only a success still waiting when the music was stopped
  // goes untold, at most one a stop.
  int told = 0;
  for (const auto& [flags, count] : notices) {
    EXPECT_TRUE(flags == kNoticeSuccessful || flags == kNoticeSuperseded || flags == kNoticeAborted ||
                flags == kNoticeFailure)
        << flags;
    told += count;
  }
  EXPECT_EQ(notices[kNoticeFailure], 0) << "every piece is one the sequencer takes";
  EXPECT_LE(told, notifyPlays);
  EXPECT_GE(told, notifyPlays - stops);
  EXPECT_GT(notices[kNoticeSuperseded] + notices[kNoticeAborted], 0) << "music was cut short";
}

}  // namespace
