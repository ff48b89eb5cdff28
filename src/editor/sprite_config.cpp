#include "editor/sprite_config.h"

void FillSpriteBoxes(const EditorState& s, int i, SpriteBoxes& b) {
  if (!IsSpriteSlot(i)) return;
  const auto n = static_cast<size_t>(i);
  b.txtLeftLimit = s.SpriteLimitLeft(n);
  b.txtRightLimit = s.SpriteLimitRight(n);
  b.txtTopLimit = s.SpriteLimitTop(n);
  b.txtLimitBottem = s.SpriteLimitBottom(n);
  b.txtX = s.SpriteSpeedX(n);
  b.txtY = s.SpriteSpeedY(n);
  b.txtHP = s.SpriteHP(n);
  if (s.SpriteShowHide(n) != kFalse) {
    b.chkShoot = true;
    b.txtShow = s.SpriteShow(n);
    b.txtHide = s.SpriteHide(n);
  } else {
    b.chkShoot = false;
    b.txtShow = "0";
    b.txtHide = "0";
  }
  b.chkHidden = s.SpriteHidden(n) != kFalse;
}

void StoreSpriteBoxes(EditorState& s, int i, const SpriteBoxes& b) {
  if (!IsSpriteSlot(i)) return;
  const auto n = static_cast<size_t>(i);
  s.SpriteLimitLeft(n) = b.txtLeftLimit;
  s.SpriteLimitRight(n) = b.txtRightLimit;
  s.SpriteLimitTop(n) = b.txtTopLimit;
  s.SpriteLimitBottom(n) = b.txtLimitBottem;
  s.SpriteSpeedX(n) = b.txtX;
  s.SpriteSpeedY(n) = b.txtY;
  s.SpriteHP(n) = b.txtHP;
  if (b.chkShoot) {
    s.SpriteShowHide(n) = kTrue;
    s.SpriteShow(n) = b.txtShow;
    s.SpriteHide(n) = b.txtHide;
  } else {
    s.SpriteShowHide(n) = kFalse;
  }
  s.SpriteHidden(n) = b.chkHidden ? kTrue : kFalse;
}
