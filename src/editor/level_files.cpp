/*
 * Runs the File menu's actions in two layers: the outer functions ask the questions, and ReadInto
 * and WriteAsked then move the level through ReadLevel and WriteLevel. A level's identity is
 * FileName, JustSaved and the history's clean mark. These change together, and on opening or
 * saving only once the file was read or written, so a cancelled or failed action keeps the old
 * name and the unsaved state. Names stay as given in FileName and become paths through LevelPath
 * when a file is touched.
 */
#include "editor/level_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "editor/level_open.h"
#include "level/kinds.h"
#include "level/level_schema.h"
#include "editor/level_save.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {

const char* const kSavePrompt = "Enter the name of the file with the extension.  For example: level1.ini";
const char* const kOpenPrompt = "Enter in the file to open.  Example: level1.ini";

// A bare name lies in the program folder; a full path (from the command line) stands as it is.
std::string LevelPath(const std::string& name) {
  return fs::path(name).is_absolute() ? name : platform::ProgramPath(name);
}

// The file is checked before the model is touched, so a failed open leaves the present level in
// place.
bool ReadInto(EditorModel& m, const std::string& name) {
  const std::string path = LevelPath(name);
  // Values whole: what the designer does not touch is saved back as it came.
  const platform::ProfileFile file(path, platform::ProfileFile::Values::Whole);
  if (!file.Readable()) {
    platform::MsgBox("The level file \"" + path + "\" could not be found or read, so nothing was opened.", "",
                     platform::MsgIcon::Error);
    return false;
  }
  RecordEdit(m, "Open " + name, [&] { ReadLevel(m, file); }, kMergeNone, true);
  m.Selected = {};
  m.FileName = name;
  m.JustSaved = false;
  // Comes after RecordEdit, so the state marked clean is the opened level and not the one before
  // it.
  m.History.SetClean();
  return true;
}

}  // namespace

// A dot counts as an extension only after the last slash: "my.levels/one" has its dot at 2 and its
// slash at 9, so it becomes "my.levels/one.ini". A name that already has one, such as "a.txt", is
// kept.
std::string WithLevelExtension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name;
  return name + ".ini";
}

std::string LevelTitleName(const EditorModel& m) { return m.FileName.empty() ? "Untitled" : m.FileName; }

bool AskToSaveChanges(EditorModel& m) {
  if (!m.Unsaved()) return true;
  switch (platform::UserDialogs().Message("Save changes to " + LevelTitleName(m) + "?", "", platform::MsgIcon::Question,
                                          platform::MsgButtons::YesNoCancel)) {
    // The result of the save is passed on, so cancelling the file name question, or a failed
    // write, stops the caller as well.
    case platform::MsgResult::Yes: return SaveLevelAsked(m);
    case platform::MsgResult::No: return true;
    // Cancel and every other result stop the caller; changes are dropped only on a plain No.
    default: return false;
  }
}

namespace {

// The game plays the first sprite slots only.
constexpr int kPlayedSprites = levelfile::kSprites.PlayedSlots;

// Slots count from 1, so the first one not played is kPlayedSprites + 1 and the last index used is
// kSpriteSlots itself.
bool SpritesPastThosePlayed(const EditorModel& m) {
  for (int i = kPlayedSprites + 1; i <= kSpriteSlots; ++i)
    if (m.Canvas.Enemy[static_cast<size_t>(i)].Visible) return true;
  return false;
}

}  // namespace

std::string EditedLevelFolder(const EditorModel& m) {
  return fs::path(LevelPath(m.FileName.empty() ? "x.ini" : m.FileName)).parent_path().string();
}

std::vector<std::string> NamedFileChoices(const EditorModel& m, platform::NamedFile what) {
  return platform::NamedFileChoices(EditedLevelFolder(m), what);
}

// Only collects lines and asks nothing; an empty result means there is nothing to ask about. An
// empty NEXT gives no line here because MaySave refuses it earlier.
std::vector<std::string> SaveWarnings(const EditorModel& m, const std::string& folder) {
  std::vector<std::string> out;
  const PaletteModel& p = m.Palette;
  // Where the game looks for them from the level's folder.
  auto names = [&](std::string_view key, const std::string& name, platform::NamedFile what) {
    if (!platform::FindLevelFile(name, platform::NamedFileFolders(folder, what)))
      out.push_back(std::string(key) + " \"" + name + "\" names no file in the level's folder");
  };
  // The end-of-chain word is a valid NEXT that names no file, so it must not be looked up.
  if (!p.txtNextLVL.empty() && p.txtNextLVL != levelfile::kEndOfChain)
    names(levelfile::gen::Next, p.txtNextLVL, platform::NamedFile::Next);
  if (!p.txtMidi.empty()) names(levelfile::gen::Midi, p.txtMidi, platform::NamedFile::Music);
  bool raider = false;
  // Visible is tested before the kind because a freed slot keeps its old SpriteKind: a raider
  // taken off the canvas would otherwise still count. The loop ends at the first raider found.
  for (int i = 1; i <= kPlayedSprites && !raider; ++i)
    raider = m.Canvas.Enemy[static_cast<size_t>(i)].Visible && IsRaider(m.State.Sprites(static_cast<size_t>(i)).SpriteKind);
  if (!raider) out.push_back("no raider is placed among the sprites that play: there is nothing to shoot");
  return out;
}

