/*
 * Fills the editor's model from a level file: the options and canvas size first, then the slots.
 * Texts are stored as read, while numbers are converted and keep their earlier value when that
 * fails. A sprite or background slot is marked free first and becomes visible again only when its
 * kind converts. Nothing here records history, so a caller that wants the reading undone as one
 * step wraps it in an edit, as ReadInto does.
 */
#include "editor/level_open.h"

#include <string_view>

#include "level/level_schema.h"
#include "level/loader.h"  // kTwipsPerPixel
#include "platform/convert.h"
#include "platform/profile.h"

namespace {

namespace lf = levelfile;
static_assert(kLevelColours == lf::gen::Color.Max + 1, "one level colour for each COLOR a file may hold");

using platform::ToInt16;
using platform::ToInt32;

// A size in twips gives the canvas's client size; one too small for a pixel
// is left as it was, like one that does not convert.
void ReadSize(int32_t& px, const std::string& text) {
  // The size must fit in 16 bits, which level_save.cpp asserts for the largest canvas. The
  // division drops any twips short of a whole pixel.
  auto twips = ToInt16(text);
  if (twips && *twips >= kTwipsPerPixel) px = *twips / kTwipsPerPixel;
}

// Speeds, limits, HP and the flags are taken over even for a free slot; position and kind change
// only when the slot holds a sprite.
void ReadSprite(EditorModel& m, const platform::ProfileFile& F, int i) {
  const std::string sec = lf::kSprites(i);
  const auto n = static_cast<size_t>(i);
  EditorState& s = m.State;
  CanvasImage& e = m.Canvas.Enemy[n];
  e.Visible = false;
  const std::string type = F.Read(sec, lf::sprite::Type);
  const std::string left = F.Read(sec, lf::sprite::Left);
  const std::string top = F.Read(sec, lf::sprite::Top);
  s.SpriteSpeedX(n) = F.Read(sec, lf::sprite::SpeedX);
  s.SpriteSpeedY(n) = F.Read(sec, lf::sprite::SpeedY);
  s.SpriteHP(n) = F.Read(sec, lf::sprite::HP);
  s.SpriteLimitTop(n) = F.Read(sec, lf::sprite::LimitTop);
  s.SpriteLimitLeft(n) = F.Read(sec, lf::sprite::LimitLeft);
  s.SpriteLimitRight(n) = F.Read(sec, lf::sprite::LimitRight);
  s.SpriteLimitBottom(n) = F.Read(sec, lf::sprite::LimitBottom);
  if (F.Read(sec, lf::sprite::ShowHide) == lf::kTrueText) {
    s.SpriteShowHide(n) = kTrue;
    s.SpriteShow(n) = F.Read(sec, lf::sprite::Show);
    s.SpriteHide(n) = F.Read(sec, lf::sprite::Hide);
  } else {
    // Show and Hide keep their earlier texts here; WriteSprite writes both as empty while the flag
    // is off.
    s.SpriteShowHide(n) = kFalse;
  }
  s.SpriteHidden(n) = F.Read(sec, lf::sprite::Hidden) == lf::kTrueText ? kTrue : kFalse;
  if (type == lf::kEmpty) return;
  // Without a kind there is nothing to show; the slot stays free.
  auto kind = ToInt16(type);
  if (!kind) return;
  e.Visible = true;
  platform::AssignInt16(e.Top, top);
  platform::AssignInt16(e.Left, left);
  s.SpriteKind(n) = *kind;
}

void ReadColour(EditorModel& m, const platform::ProfileFile& F, int i) {
  const std::string sec = lf::kColours(i);
  ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(i)];
  // A colour area has no kind, so this flag alone decides; anything but the exact text, a missing
  // key included, frees the slot and leaves its other values alone.
  if (F.Read(sec, lf::col::Visible) != lf::kT) {
    a.Visible = false;
    return;
  }
  platform::AssignInt16(a.Left, F.Read(sec, lf::col::Left));
  platform::AssignInt16(a.Top, F.Read(sec, lf::col::Top));
  platform::AssignInt16(a.Height, F.Read(sec, lf::col::Height));
  platform::AssignInt16(a.Width, F.Read(sec, lf::col::Width));
  platform::AssignInt32(a.FillColor, F.Read(sec, lf::col::Color));
  a.Visible = true;
}

void ReadBG(EditorModel& m, const platform::ProfileFile& F, int i) {
  const std::string sec = lf::kBGs(i);
  const auto n = static_cast<size_t>(i);
  CanvasImage& g = m.Canvas.bg[n];
  g.Visible = false;
  const std::string type = F.Read(sec, lf::bg::Type);
  const std::string left = F.Read(sec, lf::bg::Left);
  const std::string top = F.Read(sec, lf::bg::Top);
  const std::string fore = F.Read(sec, lf::bg::Fore);
  // Both an empty kind and one that is no number leave the slot free, with its old position, kind
  // and fore flag unused.
  if (type == lf::kEmpty) return;
  auto kind = ToInt16(type);
  if (!kind) return;
  g.Visible = true;
  platform::AssignInt16(g.Top, top);
  platform::AssignInt16(g.Left, left);
  m.State.BGKind(n) = *kind;
  m.State.BGFore(n) = fore == lf::kT ? kTrue : kFalse;
}

}  // namespace

void ReadLevel(EditorModel& m, const std::string& path) {
  ReadLevel(m, platform::ProfileFile(path, platform::ProfileFile::Values::Whole));
}

void ReadLevel(EditorModel& m, const platform::ProfileFile& F) {
  constexpr std::string_view gen = lf::gen::kSection;
  PaletteModel& p = m.ThePalette();
  p.txtLvlName = F.Read(gen, lf::gen::Name);
  p.txtLvlDesc = F.Read(gen, lf::gen::Desc);
  p.txtCheat = F.Read(gen, lf::gen::Cheat);
  p.txtNextLVL = F.Read(gen, lf::gen::Next);
  p.txtMidi = F.Read(gen, lf::gen::Midi);
  CanvasModel& c = m.TheCanvas();
  ReadSize(c.WidthPx, F.Read(gen, lf::gen::Width));
  ReadSize(c.HeightPx, F.Read(gen, lf::gen::Height));
  // A number outside the known types chooses no option button, so -2 gives kNoOption, while text
  // that is no number keeps the present choice.
  if (auto type = ToInt16(F.Read(gen, lf::gen::LvlType)))
    p.opLvlType = (*type >= 0 && *type < kLevelTypes) ? *type : kNoOption;
  if (auto colour = ToInt16(F.Read(gen, lf::gen::Color))) {
    // Cleared first, so the previous level's choice does not linger when the file gives a colour
    // of its own.
    p.chkBGColor = kNoOption;
    m.ChooseLevelColour(*colour);
  }
  // Colour slots share this loop, so kColourSlots must not exceed kSpriteSlots or the last ones
  // would not be read.
  for (int i = 1; i <= kSpriteSlots; ++i) {
    ReadSprite(m, F, i);
    if (i <= kColourSlots) ReadColour(m, F, i);
  }
  // Runs to the end of the array, past the slots the editor places into, so that objects there are
  // kept and WriteEverySection can write them back.
  for (int i = 1; i <= kBGArraySlots; ++i) ReadBG(m, F, i);
}
