#pragma once
// A level played with no window for the harnesses: every seam the game reaches
// is faked, and the frames are drawn into the headless host.
#include "level/catalogue.h"
#include "play/headless_host.h"
#include "play/level_play.h"
#include "support/fake_seams.h"

namespace fuzz {

struct HeadlessGame {
  explicit HeadlessGame(const Catalogue& pictures) : game(pictures, host) {}

  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  FakeNavigator navigator;
  HeadlessHost host;
  LevelPlay game;
};

}  // namespace fuzz
