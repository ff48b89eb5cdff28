// Cuts: an effect replaced by another, an effect stopped, music stopped,
// restarted and replaced. Rendered through the engine's mixer, the largest
// step from one sample to the next around a cut stays within the steps the
// sounds make on their own: no click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio_test_util.h"
#include "support/temp_folder.h"

namespace {

using namespace platform::audio;

std::string Asset(const std::string& name) { return std::string(VARNOK_ASSETS_DIR) + "/" + name; }

std::vector<int16_t> Render(AudioEngine& e, int frames) {
  std::vector<int16_t> buf(size_t(frames) * kMixChannels);
  e.Render(buf.data(), frames);
  return buf;
}

// The largest step between neighbouring frames of either channel, over
// frames [from, to) of an interleaved render (from >= 1).
int MaxStep(const std::vector<int16_t>& s, size_t from, size_t to) {
  int step = 0;
  to = std::min(to, s.size() / kMixChannels);
  for (size_t f = std::max<size_t>(from, 1); f < to; ++f)
    for (int c = 0; c < kMixChannels; ++c)
      step = std::max(step, std::abs(int(s[f * kMixChannels + c]) - int(s[(f - 1) * kMixChannels + c])));
  return step;
}

EngineOptions Steady(bool instruments) {
  EngineOptions o = audiotest::Headless(instruments);
  o.PitchSpread = 0;  // each sound exactly as its own render
  o.GainSpreadDb = 0;
  return o;
}

// An effect's own largest step, played alone to its end.
int OwnStep(const std::string& name) {
  AudioEngine e(Steady(false));
  e.PlayWave(name, Asset(name + ".wav"));
  std::vector<int16_t> all;
  while (e.EffectIsPlaying()) {
    auto b = Render(e, 4410);
    all.insert(all.end(), b.begin(), b.end());
  }
  return MaxStep(all, 1, all.size());
}

// A fade's own contribution: the fading sound's level drops by at most
// 1/kEffectFadeFrames of full scale a frame.
constexpr int kFadeSlack = 32768 / kEffectFadeFrames + 2;

TEST(Cuts, AnEffectCutByAnotherOrStoppedFadesWithoutAClick) {
  struct Case {
    const char* first;
    double cutAt;
    const char* second;  // nullptr: stopped by a file that cannot be played
  };
  const Case cases[] = {
      {"howl", 0.5, "howl"},     {"howl", 1.7, "horn"}, {"horn", 0.6, "howl"}, {"gundead", 0.2, "howl"},
      {"cow", 0.4, "dog"},       {"sheep", 0.3, "pig"}, {"howl", 1.1, nullptr}, {"horn", 0.8, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " cut at " + std::to_string(c.cutAt) + " s by " +
                 (c.second ? c.second : "nothing"));
    AudioEngine e(Steady(false));
    e.PlayWave(c.first, Asset(std::string(c.first) + ".wav"));
    const int cut = int(c.cutAt * kMixRate);
    std::vector<int16_t> out = Render(e, cut);
    if (c.second)
      e.PlayWave(c.second, Asset(std::string(c.second) + ".wav"));
    else
      e.PlayWave("none", Asset("none.wav"));
    const auto after = Render(e, kMixRate / 20);
    out.insert(out.end(), after.begin(), after.end());
    const int bound = OwnStep(c.first) + (c.second ? OwnStep(c.second) : 0) + kFadeSlack;
    const int atCut = MaxStep(out, size_t(cut) - 10, size_t(cut) + kEffectFadeFrames + 10);
    EXPECT_LE(atCut, bound);
    // And the cut is a real one: the first sound was loud where it was cut.
    EXPECT_GT(MaxStep(out, size_t(cut) - 2000, size_t(cut)), 200);
  }
}

TEST(Cuts, MusicStoppedRestartedOrReplacedMidNoteMakesNoClick) {
  // What follows the cut: nothing, or a piece whose start overlaps the old
  // one's release, so that their steps may add.
  struct Case {
    const char* name;
    const char* next;
    std::function<void(AudioEngine&)> cut;
  };
  const Case cases[] = {
      {"stopped", nullptr, [](AudioEngine& e) { e.StopAll(); }},
      {"restarted", "", [](AudioEngine& e) { e.PlayFromStart(true); }},
      {"replaced", "farm6.mid", [](AudioEngine& e) {
         e.Open(Asset("farm6.mid"));
         e.PlayFromStart(true);
       }},
  };
  // A piece's own largest step over the time it is heard.
  auto ownStep = [](const char* p) {
    AudioEngine alone(Steady(true));
    EXPECT_EQ(alone.Open(Asset(p)), kMusicOk);
    alone.PlayFromStart(false);
    const auto s = Render(alone, 6 * kMixRate);
    return MaxStep(s, 1, s.size());
  };
  const int nextOwn = ownStep("farm6.mid");
  for (const char* piece : {"farm1.mid", "farm5.mid", "farm9.mid"}) {
    const int pieceOwn = ownStep(piece);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(piece) + " " + c.name);
      AudioEngine e(Steady(true));
      ASSERT_EQ(e.Open(Asset(piece)), kMusicOk);
      e.PlayFromStart(true);
      const int cut = 4 * kMixRate;
      std::vector<int16_t> out = Render(e, cut);
      c.cut(e);
      const auto after = Render(e, kMixRate);
      out.insert(out.end(), after.begin(), after.end());
      const int bound = pieceOwn + (!c.next ? 0 : *c.next ? nextOwn : pieceOwn);
      EXPECT_LE(MaxStep(out, size_t(cut) - 10, size_t(cut) + kMixRate / 2), bound);
    }
  }
}

TEST(Cuts, APieceThatEndsOnHeldNotesRestartsWithoutAClick) {
  TempFolder dir;
  // An organ chord held to the piece's last tick, played round twice.
  dir.Write("held.mid", audiotest::MidiBytes({audiotest::TrackChunk({{0, 1920, 48}, {0, 1920, 55}, {0, 1920, 60}}, 1920, 16)}));
  AudioEngine e(Steady(true));
  ASSERT_EQ(e.Open(dir.File("held.mid")), kMusicOk);
  e.PlayFromStart(true);
  std::vector<int16_t> out;
  size_t restartAt = 0;
  int own = 0;
  while (out.size() / kMixChannels < size_t(3 * kMixRate)) {
    const auto b = Render(e, kMixRate / 40);
    out.insert(out.end(), b.begin(), b.end());
    int flags;
    if (e.TakeNotice(flags) && flags == kNoticeSuccessful && !restartAt) {
      own = MaxStep(out, 1, out.size());  // the first round on its own
      restartAt = out.size() / kMixChannels;
      e.PlayFromStart(true);
    }
  }
  ASSERT_GT(restartAt, 0u);
  // The last round's release and the new round's start overlap.
  EXPECT_LE(MaxStep(out, restartAt - 2000, restartAt + kMixRate / 2), 2 * own);
}

}  // namespace
