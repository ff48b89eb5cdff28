#pragma once
// What a player sees of a sprite, and the presses of a player who never
// misses: every shown animal saved and every shown raider shot, in the frame
// that shows them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/catalogue.h"
#include "level/level_state.h"

// The part of a sprite the player can see: on screen and drawn with a
// picture. Inclusive; empty when R < L or B < T.
struct ScreenBox {
  int64_t L = 0, T = 0, R = -1, B = -1;
  bool Empty() const { return R < L || B < T; }
};
ScreenBox VisibleBox(const LevelSprite& s, const Catalogue& pictures, int width, int height);

// One press of a player, in client pixels.
struct PerfectPress {
  int16_t Button = 1;  // 1 left (a shot), 2 right (a save)
  int X = 0, Y = 0;
  size_t Slot = 0;     // the sprite it is meant for
};

// The presses for the frame now on screen, decided from that picture alone:
// a right press on each shown animal, then a left press on each shown raider
// at a point no shown animal's widened box holds (a raider with no such point
// is left for a later frame). Points lie on the visible part of the sprite
// inside a client area of width x height.
std::vector<PerfectPress> PerfectPresses(const LevelState& S, const Catalogue& pictures, int width, int height);