namespace {

// The name is stored as it was given, not as the full path, and only after the write succeeded, so
// a failed Save As leaves the level tied to its earlier file.
bool WriteAsked(EditorModel& m, const std::string& name) {
  const std::string path = LevelPath(name);
  std::string why;
  if (!WriteLevel(m, path, &why)) {
    platform::MsgBox("The level file \"" + path + "\" could not be saved (" + why + "); the file on disk is unchanged.",
                     "", platform::MsgIcon::Error);
    return false;
  }
  m.FileName = name;
  m.JustSaved = true;
  m.History.SetClean();
  return true;
}

// The checks that come before any question of a name. True to go on.
bool MaySave(EditorModel& m) {
  // A missing NEXT stops the save outright, while the checks below can be answered with Yes.
  if (m.ThePalette().txtNextLVL.empty()) {
    platform::MsgBox("Error: Must have another file to load!");
    return false;
  }
  if (SpritesPastThosePlayed(m)) {
    const std::string text = "Sprites " + std::to_string(kPlayedSprites + 1) + "\u2013" +
                             std::to_string(levelfile::kSprites.EditorSlots) + " are not played: save anyway?";
    if (platform::UserDialogs().Message(text, "", platform::MsgIcon::Warning, platform::MsgButtons::YesNo) !=
        platform::MsgResult::Yes)
      return false;
  }
  const std::vector<std::string> warnings = SaveWarnings(m, EditedLevelFolder(m));
  // All warnings share one question, so a single Yes accepts them together.
  if (warnings.empty()) return true;
  std::string text = "The level may not play as meant:\n";
  for (const std::string& w : warnings) text += "\n- " + w;
  text += "\n\nSave anyway?";
  return platform::UserDialogs().Message(text, "", platform::MsgIcon::Warning, platform::MsgButtons::YesNo) ==
         platform::MsgResult::Yes;
}

}  // namespace

bool SaveLevelAsked(EditorModel& m) {
  // The names the level gives are looked up in the folder the save then writes into: listed once.
  const platform::FolderListings listings;
  // An untitled level branches off before MaySave, since SaveLevelAsAsked runs the same checks
  // itself and the user would otherwise be asked twice.
  if (m.FileName.empty()) return SaveLevelAsAsked(m);
  if (!MaySave(m)) return false;
  return WriteAsked(m, m.FileName);
}

