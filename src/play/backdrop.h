#pragma once
// The layers under the sprites (the window's colour, the coloured areas, the
// holes and splats, the back scenery) change only when what they are drawn
// from changes, which is seldom. A frame keeps them as a picture, with a copy
// of every value they were drawn from, and when those are all the same it puts
// back only what was drawn over the picture since.
#include "level/level_state.h"
#include "platform/bitmap.h"

class Backdrop {
 public:
  // True when the kept picture is what the layers would draw from S onto a
  // surface the size of image. The pictures they draw are loaded once and
  // never change while a level runs.
  bool Matches(const LevelState& S, const platform::Bitmap& image) const;
  // Keeps image as the layers drawn from S.
  void Keep(const LevelState& S, const platform::Bitmap& image);
  void Forget() { kept_ = false; }
  const platform::Bitmap& Picture() const { return picture_; }

 private:
  bool kept_ = false;
  platform::Bitmap picture_;
  decltype(LevelState::Colors) colors_;
  decltype(LevelState::Holes) holes_;
  decltype(LevelState::Splats) splats_;
  decltype(LevelState::BGs) bgs_;
};
