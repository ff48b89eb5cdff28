#include "play/level_play.h"

#include <algorithm>

#include "level/level_schema.h"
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
  DecodeLevelPictures();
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

void LevelPlay::DecodeLevelPictures() const {
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    if (!s.Active) continue;
    // The slot keeps the first of its pair; the walk turns it either way.
    for (int64_t picture : {int64_t{s.Type}, int64_t{s.Type} + 1})
      if (picture >= 0 && picture < kSpritePictures) pictures_.Picture(PictureSet::Sprite, static_cast<int>(picture));
  }
  for (size_t j = 1; j <= S.BGs.size(); ++j)
    if (S.BGs(j).Active) pictures_.Picture(PictureSet::BG, S.BGs(j).Type);
  pictures_.Picture(PictureSet::BG, levelfile::kHoles.Kind);
  pictures_.Picture(PictureSet::BG, levelfile::kSplats.Kind);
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
  // What the sprites wrote is put back next frame. The front layer stands
  // from frame to frame: the window has to show it, but it is not put back.
  NoteWrites();
  if (overBackdrop_) MergeFresh();
  DrawBG(false);
  overBackdrop_ = false;
  sinceShown_.Add(Image.Written);
  Image.Written.Clear();
  DrawText();
  return true;
}

LevelResult LevelPlay::ResultSoFar() const {
  return {(S.NowTick - firstFrameTick_ + 500) / 1000, S.PlayerHP, Feedback.Shots(), Feedback.Hits(), Feedback.Saved()};
}

std::string LevelFileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LevelNameOf(const std::string& caption) {
  const std::string prefix = "Varnok: ";
  return caption.compare(0, prefix.size(), prefix) == 0 ? caption.substr(prefix.size()) : caption;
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

namespace {

int64_t Area(const platform::PixelRect& r) { return r.Empty() ? 0 : int64_t{r.w} * r.h; }

platform::PixelRect Overlap(const platform::PixelRect& a, const platform::PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int64_t x1 = std::min(int64_t{a.x} + a.w, int64_t{b.x} + b.w), y1 = std::min(int64_t{a.y} + a.h, int64_t{b.y} + b.h);
  return {x0, y0, static_cast<int>(std::max<int64_t>(x1 - x0, 0)), static_cast<int>(std::max<int64_t>(y1 - y0, 0))};
}

platform::PixelRect Bounds(const platform::PixelRect& a, const platform::PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void LevelPlay::MergeFresh() {
  // A sprite's place before and after its step overlap: one box round both
  // draws the front layer over no more pixels than the two apart.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < freshCount_; ++i)
      for (size_t j = i + 1; j < freshCount_; ++j) {
        const platform::PixelRect both = Bounds(fresh_[i], fresh_[j]);
        if (Area(both) > Area(fresh_[i]) + Area(fresh_[j])) continue;
        fresh_[i] = both;
        fresh_[j--] = fresh_[--freshCount_];
        merged = true;
      }
  }
}

void LevelPlay::DrawUnderSprites() {
  NoteWrites();
  freshCount_ = 0;
  const bool reuse = backdrop_.Matches(S, Image);
  if (reuse) {
    // Putting back what was drawn over the backdrop and drawing the front
    // layer again there, against putting back the whole backdrop and drawing
    // the whole front layer: the frame does whichever writes fewer pixels,
    // so that it never costs more than one built from the kept backdrop.
    const platform::PixelRect whole{0, 0, Image.width, Image.height};
    int64_t piecewise = 0, rebuilt = Area(whole);
    for (size_t i = 1; i <= S.BGs.size(); ++i) {
      const LevelBG& b = S.BGs(i);
      if (!b.Active || b.Facing != 2) continue;
      const platform::PixelRect f = Overlap({b.Left, b.Top, b.Width, b.Height}, whole);
      rebuilt += Area(f);
      for (const platform::PixelRect& r : sinceKept_) piecewise += Area(Overlap(r, f));
    }
    for (const platform::PixelRect& r : sinceKept_) piecewise += Area(Overlap(r, whole));
    if (piecewise <= rebuilt) {
      for (const platform::PixelRect& r : sinceKept_) PutBack(r);
    } else {
      PutBack(whole);
    }
  } else {
    ClearImage();
    DrawColors();
    DrawHoles();
    DrawBG(true);
    backdrop_.Keep(S, Image);
  }
  overBackdrop_ = reuse;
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
  const bool last = Session().NextLevel == levelfile::kEndOfChain;
  // The win's result and medal; a campaign level keeps the player's bests.
  const LevelResult result = ResultSoFar();
  const std::string file = Session().InCampaign ? LevelFileName(Session().LevelPath) : std::string();
  const Medal medal = file.empty() ? Medal::Bronze : MedalFor(file, result);
  const bool newBest = !file.empty() && RecordBest(file, medal, result);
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
    const std::string name = LevelNameOf(S.Caption);
    Session().LastCleared = GameSession::Cleared{name,        result.HP,   result.Seconds, result.Shots,
                                                 result.Hits, result.Saved, medal,          newBest};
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
