#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/audio/runtime/audio_system.h"
#include "platform/audio_test_util.h"
#include "support/temp_folder.h"

using namespace platform::audio;
using namespace std::chrono_literals;

namespace {

// The stand-in module, opened by the test itself before the audio system
// opens it again: both see the same module and its handles.
class FakeModule {
 public:
  FakeModule() {
    handle_ = dlopen((std::string(VARNOK_FAKE_AUDIO_DIR) + "/" + kFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    hold_ = reinterpret_cast<void (*)(bool, bool)>(dlsym(handle_, "fake_audio_hold"));
    takeLog_ = reinterpret_cast<void (*)(char*, size_t)>(dlsym(handle_, "fake_audio_take_log"));
    Log();  // nothing left from an earlier test
  }
  // The library's state outlives this object, so the hold and the failure are cleared for the next
  // test.
  ~FakeModule() {
    if (hold_) hold_(false, false);
  }
  // To be checked before Hold, which calls straight through a pointer that stays null when the
  // library did not open.
  bool Ok() const { return hold_ && takeLog_; }
  void Hold(bool hold, bool fail = false) { hold_(hold, fail); }
  // Reading also empties the log, so each check sees just the calls made since the one before.
  std::string Log() {
    char buffer[512];
    takeLog_(buffer, sizeof buffer);
    return buffer;
  }
  static constexpr const char* kFile = "libvarnok-fake-audio.so";

 private:
  void* handle_ = nullptr;
  void (*hold_)(bool, bool) = nullptr;
  void (*takeLog_)(char*, size_t) = nullptr;
};

}  // namespace

TEST(AudioSystem, SoundsAskedWhileTheModuleLoadsWaitForItAndOnlyTheLatestPlays) {
  FakeModule fake;
  ASSERT_TRUE(fake.Ok());
  fake.Hold(true);
  AudioSystem audio(VARNOK_FAKE_AUDIO_DIR, FakeModule::kFile);
  EXPECT_NE(&platform::Sound(), &audio) << "the program's services scope installs it, not its constructor";
  audio.Start();
  // None of these may wait for the module, which is held back: a wait would hang here.
  audio.PlayWave("gundead", "gundead.wav");
  audio.PlayWave("howl", "howl.wav");
  EXPECT_EQ(audio.StopAll(), kMusicOk);
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_FALSE(audio.IsPlaying());
  int flags = 0;
  EXPECT_FALSE(audio.TakeNotice(flags));
  EXPECT_EQ(fake.Log(), "");
  fake.Hold(false);
  ASSERT_TRUE(audio.HasAudio());
  audio.Settle();
  EXPECT_EQ(fake.Log(), "wave howl;");
  // Once it is there, every sound reaches it, in order, and the music is its own.
  audio.PlayWave("pig", "pig.wav");
  audio.Settle();
  audio.PlayWave("cow", "cow.wav");
  audio.Settle();
  EXPECT_EQ(audio.StopAll(), 0);
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_TRUE(audio.TakeNotice(flags));
  EXPECT_EQ(fake.Log(), "wave pig;wave cow;stop;");
}

TEST(AudioSystem, EffectsAskedWhileTheModuleLoadsAllPlayInOrderAfterTheLastPlainSound) {
  FakeModule fake;
  ASSERT_TRUE(fake.Ok());
  fake.Hold(true);
  AudioSystem audio(VARNOK_FAKE_AUDIO_DIR, FakeModule::kFile);
  audio.Start();
  platform::EffectPlacement at;
  at.Priority = 2;
  audio.PlayEffect("kill", "kill.wav", at);
  audio.PlayWave("horn", "horn.wav");  // as before: it replaces all still waiting
  audio.PlayEffect("hit", "hit.wav", at);
  at.Priority = 1;
  audio.PlayEffect("pig", "pig.wav", at);
  EXPECT_EQ(fake.Log(), "");
  fake.Hold(false);
  ASSERT_TRUE(audio.HasAudio());
  audio.Settle();
  EXPECT_EQ(fake.Log(), "wave horn;effect hit 2;effect pig 1;");
  audio.PlayEffect("miss", "miss.wav", at);
  audio.PlayEffect("wrong", "wrong.wav", at);
  audio.Settle();
  EXPECT_EQ(fake.Log(), "effect miss 1;effect wrong 1;");
}

TEST(AudioSystem, StoppingTheEffectsDropsThoseWaitingForTheModuleAndReachesItAfter) {
  FakeModule fake;
  ASSERT_TRUE(fake.Ok());
  fake.Hold(true);
  AudioSystem audio(VARNOK_FAKE_AUDIO_DIR, FakeModule::kFile);
  audio.Start();
  audio.PlayWave("intromusic", "intromusic.wav");
  audio.PlayEffect("hit", "hit.wav", {});
  audio.StopEffects();  // never waits for the module
  audio.PlayEffect("pig", "pig.wav", {});
  EXPECT_EQ(fake.Log(), "");
  fake.Hold(false);
  ASSERT_TRUE(audio.HasAudio());
  audio.Settle();
  EXPECT_EQ(fake.Log(), "stop effects;effect pig 0;");
  audio.PlayWave("horn", "horn.wav");
  audio.Settle();
  audio.StopEffects();
  audio.Settle();
  EXPECT_EQ(fake.Log(), "wave horn;stop effects;");
}

TEST(AudioSystem, MusicAskedWhileTheModuleLoadsIsHandedToItInOrderWithoutWaiting) {
  struct Case {
    const char* name;
    void (*ask)(AudioSystem&);
    bool open, playing;
    const char* reaches;  // what the module is handed once it is there, after its hook
  };
  const Case cases[] = {
      {"a piece played", [](AudioSystem& a) {
         EXPECT_EQ(a.StopAll(), kMusicOk);
         EXPECT_EQ(a.Open("farm1.mid"), kMusicOk);
         EXPECT_EQ(a.PlayFromStart(true), kMusicOk);
       }, true, true, "open farm1.mid;play;"},
      {"one the module cannot open", [](AudioSystem& a) {
         a.Open("missing.mid");
         a.PlayFromStart(true);
       }, true, true, "open missing.mid;"},  // and so nothing to play
      {"replaced by another", [](AudioSystem& a) {
         a.Open("farm1.mid");
         a.PlayFromStart(true);
         a.Open("farm2.mid");
       }, true, false, "open farm2.mid;"},
      {"stopped", [](AudioSystem& a) {
         a.Open("farm1.mid");
         a.PlayFromStart(false);
         a.StopAll();
       }, false, false, ""},
      {"played with nothing open", [](AudioSystem& a) { EXPECT_EQ(a.PlayFromStart(true), kMusicNotOpen); },
       false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeModule fake;
    ASSERT_TRUE(fake.Ok());
    fake.Hold(true);
    AudioSystem audio(VARNOK_FAKE_AUDIO_DIR, FakeModule::kFile);
    std::atomic<int> hookCalls{0};
    audio.SetNoticeHook([&] { ++hookCalls; });
    // Asked on another thread: a call that waited for the held module would
    // never come back, and the test says so instead of hanging.
    auto asked = std::async(std::launch::async, [&] {
      c.ask(audio);
      return std::make_pair(audio.IsOpen(), audio.IsPlaying());
    });
    ASSERT_EQ(asked.wait_for(60s), std::future_status::ready) << "a music call waited for the module";
    EXPECT_EQ(asked.get(), std::make_pair(c.open, c.playing));
    EXPECT_EQ(fake.Log(), "") << "the module is not there yet";
    fake.Hold(false);
    ASSERT_TRUE(audio.HasAudio()) << audio.Failure();
    EXPECT_EQ(hookCalls.load(), 1);
    EXPECT_EQ(fake.Log(), std::string("hook;") + c.reaches);
    // Now every call goes straight to the module, a later hook too.
    EXPECT_EQ(audio.Open("missing.mid"), 4321);
    audio.SetNoticeHook([&] { hookCalls += 10; });
    EXPECT_EQ(hookCalls.load(), 11);
    EXPECT_EQ(fake.Log(), "open missing.mid;hook;");
  }
}

TEST(AudioSystem, WithoutItsModuleTheGameIsSilentAndSaysWhy) {
  struct Case {
    const char* name;
    std::string file;
    bool failToStart;
  };
  for (const Case& c : {Case{"no module file", "libvarnok-missing.so", false},
                        Case{"not a module", "not-a-module.so", false},
                        Case{"a module that cannot start", FakeModule::kFile, true}}) {
    SCOPED_TRACE(c.name);
    // Made anew for each case and declared before the AudioSystem, so it is destroyed after it and
    // clears the failure before the next case.
    FakeModule fake;
    ASSERT_TRUE(fake.Ok());
    fake.Hold(false, c.failToStart);
    TempFolder dir;
    dir.Write("not-a-module.so", "just text");
    const std::string folder = c.failToStart ? std::string(VARNOK_FAKE_AUDIO_DIR) : dir.File("");
    AudioSystem audio(folder, c.file);
    // Asked before the outcome is known: the sound must be dropped quietly, and Settle must still
    // return.
    audio.PlayWave("gundead", "gundead.wav");
    EXPECT_FALSE(audio.HasAudio());
    EXPECT_FALSE(audio.Failure().empty());
    audio.Settle();
    EXPECT_EQ(audio.Open("farm1.mid"), kMusicNoDevice);
    EXPECT_EQ(audio.PlayFromStart(true), kMusicNotOpen);
    EXPECT_EQ(audio.StopAll(), kMusicOk);
    EXPECT_FALSE(audio.IsOpen());
    // Matters most for the module that cannot start: it is a real library, yet no call may reach
    // it.
    EXPECT_EQ(fake.Log(), "");
  }
}

TEST(AudioSystem, TheGamesOwnModulePlaysMusicOnTheDummyCard) {
  TempFolder dir;
  dir.Write("tune.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 960, 60}}, 1920)}));
  AudioSystem audio(VARNOK_PROGRAM_DIR);
  ASSERT_TRUE(audio.HasAudio()) << audio.Failure();
  // Skipping only here keeps the module's loading checked on machines without a soundfont.
  if (DefaultSoundFont().empty()) GTEST_SKIP() << "no soundfont installed";
  ASSERT_EQ(audio.Open(dir.File("tune.mid")), kMusicOk);
  ASSERT_EQ(audio.PlayFromStart(true), kMusicOk);
  EXPECT_TRUE(audio.IsOpen());
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_EQ(audio.StopAll(), kMusicOk);
  EXPECT_FALSE(audio.IsPlaying());
}

// The title says when the game plays silently: the audio tells, once its load
// is over, whether a sound device plays what is asked for.
TEST(AudioSystem, SaysOnceLoadedWhetherASoundDeviceIsHeard) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // what the game falls back on without a card
  FakeModule fake;
  ASSERT_TRUE(fake.Ok());
  fake.Hold(false);
  TempFolder empty;
  const struct {
    const char* name;
    std::string folder, file;
    bool audible;
  } cases[] = {
      {"a module on a sound device", VARNOK_FAKE_AUDIO_DIR, FakeModule::kFile, true},
      {"the game's own module on the stand-in driver", VARNOK_PROGRAM_DIR, "", false},
      {"no module", empty.Path(), "libvarnok-missing.so", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSystem audio(c.folder, c.file);
    std::atomic<int> told{0};
    audio.SetLoadedHook([&] { ++told; });
    EXPECT_EQ(told.load(), 0) << "told before the load";
    audio.Start();
    EXPECT_EQ(audio.Audible(), c.audible);
    // The hook runs on the audio's thread just after the load; wait for it.
    for (int i = 0; i < 6000 && told.load() == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(told.load(), 1);
    // A hook set once the load is over is told at once.
    audio.SetLoadedHook([&] { told += 10; });
    EXPECT_EQ(told.load(), 11);
  }
}
