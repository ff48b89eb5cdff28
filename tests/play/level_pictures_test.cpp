// A level decodes the pictures it can draw as it loads, and only those: none
// is decoded while it runs, and none that it cannot draw is decoded at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "level/level_schema.h"
#include "support/play_harness.h"

namespace {

using playtest::Harness;
using playtest::LevelFile;

// The game pictures a catalogue holds decoded, by set and index.
std::set<std::pair<int, int>> Decoded(const Catalogue& c) {
  std::set<std::pair<int, int>> held;
  // Asking would decode: the count of decodes tells whether one was waiting.
  for (int i = 0; i < kSpritePictures; ++i) {
    const int before = c.Decodes();
    c.Picture(PictureSet::Sprite, i);
    if (c.Decodes() == before) held.insert({0, i});
  }
  for (int i = 0; i < kBGPictures; ++i) {
    const int before = c.Decodes();
    c.Picture(PictureSet::BG, i);
    if (c.Decodes() == before) held.insert({1, i});
  }
  return held;
}

TEST(LevelPictures, EveryCampaignLevelDecodesAsItLoadsAndNeverWhileItRuns) {
  int levels = 0;
  for (int n = 1; n <= 20; ++n) {
    const std::string path = std::string(VARNOK_ASSETS_DIR) + "/level" + std::to_string(n) + ".ini";
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    ++levels;
    Harness h(UndecodedRealCatalogue());
    ASSERT_EQ(h.pictures.Decodes(), 0);
    std::ifstream in(path, std::ios::binary);
    h.LoadText(std::string(std::istreambuf_iterator<char>(in), {}));
    const int loaded = h.pictures.Decodes();
    EXPECT_GT(loaded, 0);
    // Walking both ways, shots that miss (holes) and hit (splats), saves,
    // hides and attacks.
    for (int frame = 0; frame < 400 && h.game.S.Running; ++frame) {
      if (frame % 5 == 2) {
        const LevelSprite& s = h.Sprite(1 + (frame / 5) % 20);
        if (s.Active && !s.Hidden && frame % 3 != 0)
          h.Press(frame % 4 == 0 ? 2 : 1, s.Left + s.Width / 2, s.Top + s.Height / 2);
        else
          h.Press(1, 20 + (frame * 37) % 450, 30 + (frame * 53) % 340);
      }
      h.Frame();
    }
    EXPECT_EQ(h.pictures.Decodes(), loaded) << "a picture was decoded while the level ran";
  }
  EXPECT_EQ(levels, 10);
}

TEST(LevelPictures, OnlyWhatTheLevelCanDrawIsDecoded) {
  Harness h(UndecodedRealCatalogue());
  // A grey wolf (the slot keeps the left-facing kind, 6; walking right draws
  // 7), the gunman (10, who walks in profile as 11), a barn behind and a
  // hedge in front; an empty slot of kind 13 and a background slot left empty.
  h.Load(LevelFile()
             .Sprite(1, 7, 100, 100, {{"SPEEDX", "2"}})
             .Sprite(2, 10, 200, 200)
             .BG(1, 1, 50, 50, false)
             .BG(2, 6, 300, 300, true)
             .EmptySprite(3));
  const std::set<std::pair<int, int>> want = {{0, 6},
                                              {0, 7},
                                              {0, 10},
                                              {0, 11},
                                              {1, 1},
                                              {1, 6},
                                              {1, levelfile::kHoles.Kind},
                                              {1, levelfile::kSplats.Kind}};
  EXPECT_EQ(Decoded(h.pictures), want);
}

}  // namespace
