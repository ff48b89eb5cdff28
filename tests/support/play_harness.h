#pragma once
// Plays small level files through the real loader and frame steps, headless:
// the level is written into a fresh program folder, loaded by LevelPlay's
// Activate and stepped frame by frame on a virtual clock.
#include <QApplication>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "level/catalogue.h"
#include "level/session.h"
#include "platform/bitmap.h"
#include "play/headless_host.h"
#include "play/level_play.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace playtest {

// The test program's one application (made by the shared test environment).
QApplication& App();

// Level files built from sections of "KEY=VALUE" lines.
class LevelFile {
 public:
  LevelFile();  // a GEN section 7410 x 5940 twips, NEXT=level2.ini
  LevelFile& Gen(const std::string& key, const std::string& value);
  LevelFile& Section(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> keys);
  // A used sprite slot: kind, position and wide limits; moves nothing unless told.
  LevelFile& Sprite(int slot, int kind, int left, int top,
                    std::initializer_list<std::pair<const char*, std::string>> more = {});
  LevelFile& EmptySprite(int slot) { return Section("SPRITE" + std::to_string(slot), {{"TYPE", "N"}}); }
  LevelFile& BG(int slot, int kind, int left, int top, bool fore);
  LevelFile& Colour(int slot, const std::string& color, int left, int top, int width, int height);
  std::string Text() const;

 private:
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections_;
};

class Harness {
 public:
  explicit Harness(Catalogue pictures = MakeTestCatalogue());

  TempFolder folder{true};
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  FakeNavigator nav;
  Catalogue pictures;
  HeadlessHost host;
  LevelPlay game;
  int64_t clock = 1000;
  int frames = 0;

  // Writes the level as name and loads it as the level window's activation does.
  void Load(const LevelFile& level, const std::string& name = "level.ini");
  void LoadText(const std::string& text, const std::string& name = "level.ini");
  // One whole frame at the next frame time: the frame steps, the event step, the refresh.
  void Frame();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A press as the window delivers it.
  void Press(int button, double x, double y) { game.MouseDown(static_cast<int16_t>(button), 0, x, y); }

  LevelSprite& Sprite(int i) { return game.S.Sprites(static_cast<size_t>(i)); }
  uint32_t Pixel(int x, int y) const { return game.Image.At(x, y); }
};

// Runs check in a process of its own whose application starts on a screen of
// logicalDpi dots an inch (Qt's scaling on or off) and expects it to pass.
void RunOnScreen(int logicalDpi, bool scaling, const std::function<bool()>& check);

// Pixel colours of the test catalogue (MakeTestCatalogue).
uint32_t SpriteColour(int index);
uint32_t BGColour(int index);
inline constexpr uint32_t kGreen = platform::FromWinColor(kLevelBackground);

}  // namespace playtest
