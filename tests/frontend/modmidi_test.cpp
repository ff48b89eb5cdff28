/*
 * Checks how the music module starts, repeats, replaces and closes a piece, and what it reports
 * when a step fails. The fixture tests drive a headless audio engine by hand: PlayMidi opens a
 * file and starts it, rendering moves the engine's time on, and PollNotice takes the notice of an
 * ended piece and may start it again. Repeats therefore depend on rendering first and polling
 * after. A scripted device stands in for the engine in the last test, which fixes the order of
 * device calls and which failures show a message box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>

#include "frontend/modMIDI.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio_test_util.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

using namespace platform::audio;

// 25 ms of sound: the start-up window's poll period.
constexpr int kPollFrames = kMixRate / 40;

// Members are destroyed in reverse order, so the engine must stay declared before the module,
// which holds a pointer to it.
class ModMidi : public ::testing::Test {
 protected:
  TempFolder dir{true};  // the program folder
  FakeDialogs dialogs;
  AudioEngine engine{audiotest::Headless()};
  MidiModule music{&engine};

  // A fatal failure in SetUp keeps the test body from running, so a missing soundfont gives one
  // clear failure and not a row of failed loudness checks.
  void SetUp() override { ASSERT_TRUE(engine.HasInstruments()) << "the General MIDI soundfont is missing"; }
  std::string ErrorText() const { return std::string(music.MciErrorText.data()); }

  // One poll period: the device plays 25 ms, then the poll runs. Returns the
  // loudest sample of that period.
  int Period() {
    // The cast forces a floating-point division, so the length comes out as 0.025 s and not as a
    // whole number of seconds.
    const int peak = audiotest::RenderPeak(engine, double(kPollFrames) / kMixRate);
    music.PollNotice();
    return peak;
  }
  // Runs n poll periods and keeps the loudest peak of them all, so one audible period is enough:
  // Periods(4) listens to 100 ms. With n of 0 it returns 0.
  int Periods(int n) {
    int peak = 0;
    for (int i = 0; i < n; ++i) peak = std::max(peak, Period());
    return peak;
  }
};

// The loop spells out what Period() does, because it has to look at the engine between the
// rendering and the poll.
TEST_F(ModMidi, ARepeatedPieceIsReplayedWithinOnePollOfItsEnd) {
  dir.Write("tune.mid", audiotest::SecondTune());  // 1 s
  music.PlayMidi("tune.mid", true);
  EXPECT_EQ(music.MciResult, 0);
  EXPECT_EQ(music.RepeatMusic, kTrue);
  EXPECT_EQ(music.State(), MidiState::Playing);
  int ends = 0;
  for (int i = 0; i < 240; ++i) {  // 6 s
    audiotest::RenderPeak(engine, double(kPollFrames) / kMixRate);
    // Both values must be read before the poll. Afterwards the piece is playing again, and its end
    // could no longer be seen.
    const bool ended = !engine.IsPlaying();
    const int plays = engine.PlaysStarted();
    music.PollNotice();
    if (ended) {
      ++ends;
      EXPECT_EQ(music.State(), MidiState::Playing) << "replayed by the poll right after its end";
      EXPECT_EQ(engine.PlaysStarted(), plays + 1);
      // (The first restart of this piece sounds a poll late; within two it is heard.)
      EXPECT_GT(Periods(2), 300) << "and heard again, end " << ends;
      // Periods(2) has used up two of the 240 periods, so the index moves on with it and the run
      // stays at about 6 s.
      i += 2;
    }
  }
  // A round lasts 1 s plus at most about a poll of 25 ms, so five rounds take roughly 5.1 s and
  // fit into the 6 s.
  EXPECT_GE(ends, 5);
  EXPECT_TRUE(dialogs.Messages.empty());
}

// RepeatMusic keeps what the caller asked for, while the engine's MayRepeat decides whether the
// piece is really restarted. The two differ here: the flag is kTrue, yet the piece plays once.
TEST_F(ModMidi, APieceShorterThanASecondIsHeardOnceEvenWhenRepeated) {
  dir.Write("tune.mid", audiotest::ShortTune());  // 0.25 s
  music.PlayMidi("tune.mid", true);
  ASSERT_EQ(music.MciResult, 0);
  EXPECT_EQ(music.RepeatMusic, kTrue);
  EXPECT_FALSE(engine.MayRepeat());
  EXPECT_GT(Periods(4), 300);
  int ends = 0;
  // The limit of 80 periods, 2 s, turns a piece that never ends into a failed assertion instead of
  // an endless loop.
  for (int i = 0; i < 80 && engine.IsPlaying(); ++i) Period();
  ASSERT_FALSE(engine.IsPlaying()) << "the piece never ended";
  int flags = 0;
  // The poll inside Period() has already consumed the end notice, so taking one directly must find
  // nothing. This shows the missing restart is a decision and not a notice still waiting.
  EXPECT_FALSE(engine.TakeNotice(flags)) << "its end was told, and the poll took it";
  for (int i = 0; i < 40; ++i) {  // 1 s more
    Period();
    ends += engine.IsPlaying() ? 0 : 1;
  }
  EXPECT_EQ(ends, 40) << "never started again";
  EXPECT_LT(Periods(8), 100) << "silence after its one play";
  EXPECT_EQ(engine.PlaysStarted(), 1);
  // A piece that has run out stays open; only its playing is over. CloseMidi, by contrast, leads
  // to NoDevice.
  EXPECT_EQ(music.State(), MidiState::Open);
  EXPECT_TRUE(dialogs.Messages.empty());

  // A piece of a second repeats: the line lies between the two.
  dir.Write("second.mid", audiotest::SecondTune());
  music.PlayMidi("second.mid", true);
  EXPECT_TRUE(engine.MayRepeat());
  // The engine counts plays across files: tune.mid made 1 and this PlayMidi makes 2, so 3 is the
  // first restart of second.mid. That is due after about 1 s, well within the 3 s allowed.
  for (int i = 0; i < 120 && engine.PlaysStarted() < 3; ++i) Period();
  EXPECT_EQ(engine.PlaysStarted(), 3) << "started again at its end";
}

TEST_F(ModMidi, WithoutRepeatAPieceIsHeardOnce) {
  dir.Write("tune.mid", audiotest::ShortTune());
  music.PlayMidi("tune.mid", false);
  EXPECT_EQ(music.RepeatMusic, kFalse);
  EXPECT_GT(Periods(4), 300);
  // With the four periods above this makes 40, a full second, so the quarter-second piece and its
  // fading sound are over before the silence is measured.
  Periods(36);
  EXPECT_LT(Periods(8), 100) << "over after its quarter of a second, and not started again";
  EXPECT_EQ(engine.PlaysStarted(), 1);
  EXPECT_EQ(music.State(), MidiState::Open);
}

// Replacing a piece leaves the notice of the stopped one waiting. If the poll took that for a
// normal end, it would restart the music at once, so the play count is checked right after the
// first poll.
TEST_F(ModMidi, PlayMidiOverAPlayingPieceStopsItAndOnlyTheNewOneRepeats) {
  dir.Write("a.mid", audiotest::ShortTune(60));
  dir.Write("b.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 1800, 67}}, 1920)}));  // 1 s
  music.PlayMidi("a.mid", true);
  Periods(4);
  music.PlayMidi("b.mid", true);
  ASSERT_EQ(music.MciResult, 0);
  EXPECT_EQ(engine.PlaysStarted(), 2);
  // The first poll takes the old piece's notice, which tells no success.
  Period();
  EXPECT_EQ(engine.PlaysStarted(), 2) << "the old piece's notice restarts nothing";
  int replays = 0;
  // With the period above, 51 periods or 1.275 s are rendered. b ends once in that time, at 1 s,
  // and its second end near 2 s lies outside, so exactly one replay is expected.
  for (int i = 0; i < 50; ++i) {  // b reaches its end at 1 s
    const int before = engine.PlaysStarted();
    Period();
    replays += engine.PlaysStarted() - before;
  }
  EXPECT_EQ(replays, 1) << "b, replayed once at its end";
  EXPECT_TRUE(dialogs.Messages.empty());
}

// The piece is closed 50 ms after its start, while it still sounds, so the silence later comes
// from the close and not from the piece's own end.
TEST_F(ModMidi, CloseMidiStopsTheMusicForGood) {
  dir.Write("tune.mid", audiotest::ShortTune());
  music.PlayMidi("tune.mid", true);
  Periods(2);
  music.CloseMidi();
  EXPECT_EQ(music.MciResult, 0);
  EXPECT_EQ(music.State(), MidiState::NoDevice);
  Periods(40);
  EXPECT_LT(Periods(4), 100);
  EXPECT_EQ(engine.PlaysStarted(), 1);
  music.CloseMidi();  // again, with nothing open
  EXPECT_EQ(music.MciResult, 0);
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(ModMidi, AFailedOpenLeavesSilenceAndItsTextButShowsNoMessage) {
  dir.Write("text.mid", "not music\n");
  dir.Write("inside.mid", audiotest::ShortTune());
  // A real piece just outside the program folder: only the refusal keeps it out.
  const std::filesystem::path outside = std::filesystem::path(dir.Path()).parent_path() /
                                        (std::filesystem::path(dir.Path()).filename().string() + "-outside.mid");
  {
    TempFolder scratch;
    scratch.Write("x.mid", audiotest::ShortTune());
    // The copy goes into the parent of the program folder, under a name built from that folder's
    // own, and has to be removed by hand at the end of the test.
    std::filesystem::copy_file(scratch.File("x.mid"), outside, std::filesystem::copy_options::overwrite_existing);
  }
  const std::string escape = "../" + outside.filename().string();
  struct Case {
    const char* name;
    std::string file;
    int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {"missing", "none.mid", kMusicFileNotFound, "The music file cannot be found or cannot be read."},
      {"not midi", "text.mid", kMusicNotMidi, "The file is not a MIDI file."},
      {"leaves the folder", escape, kMusicFileNotFound, "The music file cannot be found or cannot be read."},
      {"absolute", dir.File("inside.mid"), kMusicFileNotFound, "The music file cannot be found or cannot be read."},
  };
  // Each round first starts a good piece without repeat. That gives the failing call something to
  // stop, and shows that RepeatMusic is set to kTrue even though the open fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    music.PlayMidi("inside.mid", false);
    ASSERT_EQ(music.State(), MidiState::Playing);
    music.PlayMidi(c.file, true);
    EXPECT_EQ(music.MciResult, c.code);
    EXPECT_EQ(ErrorText(), c.text);
    EXPECT_EQ(music.MciErrorTextOk, kTrue);
    EXPECT_EQ(music.RepeatMusic, kTrue);
    EXPECT_EQ(music.State(), MidiState::NoDevice) << "the old music was stopped first";
    Periods(20);
    EXPECT_LT(Periods(4), 100);
  }
  std::filesystem::remove(outside);
  EXPECT_TRUE(dialogs.Messages.empty());

  // A module without a device reports a code and a text like any failed open, and shows no box
  // either.
  music.SetDevice(nullptr);
  music.PlayMidi("inside.mid", true);
  EXPECT_EQ(music.MciResult, kMusicNoDevice);
  EXPECT_EQ(ErrorText(), "No sound device is available.");
  EXPECT_TRUE(dialogs.Messages.empty());
}

// Unlike a failed open, which only fills in the error text, a failed start also shows that text to
// the player.
TEST_F(ModMidi, AFailedPlayShowsTheMciErrorBox) {
  music.ReplayMidi();  // nothing is open
  EXPECT_EQ(music.MciResult, kMusicNotOpen);
  EXPECT_EQ(music.MciErrorTextOk, kTrue);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "No music is open.");
  EXPECT_EQ(dialogs.Messages[0].Title, "MCI ERROR");
  EXPECT_EQ(dialogs.Messages[0].Icon, platform::MsgIcon::Error);
  EXPECT_EQ(dialogs.Messages[0].Buttons, platform::MsgButtons::Ok);
}

// In an MCI command string blanks separate words, quotes enclose names and alias is a keyword.
// Here all of them must count as ordinary characters of the file name.
TEST_F(ModMidi, NamesWithBlanksAndQuotesArePlainNames) {
  const char* names[] = {"my farm song.mid", "say \"moo\".mid", "it's \"the\" end .mid", "alias MUSIC.mid"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    dir.Write(name, audiotest::ShortTune());
    music.PlayMidi(name, false);
    EXPECT_EQ(music.MciResult, 0) << ErrorText();
    EXPECT_EQ(music.State(), MidiState::Playing);
    EXPECT_GT(Periods(4), 300);
  }
  // A level names its music as it likes; the lookup ignores case.
  dir.Write("farm1.mid", audiotest::ShortTune());
  music.PlayMidi("Farm1.MID", false);
  EXPECT_EQ(music.MciResult, 0);
  EXPECT_TRUE(dialogs.Messages.empty());
}

// The scope is declared after the module and so ends before it: the former music control is back
// in place by the time the module is destroyed.
TEST_F(ModMidi, InstalledByTheServicesScopeItIsTheGamesMusicAndItsPieceEndsWithIt) {
  dir.Write("tune.mid", audiotest::SecondTune());
  platform::MusicControl& before = platform::Music();
  {
    MidiModule module(&engine);
    const platform::ServiceScope services({.music = &module});
    EXPECT_EQ(&platform::Music(), &module);
    // The routines under their own names reach it, and so does the poll.
    PlayMidi("tune.mid", true);
    EXPECT_EQ(module.State(), MidiState::Playing);
    EXPECT_EQ(module.RepeatMusic, kTrue);
    // One long rendering carries the 1 s piece past its end, so a single poll finds the notice and
    // makes the second start.
    audiotest::RenderPeak(engine, 1.25);
    PollMusicNotice();
    EXPECT_EQ(engine.PlaysStarted(), 2) << "replayed by the poll";
    CloseMidi();
    EXPECT_FALSE(engine.IsOpen());
    // This piece is left playing on purpose, so that the module's destruction has something to
    // stop and close.
    PlayMidi("tune.mid", true);
    EXPECT_TRUE(engine.IsPlaying());
  }
  EXPECT_EQ(&platform::Music(), &before) << "what was there before is back";
  EXPECT_FALSE(engine.IsOpen()) << "the module's music ended with it";
  EXPECT_FALSE(engine.IsPlaying());
}

// A device that fails as told, for the paths the real one never takes.
struct ScriptedDevice : MusicDevice {
  // A result of 0 means success; a test sets another code to make that one step fail. Calls
  // records the steps in order.
  int32_t StopResult = 0, OpenResult = 0, PlayResult = 0;
  std::vector<std::string> Calls;
  int32_t StopAll() override { Calls.push_back("stop all"); return StopResult; }
  int32_t Open(const std::string& path) override { Calls.push_back("open " + path); return OpenResult; }
  int32_t PlayFromStart(bool notify) override {
    // The recorded text tells the two kinds of start apart, which lets the table check that notice
    // is asked for when repeat is on.
    Calls.push_back(notify ? "play from 0 notify" : "play from 0");
    return PlayResult;
  }
  bool TakeNotice(int&) override { return false; }
  bool IsOpen() const override { return false; }
  bool IsPlaying() const override { return false; }
  bool MayRepeat() const override { return true; }
};

// Each row gives the results of the three device steps, the routine to call, the device calls
// expected and the box texts expected. A failing step ends the sequence: when stopping fails, the
// list holds only "stop all" and nothing is opened.
TEST(ModMidiFailures, EachOperationReportsAsItsStepRequires) {
  TempFolder dir(true);
  struct Case {
    const char* name;
    int32_t stop, open, play;
    std::function<void(MidiModule&)> call;
    std::vector<std::string> calls;
    std::vector<std::string> shown;  // message texts
  };
  const std::string path = platform::ResolvePath(platform::ProgramPath("x y.mid"));
  const Case cases[] = {
      {"play fails", 0, 0, kMusicCannotStart, [](MidiModule& m) { m.PlayMidi("x y.mid", true); },
       {"stop all", "open " + path, "play from 0 notify"}, {"The music could not be started."}},
      {"stop all fails: nothing opened", kMusicCannotStart, 0, 0, [](MidiModule& m) { m.PlayMidi("x y.mid", false); },
       {"stop all"}, {"The music could not be started."}},
      {"open fails: no play, no box", 0, kMusicNotMidi, 0, [](MidiModule& m) { m.PlayMidi("x y.mid", false); },
       {"stop all", "open " + path}, {}},
      {"a code without a text: no box", 0, 0, 77, [](MidiModule& m) { m.PlayMidi("x y.mid", false); },
       {"stop all", "open " + path, "play from 0"}, {}},
      {"replay fails", 0, 0, kMusicNotOpen, [](MidiModule& m) { m.ReplayMidi(); }, {"play from 0 notify"}, {"No music is open."}},
      {"close fails", kMusicNoDevice, 0, 0, [](MidiModule& m) { m.CloseMidi(); }, {"stop all"}, {"No sound device is available."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDialogs dialogs;
    ScriptedDevice device;
    device.StopResult = c.stop, device.OpenResult = c.open, device.PlayResult = c.play;
    MidiModule music(&device);
    // Old text is planted in the buffer so that a box showing a leftover message would differ from
    // the expected list, above all for code 77, which has no text of its own.
    std::strcpy(music.MciErrorText.data(), "stale");
    c.call(music);
    EXPECT_EQ(device.Calls, c.calls);
    std::vector<std::string> shown;
    for (const auto& m : dialogs.Messages) {
      shown.push_back(m.Text);
      EXPECT_EQ(m.Title, "MCI ERROR");
      EXPECT_EQ(m.Icon, platform::MsgIcon::Error);
    }
    EXPECT_EQ(shown, c.shown);
    // Converting one side to std::string compares the characters; two plain char pointers would
    // compare addresses.
    const bool hasText = c.name != std::string("a code without a text: no box");
    // The flag tells whether a text was found for the code, not whether a box appeared: a failed
    // open sets it and still shows nothing.
    EXPECT_EQ(music.MciErrorTextOk, hasText ? kTrue : kFalse);
    EXPECT_NE(music.MciResult, 0);
  }
}

}  // namespace
