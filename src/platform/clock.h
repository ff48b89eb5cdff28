#pragma once
// The millisecond clock of the game loop. 64-bit and monotonic, so it never wraps.
#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() = 0;
};

// The system's monotonic clock.
class SteadyClock final : public Clock {
 public:
  int64_t NowMs() override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t start = 0) : now_(start) {}
  int64_t NowMs() override { return now_; }
  void Set(int64_t ms) { now_ = ms; }
  void Advance(int64_t ms) { now_ += ms; }

 private:
  int64_t now_;
};

// The game's clock: the system's unless a ServiceScope installs another.
Clock& GameClock();
void SetGameClock(Clock* clock);  // nullptr: the system's

}  // namespace platform
