#pragma once
// A player at human pace, for varnok-replay --autoplay --player NAME [--seed N]
// and the editor's difficulty meter.
// It sees the field as it was a reaction time ago, clicks no faster than a
// hand can, needs time to move the mouse to a new target, lands its clicks
// with a random error, leads a moving target by part of the distance it moved
// while the player was reacting, and saves animals with the right button.
// Every random draw comes from the seed, so a run repeats exactly.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "play/players/perfect_player.h"
#include "level/catalogue.h"
#include "level/level_state.h"

struct HumanProfile {
  const char* Name;
  double ReactionMs;       // from a change on screen to the hand acting on it
  double ClicksPerSecond;  // the fastest the player clicks again and again
  double MoveBaseMs;       // moving to a new target: base + perBit * log2(distance / width + 1)
  double MovePerBitMs;
  double AimErrorPx;       // spread of where a click lands around the aimed point, each axis
  double Lead;             // share of the movement seen during the reaction that the player aims ahead
};

// beginner, casual, skilled, expert; nullptr for another name.
const HumanProfile* FindHumanProfile(const std::string& name);
// Every profile, from the beginner to the expert.
std::vector<const HumanProfile*> AllHumanProfiles();
// The profile names, in order, for messages.
std::string HumanProfileNames();

class HumanPlayer {
 public:
  HumanPlayer(const HumanProfile& profile, uint64_t seed);

  // Called in each frame's event step at clock value now (ms) with the field
  // that frame shows; returns the presses the hand makes in this step.
  std::vector<PerfectPress> Step(int64_t now, const LevelState& S, const Catalogue& pictures, int width, int height);

 private:
  struct Seen {
    size_t Slot;
    bool Animal;
    int64_t Left, Top, Width, Height;  // the sprite's picture box
    int64_t L, T, R, B;                // the part of it that shows, inclusive
  };
  struct Snapshot {
    int64_t At;
    std::vector<Seen> Sprites;
  };

  const Snapshot* SeenAt(int64_t time) const;
  static const Seen* Find(const Snapshot& snap, size_t slot);
  // The point the player aims at for a sprite of the perceived field, led and
  // without the error of the hand; nullopt when no point of it is free of animals.
  std::optional<std::pair<double, double>> AimPoint(const Snapshot& perceived, const Seen& target, int64_t now) const;
  std::optional<size_t> ChooseTarget(const Snapshot& perceived, int64_t now) const;
  double Uniform();
  double Gaussian();

  const HumanProfile& p_;
  std::mt19937_64 rng_;
  std::deque<Snapshot> history_;
  std::optional<size_t> target_;
  double cursorX_ = 247, cursorY_ = 198;  // the mouse starts in the middle of the field
  int64_t handFreeAt_ = 0;                // no click before this time
};
