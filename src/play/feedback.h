#pragma once
// What the rules tell the player about: a raider struck or killed, an animal
// saved or shot, an attack, a miss, and a raider about to attack (a warning). The game only reports these here; nothing
// in this list feeds back into play. The window draws its short effects from
// the events still recent, over the finished frame.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "level/level_state.h"

enum class PlayEventKind { RaiderStruck, RaiderKilled, AnimalSaved, AnimalShot, Attack, Miss, Warn };

const char* PlayEventName(PlayEventKind kind);

struct PlayEvent {
  PlayEventKind Kind = PlayEventKind::Miss;
  int Slot = 0;          // the sprite slot, 1 to 20; 0 for a miss
  int32_t X = 0, Y = 0;  // where it happened, in scene pixels
  int32_t HPLeft = 0;    // a struck raider's hit points after the shot
  int64_t Frame = 0;     // the frame it belongs to: 0 the load, then 1, 2, ...
};

// The player's hit points won or lost with an event (+10, -10 or 0).
int PlayerHPChange(PlayEventKind kind);

// A raider warns this many frames before its attack: 19 frames of 36 ms,
// just under 0.7 s, so a warning is on screen for over half a second.
inline constexpr int64_t kWarnFrames = 19;

// Frames until the sprite's next attack, counted from the frame that has just
// run its timers: 1 when it attacks in the next frame. 0 when no attack is
// coming while it shows (no attacking kind, no timer, hidden, out of play, or
// a show that never ends).
int64_t FramesToAttack(const LevelSprite& s);

class PlayFeedback {
 public:
  // How long the events stay recent: 13 frames of at least 36 ms, under half a second.
  static constexpr int64_t kLifeFrames = 13;

  // A level starts: nothing is recent, and each raider's hit points are noted.
  void Start(const LevelState& S);
  // A frame begins; what is told from now on belongs to it.
  void BeginFrame();
  // Told each event as it is told (the game's sounds); it may not change the level.
  void SetListener(std::function<void(const PlayEvent&)> listener) { listener_ = std::move(listener); }
  // Positions outside 32 bits are held at its ends.
  void Tell(PlayEventKind kind, int slot, int64_t x, int64_t y, int32_t hpLeft = 0);
  // After the frame's timers have run: a raider whose attack is now
  // kWarnFrames or fewer frames away is warning, and a Warn is told in the
  // frame its warning starts (above its head).
  void NoteWarnings(const LevelState& S);
  // The slot was warning when the frame now shown ran its timers.
  bool Warning(int slot) const;

  int64_t Frame() const { return frame_; }
  // This run of a level: a number each Start gives anew, never the same twice
  // in a program run (in any game), 0 before the first.
  uint64_t Run() const { return run_; }
  // Events of the last kLifeFrames frames, oldest first.
  const std::vector<PlayEvent>& Recent() const { return recent_; }
  // How many frames ago an event was told (0: in the frame now shown).
  int64_t Age(const PlayEvent& e) const { return frame_ - e.Frame; }
  // A raider's hit points when the level started (slot 1 to 20).
  int32_t StartHP(int slot) const;

  // A press comes: what it strikes is told next. The level's tally counts
  // the left button's presses as shots and those that struck a raider as hits.
  void BeginPress(int16_t button);
  int Shots() const { return shots_; }
  int Hits() const { return hits_; }
  int Saved() const { return saved_; }

 private:
  int64_t frame_ = 0;
  uint64_t run_ = 0;
  std::vector<PlayEvent> recent_;
  std::function<void(const PlayEvent&)> listener_;
  std::array<int32_t, 21> startHP_{};
  std::array<bool, 21> warning_{};
  int shots_ = 0, hits_ = 0, saved_ = 0;
  bool pressHit_ = true;  // the press now told has counted its hit
};
