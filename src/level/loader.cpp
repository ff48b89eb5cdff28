#include "level/loader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/kinds.h"
#include "level/level_schema.h"
#include "platform/convert.h"
#include "platform/profile.h"

namespace {

namespace lf = levelfile;

using platform::AssignInt16;
using platform::AssignInt32;

// x * FPS, or x unchanged when the product leaves the 32-bit range.
int32_t TimesFPS(int32_t x, int32_t fps) {
  int64_t p = static_cast<int64_t>(x) * fps;
  if (p < std::numeric_limits<int32_t>::min() || p > std::numeric_limits<int32_t>::max()) return x;
  return static_cast<int32_t>(p);
}

// 1000 / Delay rounded to the nearest whole number, a half to the even one.
int32_t FramesPerSecond(int16_t delay) {
  if (delay == 0) return 0;
  return static_cast<int32_t>(std::nearbyint(1000.0 / delay));
}

// The least size a level may give is one pixel.
static_assert(lf::gen::Width.Min == kTwipsPerPixel && lf::gen::Height.Min == kTwipsPerPixel);

void AssignSize(int32_t& twips, std::string_view text, const lf::Key& key) {
  if (auto v = platform::ToInt16(text); v && *v >= key.Min) twips = *v;
}

void LoadSprite(LevelState& S, const Catalogue& pictures, const platform::ProfileFile& F, int i) {
  const std::string sec = lf::kSprites(i);
  LevelSprite& s = S.Sprites(static_cast<size_t>(i));
  // A section the file does not have is an empty slot. (Only a TYPE that
  // reads empty needs the look for the section itself.)
  std::string t = F.Read(sec, lf::sprite::Type);
  const bool present = !t.empty() || F.HasSection(sec);
  if (!present) t = lf::kEmpty;
  if (t == lf::kEmpty) s.Type = kEmptySlot;
  else AssignInt32(s.Type, t);
  if (present) {
    AssignInt16(s.Left, F.ReadView(sec, lf::sprite::Left));
    AssignInt16(s.Top, F.ReadView(sec, lf::sprite::Top));
    AssignInt16(s.SpeedX, F.ReadView(sec, lf::sprite::SpeedX));
    AssignInt16(s.SpeedY, F.ReadView(sec, lf::sprite::SpeedY));
    AssignInt16(s.HP, F.ReadView(sec, lf::sprite::HP));
    AssignInt16(s.LimitTop, F.ReadView(sec, lf::sprite::LimitTop));
    AssignInt16(s.LimitLeft, F.ReadView(sec, lf::sprite::LimitLeft));
    AssignInt16(s.LimitRight, F.ReadView(sec, lf::sprite::LimitRight));
    AssignInt16(s.LimitBottom, F.ReadView(sec, lf::sprite::LimitBottom));
  }
  s.DirX = 1;
  s.DirY = 1;
  s.Hidden = kFalse;
  if (present && F.ReadView(sec, lf::sprite::ShowHide) == lf::kTrueText) {
    s.ShowHide = kTrue;
    AssignInt32(s.ShowFrames, F.ReadView(sec, lf::sprite::Show));
    AssignInt32(s.HideFrames, F.ReadView(sec, lf::sprite::Hide));
    s.ShowFrames = TimesFPS(s.ShowFrames, S.FPS);
    s.HideFrames = TimesFPS(s.HideFrames, S.FPS);
    s.FrameCount = 0;
  } else {
    s.ShowHide = kFalse;
  }
  s.Hidden = (present && F.ReadView(sec, lf::sprite::Hidden) == lf::kTrueText) ? kTrue : kFalse;
  if (s.Type != kEmptySlot) {
    s.Active = kTrue;
    if (auto size = pictures.Size(PictureSet::Sprite, s.Type)) {
      s.Width = size->Width;
      s.Height = size->Height;
    }
  } else {
    s.Active = kFalse;
  }
  // Pictures come in pairs, one per direction; the slot keeps the first of
  // its pair. A kind with no partner always faces one way.
  if (StandsAlone(s.Type)) s.Facing = 1;
  s.Type = FirstOfPair(s.Type);
}

void LoadColour(LevelState& S, const platform::ProfileFile& F, int i) {
  const std::string sec = lf::kColours(i);
  ColorBlock& c = S.Colors(static_cast<size_t>(i));
  if (F.ReadView(sec, lf::col::Visible) == lf::kT) {
    AssignInt16(c.Left, F.ReadView(sec, lf::col::Left));
    AssignInt16(c.Top, F.ReadView(sec, lf::col::Top));
    AssignInt16(c.Height, F.ReadView(sec, lf::col::Height));
    AssignInt16(c.Width, F.ReadView(sec, lf::col::Width));
    c.Color = F.Read(sec, lf::col::Color);
    c.Visible = kTrue;
  } else {
    c.Visible = kFalse;
  }
}

struct LastPosition {
  int16_t Left = 0;
  int16_t Top = 0;
};

void LoadBackground(LevelState& S, const Catalogue& pictures, const platform::ProfileFile& F, int j,
                    LastPosition& last) {
  const std::string sec = lf::kBGs(j);
  LevelBG& b = S.BGs(static_cast<size_t>(j));
  b.Active = kFalse;
  std::string t = F.Read(sec, lf::bg::Type);
  const bool present = !t.empty() || F.HasSection(sec);
  if (!present) t = lf::kEmpty;
  std::string left = present ? F.Read(sec, lf::bg::Left) : "";
  std::string top = present ? F.Read(sec, lf::bg::Top) : "";
  std::string f = present ? F.Read(sec, lf::bg::Fore) : "";
  if (t != lf::kEmpty) {
    AssignInt16(last.Left, left);
    AssignInt16(last.Top, top);
    b.Active = kTrue;
    AssignInt16(b.Type, t);
    b.Top = last.Top;
    b.Left = last.Left;
    if (auto size = pictures.Size(PictureSet::BG, b.Type)) {
      b.Width = size->Width;
      b.Height = size->Height;
    }
    b.Facing = (f == lf::kT) ? 2 : 1;
  } else {
    b.Active = kFalse;
    b.Type = kEmptySlot;
  }
  if (j <= lf::kHoles.Slots) {
    LevelBG& h = S.Holes(static_cast<size_t>(j));
    h.Active = kFalse;
    if (auto size = pictures.Size(PictureSet::BG, lf::kHoles.Kind)) {
      h.Width = size->Width;
      h.Height = size->Height;
    }
    S.HoleIndex = 1;
    S.Splats(static_cast<size_t>(j)).Active = kFalse;
  }
  if (j <= lf::kSplats.Slots) {
    LevelBG& sp = S.Splats(static_cast<size_t>(j));
    if (auto size = pictures.Size(PictureSet::BG, lf::kSplats.Kind)) {
      sp.Width = size->Width;
      sp.Height = size->Height;
    }
    sp.Active = kFalse;
    S.SplatIndex = 1;
  }
}

}  // namespace

