// The synthesiser the music plays on: its soundfont read by a synthesiser of
// its own and handed over, heard exactly as one loaded into it directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/synth_settings.h"
#include "support/temp_folder.h"

namespace {

using namespace platform::audio;

// The first seconds of a piece, at the synthesiser's rate, as the engine
// sets the synthesiser up (its interpolation; reverb and chorus as chosen).
std::vector<float> Play(fluid_synth_t* synth, const EngineOptions& o, const std::string& midi, double seconds) {
  fluid_synth_set_interp_method(synth, -1, o.Interpolation);
  fluid_player_t* player = new_fluid_player(synth);
  EXPECT_EQ(fluid_player_add(player, midi.c_str()), FLUID_OK);
  EXPECT_EQ(fluid_player_play(player), FLUID_OK);
  constexpr int kStep = 1024;
  std::vector<float> out(size_t(seconds * SynthesiserRate(o)) / kStep * kStep * 2);
  for (size_t at = 0; at < out.size(); at += kStep * 2)
    fluid_synth_write_float(synth, kStep, out.data(), int(at), 2, out.data(), int(at) + 1, 2);
  delete_fluid_player(player);
  return out;
}

// A synthesiser made from the settings with the soundfont loaded into it.
struct LoadedDirectly {
  explicit LoadedDirectly(const EngineOptions& o) : Settings(NewSynthSettings(o)), Synth(new_fluid_synth(Settings)) {
    // On one thread, as the game reads it: the runtime's workers are not
    // built with the thread checker, which would take their hand-offs for races.
    SingleThreadedLoad oneThread;
    EXPECT_NE(fluid_synth_sfload(Synth, o.SoundFont.c_str(), 1), FLUID_FAILED);
  }
  ~LoadedDirectly() {
    delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }
  fluid_settings_t* Settings;
  fluid_synth_t* Synth;
};

TEST(SoundFontHandedOver, EveryPieceIsHeardSampleForSampleAsFromASynthesiserThatLoadedItItself) {
  EngineOptions plain;
  if (plain.SoundFont.empty()) GTEST_SKIP() << "no soundfont installed";
  EngineOptions dry = plain;  // the dry voices alone, where any difference in the instruments shows first
  dry.Reverb = dry.Chorus = false;
  int pieces = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VARNOK_ASSETS_DIR)) {
    if (entry.path().extension() != ".mid") continue;
    ++pieces;
    for (const EngineOptions* o : {&plain, &dry}) {
      SCOPED_TRACE(entry.path().filename().string() + (o == &dry ? ", dry" : ""));
      fluid_settings_t* settings = nullptr;
      fluid_synth_t* handed = NewSynthesiser(*o, &settings);
      ASSERT_NE(handed, nullptr);
      ASSERT_NE(settings, nullptr);
      EXPECT_EQ(fluid_synth_get_polyphony(handed), o->Polyphony) << "the player's own settings";
      EXPECT_EQ(fluid_synth_sfcount(handed), 1);
      LoadedDirectly direct(*o);
      ASSERT_NE(fluid_synth_get_sfont(handed, 0), nullptr);
      EXPECT_EQ(fluid_sfont_get_id(fluid_synth_get_sfont(handed, 0)), fluid_sfont_get_id(fluid_synth_get_sfont(direct.Synth, 0)));
      const std::vector<float> heard = Play(handed, *o, entry.path().string(), 6);
      const std::vector<float> reference = Play(direct.Synth, *o, entry.path().string(), 6);
      float loudest = 0;
      for (float v : heard) loudest = std::max(loudest, std::abs(v));
      EXPECT_GT(loudest, 0.01f) << "the piece sounds";
      EXPECT_TRUE(heard == reference) << "the music differs from the soundfont loaded directly";
      delete_fluid_synth(handed);
      delete_fluid_settings(settings);
    }
  }
  EXPECT_GE(pieces, 10);
}

TEST(SoundFontHandedOver, ASoundFontThatCannotBeReadGivesNoSynthesiserAndNothingToDelete) {
  TempFolder dir;
  static constexpr char kCut[] = "RIFF\x10\x00\x00\x00sfbkLIST";  // a header, and nothing it announces
  dir.Write("broken.sf2", std::string(kCut, sizeof kCut - 1));
  for (const std::string& path : {dir.File("broken.sf2"), dir.File("missing.sf2"), std::string()}) {
    SCOPED_TRACE(path.empty() ? "no soundfont" : path);
    EngineOptions o;
    o.SoundFont = path;
    fluid_settings_t* const before = new_fluid_settings();
    fluid_settings_t* settings = before;  // cleared, with nothing left to delete
    EXPECT_EQ(NewSynthesiser(o, &settings), nullptr);
    EXPECT_EQ(settings, nullptr);
    delete_fluid_settings(before);
  }
}

}  // namespace
