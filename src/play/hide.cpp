// Hiding and showing on timers, the raiders' attacks, and game over.
#include "level/kinds.h"
#include "level/modZozodLVL.h"
#include "platform/dialogs.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "play/checked.h"
#include "play/level_play.h"

void LevelPlay::CheckHide() {
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    LevelSprite& s = S.Sprites(i);
    if (!s.Active || !s.ShowHide) continue;
    AddGuarded(s.FrameCount, 1);
    if (s.Hidden) {
      if (s.FrameCount == s.HideFrames) {
        s.Hidden = kFalse;
        s.FrameCount = 0;
      }
    } else if (s.FrameCount == s.ShowFrames) {
      s.Hidden = kTrue;
      s.FrameCount = 0;
      const HideAttack attack = AttackOnHide(s.Type);
      if (attack != HideAttack::None) {
        S.ShakeCount = 1;
        PlayWav(AttackSound(attack));
        AddGuarded(S.PlayerHP, -10);
        Feedback.Tell(PlayEventKind::Attack, static_cast<int>(i), int64_t{s.Left} + s.Width / 2, int64_t{s.Top} + s.Height / 2);
      }
    }
  }
  if (S.PlayerHP <= 0) {
    S.Running = kFalse;
    // The level's music ends with the level, as it does when the window closes.
    platform::Music().CloseMidi();
    if (OnLastFrame) OnLastFrame();
    ClearImage();
    // The window redraws itself from the image while the message is up, so
    // the player sees the field cleared behind it.
    host_.Refresh();
    if (OnGameOver) OnGameOver();
    platform::MsgBox(kGameOverText);
    host_.EventStep();
    host_.HideWindow();
    nav_.ShowIntro();
  }
}
