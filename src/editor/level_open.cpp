/*
 * Reads a level file into the editor model key by key: first the texts, size, type and colour,
 * then the slots of sprites, coloured areas and background objects. Values are set in place over
 * the level already there, so what does not convert, or is skipped by an early return, stays as it
 * was. Visible decides whether a slot holds an object.
 */
#include "editor/level_open.h"

#include "level/loader.h"  // kTwipsPerPixel
#include "platform/convert.h"
#include "platform/profile.h"

namespace {

using platform::ToInt16;
using platform::ToInt32;

// A size in twips gives the canvas's client size; one too small for a pixel
// is left as it was, like one that does not convert.
void ReadSize(int32_t& px, const std::string& text) {
  auto twips = ToInt16(text);
  // WriteLevel saves pixels times kTwipsPerPixel, so its sizes divide back exactly; for other
  // sizes the remainder is dropped.
  if (twips && *twips >= kTwipsPerPixel) px = *twips / kTwipsPerPixel;
}

void ReadSprite(EditorModel& m, const platform::ProfileFile& F, int i) {
  const std::string sec = "SPRITE" + std::to_string(i);
  const auto n = static_cast<size_t>(i);
  EditorState& s = m.State;
  CanvasImage& e = m.Canvas.Enemy[n];
  // Cleared first, so each early return below leaves the slot free.
  e.Visible = false;
  const std::string type = F.Read(sec, "TYPE");
  const std::string left = F.Read(sec, "LEFT");
  const std::string top = F.Read(sec, "TOP");
  s.SpriteSpeedX(n) = F.Read(sec, "SPEEDX");
  s.SpriteSpeedY(n) = F.Read(sec, "SPEEDY");
  s.SpriteHP(n) = F.Read(sec, "HP");
  s.SpriteLimitTop(n) = F.Read(sec, "LIMITTOP");
  s.SpriteLimitLeft(n) = F.Read(sec, "LIMITLEFT");
  s.SpriteLimitRight(n) = F.Read(sec, "LIMITRIGHT");
  s.SpriteLimitBottom(n) = F.Read(sec, "LIMITBOTTOM");
  // Without an exact "TRUE" the slot keeps its earlier SHOW and HIDE texts, which WriteSprite
  // leaves out while the flag is false.
  if (F.Read(sec, "SHOWHIDE") == "TRUE") {
    s.SpriteShowHide(n) = kTrue;
    s.SpriteShow(n) = F.Read(sec, "SHOW");
    s.SpriteHide(n) = F.Read(sec, "HIDE");
  } else {
    s.SpriteShowHide(n) = kFalse;
  }
  s.SpriteHidden(n) = F.Read(sec, "HIDDEN") == "TRUE" ? kTrue : kFalse;
  // The texts and flags above are stored even for a free slot; its kind and position are not.
  if (type == "N") return;
  // Without a kind there is nothing to show; the slot stays free.
  auto kind = ToInt16(type);
  if (!kind) return;
  e.Visible = true;
  platform::AssignInt16(e.Top, top);
  platform::AssignInt16(e.Left, left);
  s.SpriteKind(n) = *kind;
}

void ReadColour(EditorModel& m, const platform::ProfileFile& F, int i) {
  const std::string sec = "COL" + std::to_string(i);
  ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(i)];
  // A freed area keeps its old position, size and colour, but ObjectAt and WriteColour pass over
  // them.
  if (F.Read(sec, "VISIBLE") != "T") {
    a.Visible = false;
    return;
  }
  platform::AssignInt16(a.Left, F.Read(sec, "LEFT"));
  platform::AssignInt16(a.Top, F.Read(sec, "TOP"));
  platform::AssignInt16(a.Height, F.Read(sec, "HEIGHT"));
  platform::AssignInt16(a.Width, F.Read(sec, "WIDTH"));
  platform::AssignInt32(a.FillColor, F.Read(sec, "COLOR"));
  a.Visible = true;
}

void ReadBG(EditorModel& m, const platform::ProfileFile& F, int i) {
  const std::string sec = "BG" + std::to_string(i);
  const auto n = static_cast<size_t>(i);
  CanvasImage& g = m.Canvas.bg[n];
  g.Visible = false;
  const std::string type = F.Read(sec, "TYPE");
  const std::string left = F.Read(sec, "LEFT");
  const std::string top = F.Read(sec, "TOP");
  const std::string fore = F.Read(sec, "FORE");
  // Kind and FORE flag are set only when the slot gets an object, so a free slot keeps its old
  // ones.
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

void ReadLevel(EditorModel& m, const std::string& path) { ReadLevel(m, platform::ProfileFile(path)); }

void ReadLevel(EditorModel& m, const platform::ProfileFile& F) {
  PaletteModel& p = m.ThePalette();
  p.txtLvlName = F.Read("GEN", "NAME");
  p.txtLvlDesc = F.Read("GEN", "DESC");
  p.txtCheat = F.Read("GEN", "CHEAT");
  p.txtNextLVL = F.Read("GEN", "NEXT");
  p.txtMidi = F.Read("GEN", "MIDI");
  // ThePalette() has to come before this: loading a closed canvas also loads a missing palette,
  // which would reset the texts just read.
  CanvasModel& c = m.TheCanvas();
  ReadSize(c.WidthPx, F.Read("GEN", "WIDTH"));
  ReadSize(c.HeightPx, F.Read("GEN", "HEIGHT"));
  // A number outside the known types selects no option, while text that is not a number leaves the
  // option alone.
  if (auto type = ToInt16(F.Read("GEN", "LVLTYPE")))
    p.opLvlType = (*type >= 0 && *type < kLevelTypes) ? *type : kNoOption;
  if (auto colour = ToInt16(F.Read("GEN", "COLOR"))) {
    // ChooseLevelColour ignores an unknown index, so clearing the option first leaves none chosen
    // in that case; the canvas keeps its earlier colour.
    p.chkBGColor = kNoOption;
    m.ChooseLevelColour(*colour);
  }
  for (int i = 1; i <= kSpriteSlots; ++i) {
    ReadSprite(m, F, i);
    // Slots 1 to 20 read a sprite and an area, slots 21 to 40 only a sprite.
    if (i <= kColourSlots) ReadColour(m, F, i);
  }
  for (int i = 1; i <= kBGSlots; ++i) ReadBG(m, F, i);
}
