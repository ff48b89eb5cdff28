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
  // What the load leads to outside the state is the window's to do: the
  // level's music, and the level that follows for the level end to take.
  if (!S.MusicFile.empty()) platform::Music().PlayMidi(S.MusicFile, true);
  Session().NextLevel = S.NextLevel;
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
  Feedback.NoteWarnings(S);
  DrawUnderSprites();
  MoveSprites();
  // What the sprites wrote is put back next frame. The front layer is too,
  // unless it is left standing from frame to frame (see DrawUnderSprites).
  NoteWrites();
  DrawBG(false);
  overBackdrop_ = false;
  if (keepFront_) {
    sinceShown_.Add(Image.Written);
    Image.Written.Clear();
  }
  DrawText();
  return true;
}

void LevelPlay::ClearImage() {
  platform::Clear(Image, platform::FromWinColor(kLevelBackground));
  // Nothing of the last frame is left to build on.
  overBackdrop_ = false;
}

void LevelPlay::NoteWrites() {
  sinceKept_.Add(Image.Written);
  sinceShown_.Add(Image.Written);
  Image.Written.Clear();
}

void LevelPlay::PutBack(const platform::PixelRect& r) {
  NoteWrites();
  platform::CopyRect(Image, backdrop_.Picture(), r);
  fresh_[freshCount_++] = r;
  // The backdrop itself: only the window still has to show it.
  sinceShown_.Add(Image.Written);
  Image.Written.Clear();
}

void LevelPlay::PutBackFrontUnder(const platform::PixelRect& r) {
  for (size_t i = 0; i < frontCount_;) {
    const platform::PixelRect& f = front_[i];
    if (r.x < f.x + f.w && f.x < r.x + r.w && r.y < f.y + f.h && f.y < r.y + r.h) {
      // No sprite of this frame is in that box yet, or it would be back already.
      PutBack(f);
      front_[i] = front_[--frontCount_];
    } else {
      ++i;
    }
  }
}

void LevelPlay::DrawUnderSprites() {
  NoteWrites();
  freshCount_ = 0;
  frontCount_ = 0;
  const bool reuse = backdrop_.Matches(S, Image);
  if (reuse) {
    for (const platform::PixelRect& r : sinceKept_) PutBack(r);
  } else {
    ClearImage();
    DrawColors();
    DrawHoles();
    DrawBG(true);
    backdrop_.Keep(S, Image);
  }
  // The boxes of the front objects, on the image.
  int64_t frontArea = 0;
  for (size_t i = 1; i <= S.BGs.size(); ++i) {
    const LevelBG& b = S.BGs(i);
    if (!b.Active || b.Facing != 2) continue;
    const int64_t x0 = std::max<int64_t>(b.Left, 0), y0 = std::max<int64_t>(b.Top, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{b.Left} + b.Width, Image.width);
    const int64_t y1 = std::min<int64_t>(int64_t{b.Top} + b.Height, Image.height);
    if (x0 >= x1 || y0 >= y1) continue;
    front_[frontCount_++] = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                             static_cast<int>(y1 - y0)};
    frontArea += (x1 - x0) * (y1 - y0);
  }
  if (!reuse) {
    // A front layer of a few objects is left standing between frames. One that
    // covers much of the field is put back and drawn again each frame like the
    // sprites, since the sprites would bring most of it back anyway. Chosen with
    // each new backdrop, so that a frame always finds the image as the last
    // one meant to leave it.
    keepFront_ = frontArea * 4 <= int64_t{Image.width} * Image.height;
  }
  overBackdrop_ = reuse && keepFront_;
  if (!overBackdrop_) frontCount_ = 0;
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
  const bool last = Session().NextLevel == "end";
  S.Running = kFalse;
  ClearImage();
  host_.HideWindow();
  if (last) {
    platform::MsgBox(std::string("Thank you for playing the Varnok demo!  Visit ") + platform::WebAddress() +
                         " for more updates.",
                     "Thanks For Playing!", platform::MsgIcon::Information);
    nav_.ShowIntro();
  } else {
    if (Session().InCampaign) RecordCampaignLevel(Session().NextLevel);
    const std::string prefix = "Varnok: ";
    const std::string name = S.Caption.compare(0, prefix.size(), prefix) == 0 ? S.Caption.substr(prefix.size()) : S.Caption;
    Session().LastCleared = GameSession::Cleared{name, S.PlayerHP, (S.NowTick - firstFrameTick_ + 500) / 1000};
    Session().FollowingNext = true;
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