// The steps depend on their order: the extension completes the name, the folder check may then
// move it, and only the final name is tested for an existing file. Every way out before WriteAsked
// returns false with no level written.
bool SaveLevelAsAsked(EditorModel& m) {
  const platform::FolderListings listings;
  if (!MaySave(m)) return false;
  const std::string answer =
      platform::UserDialogs().Choose(kSavePrompt, "Enter File Name", m.FileName, platform::LevelChoices());
  if (answer.empty()) return false;
  // The offered line is turned back into a file name first, so that the extension is judged on the
  // name and not on the line.
  std::string name = WithLevelExtension(platform::LevelFromChoice(answer));
  // An installed game's program folder is no place for the player's levels:
  // a new one goes among the player's own, and the editor says so.
  std::string movedTo;
  // Applies to bare names only; a full path is the user's own choice of folder. access gives 0
  // when the folder can be written to.
  if (!fs::path(name).is_absolute() && access(platform::ProgramFolder().c_str(), W_OK) != 0) {
    const std::string own = platform::UserLevelsFolder();
    std::error_code made;
    // The error_code form reports a failure without throwing, so no exception leaves the save
    // here.
    fs::create_directories(own, made);
    // Checked before the folder is put in front, so a refused name ends the save instead of
    // reaching a place outside the player's folder.
    if (!platform::IsConfinedNameIn(own, name)) {
      platform::MsgBox("The program folder \"" + platform::ProgramFolder() + "\" cannot be written to, and \"" + name +
                           "\" is no name in your own levels folder \"" + own + "\", so nothing was saved.",
                       "", platform::MsgIcon::Error);
      return false;
    }
    // The name now carries the folder, and WriteAsked stores it as FileName, so the next plain
    // Save goes to the same place.
    name = platform::FolderPath(own, name);
    movedTo = own;
  }
  const std::string path = LevelPath(name);
  std::error_code ec;
  // Saving a level over its own file is no surprise and is not asked about. The names are compared
  // as text, after any move, in the form FileName holds.
  if (name != m.FileName && fs::exists(path, ec)) {
    if (platform::UserDialogs().Message(name + " already exists. Replace it?", "", platform::MsgIcon::Warning,
                                        platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
      return false;
  }
  if (!WriteAsked(m, name)) return false;
  if (!movedTo.empty())
    platform::MsgBox("The program folder \"" + platform::ProgramFolder() +
                         "\" cannot be written to, so the level was saved in your own levels folder: \"" + path +
                         "\".",
                     "", platform::MsgIcon::Information);
  return true;
}

// Slots are freed by clearing Visible alone; their other values stay in the model but are not
// saved, since the writers in level_save.cpp write a slot that is not visible as free.
void NewLevel(EditorModel& m) {
  RecordEdit(m, "New level", [&] {
    CanvasModel& c = m.TheCanvas();
    for (auto& e : c.Enemy) e.Visible = false;
    for (auto& g : c.bg) g.Visible = false;
    for (auto& a : c.shpColor) a.Visible = false;
    c.WidthPx = kFirstCanvasWidthPx;
    c.HeightPx = kFirstCanvasHeightPx;
    PaletteModel& p = m.ThePalette();
    // The start values come from a newly made palette, so they are kept in one place. They are
    // copied field by field because assigning the whole palette would also reset the layer and the
    // values for new sprites.
    const PaletteModel fresh;
    p.txtLvlName = fresh.txtLvlName;
    p.txtLvlDesc = fresh.txtLvlDesc;
    p.txtMidi = fresh.txtMidi;
    p.txtCheat = fresh.txtCheat;
    p.txtNextLVL = fresh.txtNextLVL;
    p.opLvlType = fresh.opLvlType;
    m.ChooseLevelColour(fresh.chkBGColor);
  }, kMergeNone, true);
  if (m.State.EditLayer == kLayerStretch) m.State.EditLayer = kLayerColour;
  m.Selected.Clear();
  m.FileName.clear();
  m.JustSaved = false;
  m.History.SetClean();
}

bool NewLevelAsked(EditorModel& m) {
  if (!AskToSaveChanges(m)) return false;
  NewLevel(m);
  return true;
}

namespace {
constexpr const char* kNameMark = "   - ";
}

// The result keeps the order and length of files, which ChosenLevelFile relies on to get from a
// line back to its file. "level1.ini" with the NAME "Farm" becomes "level1.ini   - Farm"; a file
// that cannot be read or has no NAME is listed bare.
std::vector<std::string> NamedLevelChoices(const std::vector<std::string>& files) {
  std::vector<std::string> out;
  for (const std::string& f : files) {
    const platform::ProfileFile file(LevelPath(platform::LevelFromChoice(f)));
    const std::string name = file.Readable() ? file.Read(levelfile::gen::kSection, levelfile::gen::Name) : std::string();
    out.push_back(name.empty() ? f : f + kNameMark + name);
  }
  return out;
}

// Whole lines are compared instead of cutting at the mark, as a file name or a NAME may contain
// the mark itself. The files must be the list the dialog was given. An answer that matches no
// line, an empty one included, comes back unchanged.
std::string ChosenLevelFile(const std::string& answer, const std::vector<std::string>& files) {
  const std::vector<std::string> offered = NamedLevelChoices(files);
  for (size_t i = 0; i < offered.size(); ++i)
    if (offered[i] == answer) return files[i];
  return answer;
}

bool OpenLevelAsked(EditorModel& m) {
  if (m.Unsaved()) {
    // The question about the changes stands for the question whether to open.
    if (!AskToSaveChanges(m)) return false;
  } else if (platform::UserDialogs().Message("Are you sure you want to open a file?", "", platform::MsgIcon::None,
                                             platform::MsgButtons::YesNo) != platform::MsgResult::Yes) {
    return false;
  }
  const std::vector<std::string> files = platform::LevelChoices();
  const std::string answer = platform::LevelFromChoice(
      ChosenLevelFile(platform::UserDialogs().Choose(kOpenPrompt, "", "", NamedLevelChoices(files)), files));
  // Tested after the conversions, which hand an empty answer through, so leaving the dialog
  // without a name ends here and the level stays.
  if (answer.empty()) {
    platform::MsgBox("No file name was given, so nothing was opened.");
    return false;
  }
  return ReadInto(m, answer);
}

bool OpenLevelFile(EditorModel& m, const std::string& name) { return ReadInto(m, name); }
