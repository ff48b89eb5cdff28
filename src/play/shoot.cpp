// Shooting raiders and saving animals.
#include <cmath>

#include "level/kinds.h"
#include "level/modZozodLVL.h"
#include "play/checked.h"
#include "play/level_play.h"

// Turns a mouse press into its effects on the level: the point is rounded, range-checked, then
// tested against the sprites in play. A left press costs the player 10 HP on an animal, takes one
// HP from a raider, or leaves a hole when it meets no sprite; other buttons save animals. These
// outcomes play a sound and are reported to Feedback.
void LevelPlay::MouseDown(int16_t Button, int16_t /*Shift*/, double X, double Y) {
  // Positions round to the nearest pixel, a half to the even one.
  const double x = std::nearbyint(X), y = std::nearbyint(Y);
  // Written as a negated test so that NaN, which fails every comparison, is turned away before the
  // int16_t casts.
  if (!(x >= INT16_MIN && x <= INT16_MAX && y >= INT16_MIN && y <= INT16_MAX)) return;
  DetectSprite(Button, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void LevelPlay::DetectSprite(int16_t Button, int16_t X, int16_t Y) {
  Feedback.BeginPress(Button);
  bool hit = false;
  // The loop does not stop at the first hit: one press acts on all overlapping sprites under it.
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    LevelSprite& s = S.Sprites(i);
    if (!s.Active || s.Hidden) continue;
    if (!InHitBox(s.Left, s.Top, s.Width, s.Height, X, Y)) continue;
    hit = true;
    if (IsAnimal(s.Type)) {
      if (Button == 1) {
        AddGuarded(S.PlayerHP, -10);
        PlayWav("gundead");
        Feedback.Tell(PlayEventKind::AnimalShot, static_cast<int>(i), X, Y);
      } else {
        s.Active = kFalse;
        AddGuarded(S.PlayerHP, 10);
        AnimalSound(s.Type);
        Feedback.Tell(PlayEventKind::AnimalSaved, static_cast<int>(i), int64_t{s.Left} + s.Width / 2,
                      int64_t{s.Top} + s.Height / 2);
      }
    }
    if (IsRaider(s.Type) && Button == 1) {
      AddGuarded(s.HP, -1);
      PlayWav("gundead");
      S.ShakeCount = 1;
      if (s.HP == 0) {
        AddGuarded(S.SplatIndex, 1);
        constexpr int16_t kSplats = decltype(S.Splats)::size();
        // The splats are reused in a ring: one past the last wraps to 1.
        if (S.SplatIndex == kSplats + 1) S.SplatIndex = 1;
        if (S.SplatIndex >= 1 && S.SplatIndex <= kSplats) {
          LevelBG& splat = S.Splats(static_cast<size_t>(S.SplatIndex));
          splat.Active = kTrue;
          splat.Left = X - 5;
          splat.Top = Y - 5;
        }
        s.Active = kFalse;
        AddGuarded(S.PlayerHP, 10);
      }
      // Active was cleared above if this hit brought HP to 0, so it tells a kill from a strike.
      Feedback.Tell(s.Active ? PlayEventKind::RaiderStruck : PlayEventKind::RaiderKilled, static_cast<int>(i), X, Y,
                    s.HP);
    }
  }
  if (!hit && Button == 1) {
    AddGuarded(S.HoleIndex, 1);
    PlayWav("gundead");
    constexpr int16_t kHoles = decltype(S.Holes)::size();
    if (S.HoleIndex == kHoles + 1) S.HoleIndex = 1;
    // An index out of range places no hole, but the miss is still reported.
    if (S.HoleIndex >= 1 && S.HoleIndex <= kHoles) {
      LevelBG& hole = S.Holes(static_cast<size_t>(S.HoleIndex));
      hole.Active = kTrue;
      hole.Left = X - 5;
      hole.Top = Y - 5;
    }
    Feedback.Tell(PlayEventKind::Miss, 0, X, Y);
  }
}

void LevelPlay::AnimalSound(int32_t intSprite) {
  PlayWav(CryOf(intSprite));
}
