#include "editor/level_save.h"

#include "level/loader.h"  // kTwipsPerPixel
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

// Every value goes into the file in memory; the file on disk is replaced
// once, when all are written.
class Writer {
 public:
  explicit Writer(platform::ProfileFile& file) : file_(file) {}
  void operator()(const std::string& section, const std::string& key, const std::string& value) {
    file_.Write(section, key, value);
  }

 private:
  platform::ProfileFile& file_;
};

static_assert(int64_t{kLargestCanvasPx} * kTwipsPerPixel <= INT16_MAX, "the largest canvas must save a readable size");

std::string Num(int64_t v) { return std::to_string(v); }
const char* TrueFalse(VBool b) { return b != kFalse ? "TRUE" : "FALSE"; }

void WriteFreeSlot(Writer& w, const std::string& sec) {
  w(sec, "TYPE", "N");
  w(sec, "LEFT", "N");
  w(sec, "TOP", "N");
}

void WriteSprite(Writer& w, const EditorModel& m, int n) {
  const std::string sec = "SPRITE" + std::to_string(n);
  if (!IsSpriteSlot(n) || !m.Canvas.Enemy[static_cast<size_t>(n)].Visible) {
    WriteFreeSlot(w, sec);
    return;
  }
  const auto i = static_cast<size_t>(n);
  const EditorState& s = m.State;
  const CanvasImage& e = m.Canvas.Enemy[i];
  w(sec, "TYPE", Num(s.SpriteKind(i)));
  w(sec, "LEFT", Num(e.Left));
  w(sec, "TOP", Num(e.Top));
  w(sec, "HP", s.SpriteHP(i));
  w(sec, "LIMITLEFT", s.SpriteLimitLeft(i));
  w(sec, "LIMITRIGHT", s.SpriteLimitRight(i));
  w(sec, "LIMITTOP", s.SpriteLimitTop(i));
  w(sec, "LIMITBOTTOM", s.SpriteLimitBottom(i));
  w(sec, "SPEEDX", s.SpriteSpeedX(i));
  w(sec, "SPEEDY", s.SpriteSpeedY(i));
  const bool showHide = s.SpriteShowHide(i) != kFalse;
  w(sec, "SHOWHIDE", TrueFalse(s.SpriteShowHide(i)));
  w(sec, "SHOW", showHide ? s.SpriteShow(i) : "N");
  w(sec, "HIDE", showHide ? s.SpriteHide(i) : "N");
  w(sec, "HIDDEN", TrueFalse(s.SpriteHidden(i)));
}

void WriteBG(Writer& w, const EditorModel& m, int n) {
  const std::string sec = "BG" + std::to_string(n);
  if (!IsBGSlot(n) || !m.Canvas.bg[static_cast<size_t>(n)].Visible) {
    WriteFreeSlot(w, sec);
    return;
  }
  const auto i = static_cast<size_t>(n);
  const CanvasImage& g = m.Canvas.bg[i];
  w(sec, "TYPE", Num(m.State.BGKind(i)));
  w(sec, "LEFT", Num(g.Left));
  w(sec, "TOP", Num(g.Top));
  w(sec, "FORE", m.State.BGFore(i) != kFalse ? "T" : "F");
}

void WriteColour(Writer& w, const EditorModel& m, int n) {
  const std::string sec = "COL" + std::to_string(n);
  if (!IsColourSlot(n) || !m.Canvas.shpColor[static_cast<size_t>(n)].Visible) {
    w(sec, "VISIBLE", "F");
    return;
  }
  const ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(n)];
  w(sec, "COLOR", Num(a.FillColor));
  w(sec, "LEFT", Num(a.Left));
  w(sec, "TOP", Num(a.Top));
  w(sec, "WIDTH", Num(a.Width));
  w(sec, "HEIGHT", Num(a.Height));
  w(sec, "VISIBLE", "T");
}

}  // namespace

void WriteLevelInto(EditorModel& m, platform::ProfileFile& file) {
  Writer w(file);
  const CanvasModel& c = m.TheCanvas();
  const PaletteModel& p = m.ThePalette();
  w("GEN", "WIDTH", Num(int64_t{c.WidthPx} * kTwipsPerPixel));
  w("GEN", "HEIGHT", Num(int64_t{c.HeightPx} * kTwipsPerPixel));
  w("GEN", "DESC", p.txtLvlDesc);
  w("GEN", "NAME", p.txtLvlName);
  w("GEN", "MIDI", p.txtMidi);
  w("GEN", "NEXT", p.txtNextLVL);
  w("GEN", "CHEAT", p.txtCheat);
  w("GEN", "COLOR", Num(p.chkBGColor == kNoOption ? 0 : p.chkBGColor));
  w("GEN", "LVLTYPE", Num(p.opLvlType == kNoOption ? 0 : p.opLvlType));
  for (int n = 0; n <= kSpriteSlots; ++n) {
    WriteSprite(w, m, n);
    if (n <= kBGSlots) WriteBG(w, m, n);
    if (n <= kColourSlots) WriteColour(w, m, n);
  }
}

bool WriteLevel(EditorModel& m, const std::string& path, std::string* why) {
  platform::ProfileFile file(path);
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
