#include "editor/level_open.h"

#include "level/loader.h"  // kTwipsPerPixel
#include "level/modZozodLVL.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

using platform::ToInt16;
using platform::ToInt32;

// A size in twips gives the canvas's client size; one too small for a pixel
// is left as it was, like one that does not convert.
void ReadSize(int32_t& px, const std::string& text) {
  auto twips = ToInt16(text);
  if (twips && *twips >= kTwipsPerPixel) px = *twips / kTwipsPerPixel;
}

void ReadSprite(EditorModel& m, const std::string& F, int i) {
  const std::string sec = "SPRITE" + std::to_string(i);
  const auto n = static_cast<size_t>(i);
  EditorState& s = m.State;
  CanvasImage& e = m.Canvas.Enemy[n];
  e.Visible = false;
  const std::string type = ReadINI(sec, "TYPE", F);
  const std::string left = ReadINI(sec, "LEFT", F);
  const std::string top = ReadINI(sec, "TOP", F);
  s.SpriteSpeedX(n) = ReadINI(sec, "SPEEDX", F);
  s.SpriteSpeedY(n) = ReadINI(sec, "SPEEDY", F);
  s.SpriteHP(n) = ReadINI(sec, "HP", F);
  s.SpriteLimitTop(n) = ReadINI(sec, "LIMITTOP", F);
  s.SpriteLimitLeft(n) = ReadINI(sec, "LIMITLEFT", F);
  s.SpriteLimitRight(n) = ReadINI(sec, "LIMITRIGHT", F);
  s.SpriteLimitBottom(n) = ReadINI(sec, "LIMITBOTTOM", F);
  if (ReadINI(sec, "SHOWHIDE", F) == "TRUE") {
    s.SpriteShowHide(n) = kTrue;
    s.SpriteShow(n) = ReadINI(sec, "SHOW", F);
    s.SpriteHide(n) = ReadINI(sec, "HIDE", F);
  } else {
    s.SpriteShowHide(n) = kFalse;
  }
  s.SpriteHidden(n) = ReadINI(sec, "HIDDEN", F) == "TRUE" ? kTrue : kFalse;
  if (type == "N") return;
  // Without a kind there is nothing to show; the slot stays free.
  auto kind = ToInt16(type);
  if (!kind) return;
  e.Visible = true;
  platform::AssignInt16(e.Top, top);
  platform::AssignInt16(e.Left, left);
  s.SpriteKind(n) = *kind;
}

void ReadColour(EditorModel& m, const std::string& F, int i) {
  const std::string sec = "COL" + std::to_string(i);
  ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(i)];
  if (ReadINI(sec, "VISIBLE", F) != "T") {
    a.Visible = false;
    return;
  }
  platform::AssignInt16(a.Left, ReadINI(sec, "LEFT", F));
  platform::AssignInt16(a.Top, ReadINI(sec, "TOP", F));
  platform::AssignInt16(a.Height, ReadINI(sec, "HEIGHT", F));
  platform::AssignInt16(a.Width, ReadINI(sec, "WIDTH", F));
  platform::AssignInt32(a.FillColor, ReadINI(sec, "COLOR", F));
  a.Visible = true;
}

void ReadBG(EditorModel& m, const std::string& F, int i) {
  const std::string sec = "BG" + std::to_string(i);
  const auto n = static_cast<size_t>(i);
  CanvasImage& g = m.Canvas.bg[n];
  g.Visible = false;
  const std::string type = ReadINI(sec, "TYPE", F);
  const std::string left = ReadINI(sec, "LEFT", F);
  const std::string top = ReadINI(sec, "TOP", F);
  const std::string fore = ReadINI(sec, "FORE", F);
  if (type == "N") return;
  auto kind = ToInt16(type);
  if (!kind) return;
  g.Visible = true;
  platform::AssignInt16(g.Top, top);
  platform::AssignInt16(g.Left, left);
  m.State.BGKind(n) = *kind;
  m.State.BGFore(n) = fore == "T" ? kTrue : kFalse;
}

}  // namespace

void ReadLevel(EditorModel& m, const std::string& F) {
  PaletteModel& p = m.ThePalette();
  p.txtLvlName = ReadINI("GEN", "NAME", F);
  p.txtLvlDesc = ReadINI("GEN", "DESC", F);
  p.txtCheat = ReadINI("GEN", "CHEAT", F);
  p.txtNextLVL = ReadINI("GEN", "NEXT", F);
  p.txtMidi = ReadINI("GEN", "MIDI", F);
  CanvasModel& c = m.TheCanvas();
  ReadSize(c.WidthPx, ReadINI("GEN", "WIDTH", F));
  ReadSize(c.HeightPx, ReadINI("GEN", "HEIGHT", F));
  if (auto type = ToInt16(ReadINI("GEN", "LVLTYPE", F)))
    p.opLvlType = (*type >= 0 && *type < kLevelTypes) ? *type : kNoOption;
  if (auto colour = ToInt16(ReadINI("GEN", "COLOR", F))) {
    p.chkBGColor = kNoOption;
    m.ChooseLevelColour(*colour);
  }
  for (int i = 1; i <= kSpriteSlots; ++i) {
    ReadSprite(m, F, i);
    if (i <= kColourSlots) ReadColour(m, F, i);
  }
  for (int i = 1; i <= kBGSlots; ++i) ReadBG(m, F, i);
}

bool OpenLevel(EditorModel& m) {
  if (platform::UserDialogs().Message("Are you sure you want to open a file?", "", platform::MsgIcon::None,
                                      platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return false;
  const std::string answer = platform::UserDialogs().Input("Enter in the file to open.  Example: level1.ini", "", "");
  if (answer.empty()) {
    platform::MsgBox("No file name was given, so nothing was opened.");
    return false;
  }
  const std::string path = platform::ProgramPath(answer);
  if (!platform::ReadSmallFile(path, platform::kMaxProfileFileBytes)) {
    platform::MsgBox("The level file \"" + path + "\" could not be found or read, so nothing was opened.", "",
                     platform::MsgIcon::Error);
    return false;
  }
  ReadLevel(m, path);
  return true;
}
