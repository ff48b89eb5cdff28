#pragma once
// The loading screen's progress show: a pig walks along the bar, 5 pixels a
// tick, until its right edge reaches the bar's end. Nothing is loaded
// meanwhile; the walk is the same for every level.
class LoadWalk {
 public:
  static constexpr int kBarLeft = 120;
  static constexpr int kBarWidth = 297;
  static constexpr int kPigWidth = 35;
  static constexpr int kStep = 5;

  // The bar's timer on, the pig back at the bar's left edge.
  void Start();
  // One tick; true when the walk ended with it (the timer is then off).
  bool Tick();

  bool Running() const { return running_; }
  int PigLeft() const { return pigLeft_; }

 private:
  bool running_ = false;
  int pigLeft_ = kBarLeft;
};
