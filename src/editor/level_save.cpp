#include "editor/level_save.h"

#include <algorithm>
#include <string_view>

#include "level/level_schema.h"
#include "level/loader.h"  // kTwipsPerPixel
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

namespace lf = levelfile;

// Every value goes into the file in memory; the file on disk is replaced
// once, when all are written.
class Writer {
 public:
  explicit Writer(platform::ProfileFile& file) : file_(file) {}
  void operator()(std::string_view section, std::string_view key, std::string_view value) {
    file_.Write(section, key, value);
  }
  bool Has(const std::string& section) const { return file_.HasSection(section); }

 private:
  platform::ProfileFile& file_;
};

static_assert(int64_t{kLargestCanvasPx} * kTwipsPerPixel <= INT16_MAX, "the largest canvas must save a readable size");

std::string Num(int64_t v) { return std::to_string(v); }
std::string_view TrueFalse(VBool b) { return b != kFalse ? lf::kTrueText : lf::kFalseText; }

// Sprite and background sections share the three keys of a free slot.
static_assert(lf::sprite::Type.Name == lf::bg::Type.Name && lf::sprite::Left.Name == lf::bg::Left.Name &&
              lf::sprite::Top.Name == lf::bg::Top.Name);

void WriteFreeSlot(Writer& w, const std::string& sec) {
  w(sec, lf::sprite::Type, lf::kEmpty);
  w(sec, lf::sprite::Left, lf::kEmpty);
  w(sec, lf::sprite::Top, lf::kEmpty);
}

void WriteSprite(Writer& w, const EditorModel& m, int n) {
  const std::string sec = lf::kSprites(n);
  if (!IsSpriteSlot(n) || !m.Canvas.Enemy[static_cast<size_t>(n)].Visible) {
    WriteFreeSlot(w, sec);
    return;
  }
  const auto i = static_cast<size_t>(n);
  const EditorState& s = m.State;
  const CanvasImage& e = m.Canvas.Enemy[i];
  w(sec, lf::sprite::Type, Num(s.SpriteKind(i)));
  w(sec, lf::sprite::Left, Num(e.Left));
  w(sec, lf::sprite::Top, Num(e.Top));
  w(sec, lf::sprite::HP, s.SpriteHP(i));
  w(sec, lf::sprite::LimitLeft, s.SpriteLimitLeft(i));
  w(sec, lf::sprite::LimitRight, s.SpriteLimitRight(i));
  w(sec, lf::sprite::LimitTop, s.SpriteLimitTop(i));
  w(sec, lf::sprite::LimitBottom, s.SpriteLimitBottom(i));
  w(sec, lf::sprite::SpeedX, s.SpriteSpeedX(i));
  w(sec, lf::sprite::SpeedY, s.SpriteSpeedY(i));
  const bool showHide = s.SpriteShowHide(i) != kFalse;
  w(sec, lf::sprite::ShowHide, TrueFalse(s.SpriteShowHide(i)));
  w(sec, lf::sprite::Show, showHide ? std::string_view(s.SpriteShow(i)) : lf::kEmpty);
  w(sec, lf::sprite::Hide, showHide ? std::string_view(s.SpriteHide(i)) : lf::kEmpty);
  w(sec, lf::sprite::Hidden, TrueFalse(s.SpriteHidden(i)));
}

void WriteBG(Writer& w, const EditorModel& m, int n) {
  const std::string sec = lf::kBGs(n);
  if (!IsBGSlot(n) || !m.Canvas.bg[static_cast<size_t>(n)].Visible) {
    WriteFreeSlot(w, sec);
    return;
  }
  const auto i = static_cast<size_t>(n);
  const CanvasImage& g = m.Canvas.bg[i];
  w(sec, lf::bg::Type, Num(m.State.BGKind(i)));
  w(sec, lf::bg::Left, Num(g.Left));
  w(sec, lf::bg::Top, Num(g.Top));
  w(sec, lf::bg::Fore, m.State.BGFore(i) != kFalse ? lf::kT : lf::kF);
}

void WriteColour(Writer& w, const EditorModel& m, int n) {
  const std::string sec = lf::kColours(n);
  if (!IsColourSlot(n) || !m.Canvas.shpColor[static_cast<size_t>(n)].Visible) {
    w(sec, lf::col::Visible, lf::kF);
    return;
  }
  const ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(n)];
  w(sec, lf::col::Color, Num(a.FillColor));
  w(sec, lf::col::Left, Num(a.Left));
  w(sec, lf::col::Top, Num(a.Top));
  w(sec, lf::col::Width, Num(a.Width));
  w(sec, lf::col::Height, Num(a.Height));
  w(sec, lf::col::Visible, lf::kT);
}

}  // namespace

void WriteLevelInto(EditorModel& m, platform::ProfileFile& file) {
  Writer w(file);
  constexpr std::string_view gen = lf::gen::kSection;
  const CanvasModel& c = m.TheCanvas();
  const PaletteModel& p = m.ThePalette();
  w(gen, lf::gen::Width, Num(int64_t{c.WidthPx} * kTwipsPerPixel));
  w(gen, lf::gen::Height, Num(int64_t{c.HeightPx} * kTwipsPerPixel));
  w(gen, lf::gen::Desc, p.txtLvlDesc);
  w(gen, lf::gen::Name, p.txtLvlName);
  w(gen, lf::gen::Midi, p.txtMidi);
  w(gen, lf::gen::Next, p.txtNextLVL);
  w(gen, lf::gen::Cheat, p.txtCheat);
  w(gen, lf::gen::Color, Num(p.chkBGColor == kNoOption ? 0 : p.chkBGColor));
  w(gen, lf::gen::LvlType, Num(p.opLvlType == kNoOption ? 0 : p.opLvlType));
  for (int n = 0; n <= std::max({kSpriteSlots, kBGArraySlots, kColourSlots}); ++n) {
    if (n <= kSpriteSlots) WriteSprite(w, m, n);
    // The slots past those the editor places into are written when they hold
    // an object, or to free one the file holds: never left behind unseen.
    if (n <= kBGSlots || (n <= kBGArraySlots && (m.Canvas.bg[static_cast<size_t>(n)].Visible || w.Has(lf::kBGs(n)))))
      WriteBG(w, m, n);
    if (n <= kColourSlots) WriteColour(w, m, n);
  }
}

bool WriteLevel(EditorModel& m, const std::string& path, std::string* why) {
  // The save follows the writes at once: the folder is locked from the read on.
  platform::ProfileFile file(path, platform::ProfileFile::Values::Cut, platform::ProfileFile::Locked{});
  WriteLevelInto(m, file);
  if (file.Save()) return true;
  if (why) *why = file.SaveError();
  return false;
}

void SaveLevel(EditorModel& m) {
  if (m.ThePalette().txtNextLVL.empty()) {
    platform::MsgBox("Error: Must have another file to load!");
    return;
  }
  const std::string answer = platform::UserDialogs().Input(
      "Enter the name of the file with the extension.  For example: level1.ini", "Enter File Name", "");
  if (answer.empty()) return;
  const std::string path = platform::ProgramPath(answer);
  std::string why;
  if (!WriteLevel(m, path, &why))
    platform::MsgBox("The level file \"" + path + "\" could not be saved (" + why + "); the file on disk is unchanged.",
                     "", platform::MsgIcon::Error);
}
