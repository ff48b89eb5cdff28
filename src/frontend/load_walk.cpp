/*
 * Start arms the walk, then 53 Tick calls carry the pig from 120 to 385.
 */
#include "frontend/load_walk.h"

void LoadWalk::Start() {
  running_ = true;
  pigLeft_ = kBarLeft;
}

bool LoadWalk::Tick() {
  if (!running_) return false;
  pigLeft_ += kStep;
  if (kBarLeft + kBarWidth <= pigLeft_ + kPigWidth) {
    running_ = false;
    return true;
  }
  return false;
}
