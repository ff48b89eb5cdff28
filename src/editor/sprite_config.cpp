/*
 * Copies one sprite slot's values between the level state and the box texts, and works out from
 * those texts whether the sprite moves or hides and shows. Filling and storing pass the texts on
 * unparsed; they are read as numbers only to decide a tick. The timers depend on that tick in both
 * directions.
 */
#include "editor/sprite_config.h"

#include "level/kinds.h"
#include "platform/convert.h"

namespace {
// Text that reads as a number other than zero; anything else runs no timer.
bool NonZero(const std::string& text) {
  auto v = platform::ToInt32(text);
  return v && *v != 0;
}
}  // namespace

// The new text goes in first, so both timers are judged as they now stand: Show going to "0" while
// Hide is "2" keeps the tick.
void TypeTimer(SpriteBoxes& b, TimerBox which, const std::string& text) {
  (which == TimerBox::Show ? b.txtShow : b.txtHide) = text;
  b.chkShoot = NonZero(b.txtShow) || NonZero(b.txtHide);
}

bool SpeedsMove(const SpriteBoxes& b) { return NonZero(b.txtX) || NonZero(b.txtY); }

std::string HideAttackNote(int kind) {
  switch (AttackOnHide(kind)) {
    case HideAttack::Shot: return "Attacks: shoots you each time it hides";
    case HideAttack::Howl: return "Attacks: howls and hurts you each time it hides";
    case HideAttack::None: break;
  }
  return {};
}

void FillSpriteBoxes(const EditorState& s, int i, SpriteBoxes& b) {
  // Checked before the cast, because a negative i would become a huge index.
  if (!IsSpriteSlot(i)) return;
  const auto n = static_cast<size_t>(i);
  b.txtLeftLimit = s.Sprites(n).SpriteLimitLeft;
  b.txtRightLimit = s.Sprites(n).SpriteLimitRight;
  b.txtTopLimit = s.Sprites(n).SpriteLimitTop;
  b.txtLimitBottem = s.Sprites(n).SpriteLimitBottom;
  b.txtX = s.Sprites(n).SpriteSpeedX;
  b.txtY = s.Sprites(n).SpriteSpeedY;
  b.txtHP = s.Sprites(n).SpriteHP;
  // Anything but kFalse counts as on; storing it back writes kTrue.
  if (s.Sprites(n).SpriteShowHide != kFalse) {
    b.chkShoot = true;
    b.txtShow = s.Sprites(n).SpriteShow;
    b.txtHide = s.Sprites(n).SpriteHide;
  } else {
    b.chkShoot = false;
    b.txtShow = "0";
    b.txtHide = "0";
  }
  b.chkHidden = s.Sprites(n).SpriteHidden != kFalse;
}

void StoreSpriteBoxes(EditorState& s, int i, const SpriteBoxes& b) {
  if (!IsSpriteSlot(i)) return;
  const auto n = static_cast<size_t>(i);
  s.Sprites(n).SpriteLimitLeft = b.txtLeftLimit;
  s.Sprites(n).SpriteLimitRight = b.txtRightLimit;
  s.Sprites(n).SpriteLimitTop = b.txtTopLimit;
  s.Sprites(n).SpriteLimitBottom = b.txtLimitBottem;
  s.Sprites(n).SpriteSpeedX = b.txtX;
  s.Sprites(n).SpriteSpeedY = b.txtY;
  s.Sprites(n).SpriteHP = b.txtHP;
  if (b.chkShoot) {
    s.Sprites(n).SpriteShowHide = kTrue;
    s.Sprites(n).SpriteShow = b.txtShow;
    s.Sprites(n).SpriteHide = b.txtHide;
  } else {
    // The boxes may hold just the "0" put there by filling, so the slot's own timers are left
    // alone.
    s.Sprites(n).SpriteShowHide = kFalse;
  }
  s.Sprites(n).SpriteHidden = b.chkHidden ? kTrue : kFalse;
}
