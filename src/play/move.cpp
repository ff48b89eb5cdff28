// Sprite movement: walk, turn at the limits, face the way of the walk, draw.
#include "play/checked.h"
#include "play/level_play.h"

void LevelPlay::MoveSprites() {
  bool cleared = true;
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    LevelSprite& s = S.Sprites(i);
    if (!s.Active) continue;
    cleared = false;
    // Left and right are two separate tests, and so are up and down: a sprite
    // that reaches its left limit steps back in the same frame.
    if (s.DirX == 1) {
      AddGuarded(s.Left, -static_cast<int64_t>(s.SpeedX));
      s.Facing = 1;
      if (s.Left <= s.LimitLeft) {
        s.DirX = 2;
        s.Facing = 2;
      }
    }
    if (s.DirX == 2) {
      AddGuarded(s.Left, s.SpeedX);
      s.Facing = 2;
      const int64_t right = static_cast<int64_t>(s.Left) + s.Width;
      if (FitsIn<int32_t>(right) && right >= s.LimitRight) {
        s.DirX = 1;
        s.Facing = 1;
      }
    }
    if (s.DirY == 1) {
      AddGuarded(s.Top, -static_cast<int64_t>(s.SpeedY));
      if (s.Top <= s.LimitTop) s.DirY = 2;
    }
    if (s.DirY == 2) {
      AddGuarded(s.Top, s.SpeedY);
      const int64_t bottom = static_cast<int64_t>(s.Top) + s.Height;
      if (FitsIn<int32_t>(bottom) && bottom >= s.LimitBottom) s.DirY = 1;
    }
    if (!s.Hidden) DrawSpritePicture(static_cast<int64_t>(s.Type) + s.Facing - 1, s.Left, s.Top, s.Width, s.Height);
  }
  if (cleared) LoadNextLvl();
}
