#include "play/level_play.h"

#include "level/loader.h"
#include "level/session.h"
#include "platform/dialogs.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/settings.h"

void LevelPlay::Activate(const std::string& path) {
  LoadLevelState(S, pictures_, path);
  const int w = S.OuterWidthTwips / kTwipsPerPixel, h = S.OuterHeightTwips / kTwipsPerPixel;
  host_.SetClientSize(w, h);
  host_.SetCaption(S.Caption);
  if (Image.width != w || Image.height != h) Image = platform::Bitmap(w > 0 ? w : 0, h > 0 ? h : 0);
  ShakeRestKnown = false;
  host_.EventStep();
  S.Running = kTrue;
}

bool LevelPlay::GameLoopPass(int64_t now) {
  S.NowTick = now;
  if (S.NowTick - S.LastTick <= S.Delay) return false;
  S.LastTick = S.NowTick;
  ClearImage();
  DoShake();
  CheckHide();
  DrawColors();
  DrawHoles();
  DrawBG(true);
  MoveSprites();
  DrawBG(false);
  DrawText();
  return true;
}

void LevelPlay::ClearImage() { platform::Clear(Image, platform::FromWinColor(kLevelBackground)); }

void LevelPlay::LoadNextLvl() {
  if (OnLoadNextLvl) OnLoadNextLvl();
  platform::Music().CloseMidi();
  const bool last = Session().CurrentLevelFile == "end";
  S.Running = kFalse;
  ClearImage();
  host_.HideWindow();
  if (last) {
    platform::MsgBox(std::string("Thank you for playing the Varnok demo!  Visit ") + platform::WebAddress() +
                         " for more updates.",
                     "Thanks For Playing!", platform::MsgIcon::Information);
    platform::Navigation().ShowIntro();
  } else {
    platform::Navigation().ShowLoad();
  }
}

void LevelPlay::Unload() {
  platform::Music().CloseMidi();
  S.Running = kFalse;
  ClearImage();
  platform::Navigation().ShowIntro();
}
