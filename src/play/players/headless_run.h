#pragma once
// A level played from its file without a window, on a virtual clock that runs
// as fast as the rules let it, by the perfect player or a person of a profile:
// what varnok-replay --autoplay prints, and what the editor's difficulty meter
// shows. A run hears, shows and records nothing of the program's (its thread
// gets quiet services and a session of its own), so several may run at once
// on threads of their own.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "level/catalogue.h"
#include "play/players/human_player.h"

// A loss of hit points at a clock value, and the sprite slot it came from.
struct Loss {
  int64_t AtMs = 0;
  int HP = 0;
  int Slot = 0;
  int Kind = -1;  // the kind in that slot; -1 for none
};
inline constexpr int64_t kLossWindowMs = 2000;
// The most hit points lost within windowMs, losses in the order they came.
int WorstLoss(const std::vector<Loss>& losses, int64_t windowMs);

inline constexpr long long kAutoplayFrames = 29 * 600;

struct RunOptions {
  const HumanProfile* Player = nullptr;  // nullptr: the perfect player
  uint64_t Seed = 1;
  long long MaxFrames = kAutoplayFrames;
  // Checked every frame: a run told to stop ends at once, Cancelled.
  const std::atomic<bool>* Stop = nullptr;
};

struct PlayedRun {
  bool Won = false;
  bool Cancelled = false;
  long long Frames = 0;    // to the level's end, or every frame run
  int64_t PlayedMs = 0;    // on the run's clock, from the first frame to the end
  int LowestPlayerHP = 0;
  int PlayerHP = 0;        // at the end
  int Worst2sLoss = 0;
  std::vector<Loss> Losses;
  // The slot whose attacks and shots cost the most hit points, with its kind
  // and that cost; slot 0 when nothing was lost.
  int HurtSlot = 0;
  int HurtKind = 0;
  int HurtHP = 0;
};

// Plays the level file at level with the catalogue's pictures.
PlayedRun RunLevel(const std::string& level, const Catalogue& pictures, const RunOptions& options);

// Seconds from the first frame to the end of the game over for a player who
// presses nothing; the seconds of maxFrames frames when it lasts that long.
double IdleSurvival(const std::string& level, const Catalogue& pictures, long long maxFrames);

