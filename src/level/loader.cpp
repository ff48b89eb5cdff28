#include "level/loader.h"

#include <cmath>
#include <limits>

#include "level/kinds.h"
#include "platform/convert.h"
#include "platform/profile.h"

namespace {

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

void AssignSize(int32_t& twips, const std::string& text) {
  if (auto v = platform::ToInt16(text); v && *v >= kTwipsPerPixel) twips = *v;
}

void LoadSprite(LevelState& S, const Catalogue& pictures, const platform::ProfileFile& F, int i) {
  const std::string sec = "SPRITE" + std::to_string(i);
  LevelSprite& s = S.Sprites(static_cast<size_t>(i));
  // A section the file does not have is an empty slot. (Only a TYPE that
  // reads empty needs the look for the section itself.)
  std::string t = F.Read(sec, "TYPE");
  const bool present = !t.empty() || F.HasSection(sec);
  if (!present) t = "N";
  if (t == "N") s.Type = kEmptySlot;
  else AssignInt32(s.Type, t);
  if (present) {
    AssignInt16(s.Left, F.Read(sec, "LEFT"));
    AssignInt16(s.Top, F.Read(sec, "TOP"));
    AssignInt16(s.SpeedX, F.Read(sec, "SPEEDX"));
    AssignInt16(s.SpeedY, F.Read(sec, "SPEEDY"));
    AssignInt16(s.HP, F.Read(sec, "HP"));
    AssignInt16(s.LimitTop, F.Read(sec, "LIMITTOP"));
    AssignInt16(s.LimitLeft, F.Read(sec, "LIMITLEFT"));
    AssignInt16(s.LimitRight, F.Read(sec, "LIMITRIGHT"));
    AssignInt16(s.LimitBottom, F.Read(sec, "LIMITBOTTOM"));
  }
  s.DirX = 1;
  s.DirY = 1;
  s.Hidden = kFalse;
  if (present && F.Read(sec, "SHOWHIDE") == "TRUE") {
    s.ShowHide = kTrue;
    AssignInt32(s.ShowFrames, F.Read(sec, "SHOW"));
    AssignInt32(s.HideFrames, F.Read(sec, "HIDE"));
    s.ShowFrames = TimesFPS(s.ShowFrames, S.FPS);
    s.HideFrames = TimesFPS(s.HideFrames, S.FPS);
    s.FrameCount = 0;
  } else {
    s.ShowHide = kFalse;
  }
  s.Hidden = (present && F.Read(sec, "HIDDEN") == "TRUE") ? kTrue : kFalse;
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
  const std::string sec = "COL" + std::to_string(i);
  ColorBlock& c = S.Colors(static_cast<size_t>(i));
  if (F.Read(sec, "VISIBLE") == "T") {
    AssignInt16(c.Left, F.Read(sec, "LEFT"));
    AssignInt16(c.Top, F.Read(sec, "TOP"));
    AssignInt16(c.Height, F.Read(sec, "HEIGHT"));
    AssignInt16(c.Width, F.Read(sec, "WIDTH"));
    c.Color = F.Read(sec, "COLOR");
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
  const std::string sec = "BG" + std::to_string(j);
  LevelBG& b = S.BGs(static_cast<size_t>(j));
  b.Active = kFalse;
  std::string t = F.Read(sec, "TYPE");
  const bool present = !t.empty() || F.HasSection(sec);
  if (!present) t = "N";
  std::string left = present ? F.Read(sec, "LEFT") : "";
  std::string top = present ? F.Read(sec, "TOP") : "";
  std::string f = present ? F.Read(sec, "FORE") : "";
  if (t != "N") {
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
    b.Facing = (f == "T") ? 2 : 1;
  } else {
    b.Active = kFalse;
    b.Type = kEmptySlot;
  }
  if (j <= 3) {
    LevelBG& h = S.Holes(static_cast<size_t>(j));
    h.Active = kFalse;
    if (auto size = pictures.Size(PictureSet::BG, 2)) {
      h.Width = size->Width;
      h.Height = size->Height;
    }
    S.HoleIndex = 1;
    S.Splats(static_cast<size_t>(j)).Active = kFalse;
  }
  if (j <= 10) {
    LevelBG& sp = S.Splats(static_cast<size_t>(j));
    if (auto size = pictures.Size(PictureSet::BG, 3)) {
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
  AssignSize(S.OuterWidthTwips, F.Read("GEN", "WIDTH"));
  AssignSize(S.OuterHeightTwips, F.Read("GEN", "HEIGHT"));
  std::string name = F.Read("GEN", "NAME");
  if (name.empty()) name = "Unnamed Level";
  S.Caption = "Varnok: " + name;
  S.NextLevel = F.Read("GEN", "NEXT");
  S.FPS = FramesPerSecond(S.Delay);
  S.MusicFile = F.Read("GEN", "MIDI");
  S.PlayerHP = 100;
  for (int i = 1; i <= 20; ++i) {
    LoadSprite(S, pictures, F, i);
    LoadColour(S, F, i);
  }
  LastPosition last;
  for (int j = 1; j <= 40; ++j) LoadBackground(S, pictures, F, j, last);
}
