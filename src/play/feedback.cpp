/*
 * Keeps the events of play and the level's tally for the window and the sounds to read. Start
 * resets it all, BeginFrame then counts the frame and drops old events, and NoteWarnings looks at
 * the timers once CheckHide has stepped them. Tell is the one way in: it tallies, stores and
 * passes on each event, and BeginPress must come before the strikes of its press.
 */
#include "play/feedback.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "level/kinds.h"

const char* PlayEventName(PlayEventKind kind) {
  switch (kind) {
    case PlayEventKind::RaiderStruck: return "RaiderStruck";
    case PlayEventKind::RaiderKilled: return "RaiderKilled";
    case PlayEventKind::AnimalSaved: return "AnimalSaved";
    case PlayEventKind::AnimalShot: return "AnimalShot";
    case PlayEventKind::Attack: return "Attack";
    case PlayEventKind::Miss: return "Miss";
    case PlayEventKind::Warn: return "Warn";
  }
  return "";
}

int PlayerHPChange(PlayEventKind kind) {
  switch (kind) {
    case PlayEventKind::RaiderKilled:
    case PlayEventKind::AnimalSaved: return 10;
    case PlayEventKind::AnimalShot:
    case PlayEventKind::Attack: return -10;
    default: return 0;
  }
}

// CheckHide adds 1 to FrameCount before it compares, so with ShowFrames 50 and FrameCount 49 the
// result is 1: the next step attacks.
int64_t FramesToAttack(const LevelSprite& s) {
  if (!s.Active || !s.ShowHide || s.Hidden || AttackOnHide(s.Type) == HideAttack::None) return 0;
  // The timer switches in the frame whose step raises the count to ShowFrames.
  const int64_t left = int64_t{s.ShowFrames} - s.FrameCount;
  return left > 0 ? left : 0;
}

void PlayFeedback::Start(const LevelState& S) {
  static std::atomic<uint64_t> runs{0};
  // The counter is shared by all objects, and adding before reading makes the first run 1, which
  // leaves 0 for "not started".
  run_ = ++runs;
  frame_ = 0;
  recent_.clear();
  startHP_.fill(0);
  warning_.fill(false);
  shots_ = hits_ = saved_ = 0;
  pressHit_ = true;
  for (size_t i = 1; i <= S.Sprites.size() && i < startHP_.size(); ++i) startHP_[i] = S.Sprites(i).HP;
}

void PlayFeedback::BeginFrame() {
  ++frame_;
  // An event of frame 5 is still kept in frame 17 and goes as frame 18 begins (18 - 5 = 13).
  recent_.erase(std::remove_if(recent_.begin(), recent_.end(), [&](const PlayEvent& e) { return Age(e) >= kLifeFrames; }),
                recent_.end());
}

void PlayFeedback::Tell(PlayEventKind kind, int slot, int64_t x, int64_t y, int32_t hpLeft) {
  auto fit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  // A burst of presses in one frame keeps only so many: the oldest go first.
  if ((kind == PlayEventKind::RaiderStruck || kind == PlayEventKind::RaiderKilled) && !pressHit_) {
    // One press adds at most one hit, however many raiders it strikes.
    ++hits_;
    pressHit_ = true;
  }
  if (kind == PlayEventKind::AnimalSaved) ++saved_;
  if (recent_.size() >= 64) recent_.erase(recent_.begin());
  recent_.push_back(PlayEvent{kind, slot, fit(x), fit(y), hpLeft, frame_});
  if (listener_) listener_(recent_.back());
}

void PlayFeedback::NoteWarnings(const LevelState& S) {
  for (size_t i = 1; i <= S.Sprites.size() && i < warning_.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    const int64_t left = FramesToAttack(s);
    const bool now = left >= 1 && left <= kWarnFrames;
    // Told only on the change from not warning to warning, so one approach gives one Warn.
    if (now && !warning_[i]) Tell(PlayEventKind::Warn, static_cast<int>(i), int64_t{s.Left} + s.Width / 2, s.Top);
    warning_[i] = now;
  }
}

void PlayFeedback::BeginPress(int16_t button) {
  if (button == 1) ++shots_;
  pressHit_ = button != 1;
}

bool PlayFeedback::Warning(int slot) const {
  return slot >= 1 && slot < static_cast<int>(warning_.size()) && warning_[static_cast<size_t>(slot)];
}

int32_t PlayFeedback::StartHP(int slot) const {
  return slot >= 1 && slot < static_cast<int>(startHP_.size()) ? startHP_[static_cast<size_t>(slot)] : 0;
}
