#include "level/loader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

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

// Slot n's section name (lf::SlotSection's), made without the heap.
class SlotName {
 public:
  SlotName(const lf::SlotSection& kind, int n) {
    const size_t prefix = std::min(kind.Prefix.size(), sizeof buf_ - 12);
    std::memcpy(buf_, kind.Prefix.data(), prefix);
    size_ = static_cast<size_t>(std::to_chars(buf_ + prefix, buf_ + sizeof buf_, n).ptr - buf_);
  }
  operator std::string_view() const { return {buf_, size_}; }

 private:
  char buf_[32];
  size_t size_;
};

// The values of one section, every key of the schema's list read in one
// pass over it, and looked up by the schema's key.
template <const auto& Keys>
class SectionValues {
 public:
  SectionValues(const platform::ProfileFile& F, std::string_view section)
      : present_(F.ReadViews(section, kList, values_)) {}
  // True when the file has the section.
  bool Present() const { return present_; }
  // A key of the list, by its name; another does not compile.
  struct At {
    consteval At(const lf::Key& key) : i(IndexOf(key)) {}
    size_t i;
  };
  std::string_view operator[](At at) const { return values_[at.i]; }

 private:
  static constexpr size_t kCount = Keys.size();
  static consteval size_t IndexOf(const lf::Key& key) {
    for (size_t i = 0; i < kCount; ++i)
      if (Keys[i]->Name == key.Name) return i;
    throw "not a key of this section";
  }
  static constexpr std::array<std::string_view, kCount> kNames = [] {
    std::array<std::string_view, kCount> names{};
    for (size_t i = 0; i < kCount; ++i) names[i] = Keys[i]->Name;
    return names;
  }();
  static constexpr platform::ProfileFile::Keys kList{kNames};
  static_assert(!kList.Twins(), "every key is read in the one pass");
  std::array<std::string_view, kCount> values_;
  bool present_;
};

void LoadSprite(LevelState& S, const Catalogue& pictures, const platform::ProfileFile& F, int i) {
  namespace k = lf::sprite;
  const SectionValues<k::kKeys> v(F, SlotName(lf::kSprites, i));
  LevelSprite& s = S.Sprites(static_cast<size_t>(i));
  // A section the file does not have is an empty slot.
  const bool present = v.Present();
  const std::string_view t = present ? v[k::Type] : lf::kEmpty;
  if (t == lf::kEmpty) s.Type = kEmptySlot;
  else AssignInt32(s.Type, t);
  if (present) {
    AssignInt16(s.Left, v[k::Left]);
    AssignInt16(s.Top, v[k::Top]);
    AssignInt16(s.SpeedX, v[k::SpeedX]);
    AssignInt16(s.SpeedY, v[k::SpeedY]);
    AssignInt16(s.HP, v[k::HP]);
    AssignInt16(s.LimitTop, v[k::LimitTop]);
    AssignInt16(s.LimitLeft, v[k::LimitLeft]);
    AssignInt16(s.LimitRight, v[k::LimitRight]);
    AssignInt16(s.LimitBottom, v[k::LimitBottom]);
  }
  s.DirX = 1;
  s.DirY = 1;
  s.Hidden = kFalse;
  if (present && v[k::ShowHide] == lf::kTrueText) {
    s.ShowHide = kTrue;
    AssignInt32(s.ShowFrames, v[k::Show]);
    AssignInt32(s.HideFrames, v[k::Hide]);
    s.ShowFrames = TimesFPS(s.ShowFrames, S.FPS);
    s.HideFrames = TimesFPS(s.HideFrames, S.FPS);
    s.FrameCount = 0;
  } else {
    s.ShowHide = kFalse;
  }
  s.Hidden = (present && v[k::Hidden] == lf::kTrueText) ? kTrue : kFalse;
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
  namespace k = lf::col;
  const SectionValues<k::kKeys> v(F, SlotName(lf::kColours, i));
  ColorBlock& c = S.Colors(static_cast<size_t>(i));
  if (v[k::Visible] == lf::kT) {
    AssignInt16(c.Left, v[k::Left]);
    AssignInt16(c.Top, v[k::Top]);
    AssignInt16(c.Height, v[k::Height]);
    AssignInt16(c.Width, v[k::Width]);
    c.Color = v[k::Color];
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
  namespace k = lf::bg;
  const SectionValues<k::kKeys> v(F, SlotName(lf::kBGs, j));
  LevelBG& b = S.BGs(static_cast<size_t>(j));
  b.Active = kFalse;
  const bool present = v.Present();
  const std::string_view t = present ? v[k::Type] : lf::kEmpty;
  const std::string_view left = v[k::Left], top = v[k::Top], f = v[k::Fore];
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
  const SectionValues<lf::gen::kKeys> gen(F, lf::gen::kSection);
  AssignSize(S.OuterWidthTwips, gen[lf::gen::Width], lf::gen::Width);
  AssignSize(S.OuterHeightTwips, gen[lf::gen::Height], lf::gen::Height);
  const std::string_view name = gen[lf::gen::Name];
  S.Caption = "Varnok: ";
  S.Caption += name.empty() ? std::string_view("Unnamed Level") : name;
  S.NextLevel = gen[lf::gen::Next];
  S.FPS = FramesPerSecond(S.Delay);
  S.MusicFile = gen[lf::gen::Midi];
  S.PlayerHP = 100;
  for (int i = 1; i <= std::max(lf::kSprites.PlayedSlots, lf::kColours.PlayedSlots); ++i) {
    if (i <= lf::kSprites.PlayedSlots) LoadSprite(S, pictures, F, i);
    if (i <= lf::kColours.PlayedSlots) LoadColour(S, F, i);
  }
  LastPosition last;
  for (int j = 1; j <= lf::kBGs.PlayedSlots; ++j) LoadBackground(S, pictures, F, j, last);
}
