#include "play/level_play.h"

#include <algorithm>

#include "level/loader.h"
#include "level/progress.h"
#include "level/session.h"
#include "platform/dialogs.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/settings.h"

void LevelPlay::Activate(const std::string& path) {
  // A shake cut short by the end of the last level still owes the window its
  // way back, since the load below ends it (ShakeCount 0). If the window
  // cannot move now, the next shake's end takes it home instead.
  if (ShakeRestKnown && host_.MoveTo(ShakeRestLeft, ShakeRestTop)) ShakeRestKnown = false;
  LoadLevelState(S, pictures_, path);
  Feedback.Start(S);
  const int w = S.OuterWidthTwips / kTwipsPerPixel, h = S.OuterHeightTwips / kTwipsPerPixel;
  host_.SetClientSize(w, h);
  host_.SetCaption(S.Caption);
  // The persistent image starts in the window's background colour.
  if (Image.width != std::max(w, 0) || Image.height != std::max(h, 0))
    Image = platform::Bitmap(std::max(w, 0), std::max(h, 0), platform::FromWinColor(kLevelBackground));
  unloaded_ = false;
  host_.EventStep();
  // A close handled in that event step wins: the level does not run.
  if (!unloaded_) S.Running = kTrue;
}

bool LevelPlay::GameLoopPass(int64_t now) {
  S.NowTick = now;
  if (S.NowTick - S.LastTick <= S.Delay) return false;
  S.LastTick = S.NowTick;
  Feedback.BeginFrame();
  if (Feedback.Frame() == 1) firstFrameTick_ = S.NowTick;
  // The clear waits until the layers under the sprites: DoShake and CheckHide
  // read no pixel, and a game over in CheckHide clears the image itself.
  DoShake();
  CheckHide();
  DrawUnderSprites();
  MoveSprites();
  DrawBG(false);
  DrawText();
  return true;
}

void LevelPlay::ClearImage() { platform::Clear(Image, platform::FromWinColor(kLevelBackground)); }

void LevelPlay::NoteWrites() {
  sinceKept_.Add(Image.Written);
  sinceShown_.Add(Image.Written);
  Image.Written.Clear();
}

void LevelPlay::DrawUnderSprites() {
  NoteWrites();
  if (backdrop_.Matches(S, Image)) {
    for (const platform::PixelRect& r : sinceKept_) platform::CopyRect(Image, backdrop_.Picture(), r);
  } else {
    ClearImage();
    DrawColors();
    DrawHoles();
    DrawBG(true);
    backdrop_.Keep(S, Image);
  }
  sinceKept_.Clear();
  // What was written here is the backdrop itself: only the window still has to show it.
  sinceShown_.Add(Image.Written);
  Image.Written.Clear();
}

platform::WriteRecord LevelPlay::TakeChanges() {
  NoteWrites();
  platform::WriteRecord changes = sinceShown_;
  sinceShown_.Clear();
  return changes;
}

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
    nav_.ShowIntro();
  } else {
    if (Session().InCampaign) RecordCampaignLevel(Session().CurrentLevelFile);
    const std::string prefix = "Varnok: ";
    const std::string name = S.Caption.compare(0, prefix.size(), prefix) == 0 ? S.Caption.substr(prefix.size()) : S.Caption;
    Session().LastCleared = GameSession::Cleared{name, S.PlayerHP, (S.NowTick - firstFrameTick_ + 500) / 1000};
    nav_.ShowLoad();
  }
}

void LevelPlay::Unload() {
  unloaded_ = true;
  platform::Music().CloseMidi();
  S.Running = kFalse;
  ClearImage();
  nav_.ShowIntro();
}
