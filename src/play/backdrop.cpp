/*
 * Compares a level's present values with the copies taken when the picture was kept. The SameDraw
 * overloads decide what counts as a change, so a field that a layer's drawing starts to read must
 * be added there, or a stale picture stays up.
 */
#include "play/backdrop.h"

namespace {

// The values of a hole, a splat or a background object that its draw reads.
bool SameDraw(const LevelBG& a, const LevelBG& b) {
  return a.Active == b.Active && a.Type == b.Type && a.Facing == b.Facing && a.Left == b.Left && a.Top == b.Top &&
         a.Width == b.Width && a.Height == b.Height;
}

bool SameDraw(const ColorBlock& a, const ColorBlock& b) {
  // Color is compared as text: two spellings of one colour merely cost a redraw.
  return a.Visible == b.Visible && a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
         a.Color == b.Color;
}

template <typename T, size_t N>
bool SameDraws(const Slots<T, N>& a, const Slots<T, N>& b) {
  // items counts from 0, unlike the slot numbers.
  for (size_t i = 0; i < N; ++i)
    if (!SameDraw(a.items[i], b.items[i])) return false;
  return true;
}

}  // namespace

bool Backdrop::Matches(const LevelState& S, const platform::Bitmap& image) const {
  return kept_ && picture_.width == image.width && picture_.height == image.height && SameDraws(colors_, S.Colors) &&
         SameDraws(holes_, S.Holes) && SameDraws(splats_, S.Splats) && SameDraws(bgs_, S.BGs);
}

void Backdrop::Keep(const LevelState& S, const platform::Bitmap& image) {
  picture_.width = image.width;
  picture_.height = image.height;
  picture_.pixels = image.pixels;  // the same size each time: no new memory
  colors_ = S.Colors;
  holes_ = S.Holes;
  splats_ = S.Splats;
  bgs_ = S.BGs;
  kept_ = true;
}