void LoadLevelState(LevelState& S, const Catalogue& pictures, const std::string& path) {
  S.Delay = 35;
  // The file is read once; every value comes from that one reading.
  const platform::ProfileFile F(path);
  S.ShakeCount = 0;
  // A size too small for one pixel, or below zero, cannot be shown: it counts
  // as a size that does not convert, each on its own.
  AssignSize(S.OuterWidthTwips, F.ReadView(lf::gen::kSection, lf::gen::Width), lf::gen::Width);
  AssignSize(S.OuterHeightTwips, F.ReadView(lf::gen::kSection, lf::gen::Height), lf::gen::Height);
  std::string name = F.Read(lf::gen::kSection, lf::gen::Name);
  if (name.empty()) name = "Unnamed Level";
  S.Caption = "Varnok: " + name;
  S.NextLevel = F.Read(lf::gen::kSection, lf::gen::Next);
  S.FPS = FramesPerSecond(S.Delay);
  S.MusicFile = F.Read(lf::gen::kSection, lf::gen::Midi);
  S.PlayerHP = 100;
  for (int i = 1; i <= std::max(lf::kSprites.PlayedSlots, lf::kColours.PlayedSlots); ++i) {
    if (i <= lf::kSprites.PlayedSlots) LoadSprite(S, pictures, F, i);
    if (i <= lf::kColours.PlayedSlots) LoadColour(S, F, i);
  }
  LastPosition last;
  for (int j = 1; j <= lf::kBGs.PlayedSlots; ++j) LoadBackground(S, pictures, F, j, last);
}
