/*
 * Works out which part of a sprite shows in the client area and turns one frame's state into mouse
 * presses. VisibleBox clips the picture box, and PerfectPresses uses it in two walks over the
 * slots, one for animals and one for raiders. The level state is only read, so each press is
 * judged as if none before it had landed.
 */
#include "play/players/perfect_player.h"

#include <algorithm>

#include "level/kinds.h"

namespace {

// The box a press acts on.
bool InWidenedBox(const LevelSprite& s, int64_t x, int64_t y) { return InHitBox(s.Left, s.Top, s.Width, s.Height, x, y); }

}  // namespace

ScreenBox VisibleBox(const LevelSprite& s, const Catalogue& pictures, int width, int height) {
  if (!s.Active || s.Hidden) return {};
  // Facing 1 gives picture Type and facing 2 gives Type + 1, the index MoveSprites draws; the
  // 64-bit sum allows a range test before narrowing.
  const int64_t picture = static_cast<int64_t>(s.Type) + s.Facing - 1;
  if (picture < 0 || picture > INT32_MAX || !pictures.Picture(PictureSet::Sprite, static_cast<int>(picture))) return {};
  ScreenBox r{s.Left, s.Top, static_cast<int64_t>(s.Left) + s.Width - 1, static_cast<int64_t>(s.Top) + s.Height - 1};
  // A sprite wholly outside ends up empty: Left -40 with Width 35 gives R = -6 while L becomes 0.
  r.L = std::max<int64_t>(r.L, 0);
  r.T = std::max<int64_t>(r.T, 0);
  r.R = std::min<int64_t>(r.R, width - 1);
  r.B = std::min<int64_t>(r.B, height - 1);
  return r;
}

std::vector<PerfectPress> PerfectPresses(const LevelState& S, const Catalogue& pictures, int width, int height) {
  std::vector<PerfectPress> presses;
  std::vector<size_t> animals;
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    const ScreenBox r = VisibleBox(s, pictures, width, height);
    if (r.Empty() || !IsAnimal(s.Type)) continue;
    animals.push_back(i);
    presses.push_back({2, static_cast<int>((r.L + r.R) / 2), static_cast<int>((r.T + r.B) / 2), i});
  }
  // Needs the finished animal list, since an animal in a higher slot also blocks a shot.
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    const ScreenBox r = VisibleBox(s, pictures, width, height);
    if (r.Empty() || !IsRaider(s.Type)) continue;
    // The free point nearest the middle of what shows of the raider.
    const int64_t cx = (r.L + r.R) / 2, cy = (r.T + r.B) / 2;
    bool found = false;
    int64_t bx = 0, by = 0, best = 0;
    for (int64_t y = r.T; y <= r.B; ++y) {
      for (int64_t x = r.L; x <= r.R; ++x) {
        const int64_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // Equal distances keep the first point in row order, and farther points skip the animal
        // tests.
        if (found && d >= best) continue;
        bool blocked = false;
        for (size_t a : animals) blocked = blocked || InWidenedBox(S.Sprites(a), x, y);
        if (blocked) continue;
        found = true;
        best = d;
        bx = x;
        by = y;
      }
    }
    if (found) presses.push_back({1, static_cast<int>(bx), static_cast<int>(by), i});
  }
  return presses;
}
