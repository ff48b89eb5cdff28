#pragma once
// varnok-replay --autoplay [--player beginner|casual|skilled|expert [--seed N]]
//                         [--max-frames N] [--folder DIR] LEVELFILE
// Plays a level as a perfect player would, looking only at what each frame
// shows: every shown raider is shot and every shown animal saved, in the
// frame's event step. With --player a person of that skill plays instead
// (human.h). The last line printed is one JSON object:
//   {"won": true|false, "frames": N, "LowestPlayerHP": N}
// with "profile" and "seed" added for a person.
#include <cstdint>
#include <string>
#include <vector>

#include "level/catalogue.h"
#include "level/level_state.h"

// A loss of hit points at a clock value.
struct Loss {
  int64_t AtMs = 0;
  int HP = 0;
};
inline constexpr int64_t kLossWindowMs = 2000;
// The most hit points lost within windowMs, losses in the order they came.
int WorstLoss(const std::vector<Loss>& losses, int64_t windowMs);
// Seconds from the first frame to the end of the game over for a player who
// presses nothing; the seconds of maxFrames frames when it lasts that long.
double IdleSurvival(const std::string& level, long long maxFrames);

// True when argv holds the option (the tool's modes are picked by these).
bool HasArgument(int argc, char** argv, const std::string& option);

// The autoplay program; its exit code: 0 when the level was won, 1 when not,
// 2 for bad arguments.
int AutoplayMain(int argc, char** argv);

// The part of a sprite the player can see: on screen and drawn with a
// picture. Inclusive; empty when R < L or B < T.
struct ScreenBox {
  int64_t L = 0, T = 0, R = -1, B = -1;
  bool Empty() const { return R < L || B < T; }
};
ScreenBox VisibleBox(const LevelSprite& s, const Catalogue& pictures, int width, int height);

// One press of the perfect player, in client pixels.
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
