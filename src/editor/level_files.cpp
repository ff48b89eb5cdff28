/*
 * Runs the dialogs around saving and opening a level and leaves the file contents to WriteLevel
 * and ReadLevel. Opening over unsaved edits goes through AskToSaveChanges, which may save first;
 * both ways of opening end in ReadInto. A save or open that succeeds sets FileName and JustSaved
 * and then marks the history clean.
 */
#include "editor/level_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/level_open.h"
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

bool ReadInto(EditorModel& m, const std::string& name) {
  const std::string path = LevelPath(name);
  const platform::ProfileFile file(path);
  // Checked before the model is touched, so an unreadable file leaves the current level as it was.
  if (!file.Readable()) {
    platform::MsgBox("The level file \"" + path + "\" could not be found or read, so nothing was opened.", "",
                     platform::MsgIcon::Error);
    return false;
  }
  // Recorded with the canvas size, so undo brings back the earlier level at its own size. A file
  // that gives the same level adds no step.
  RecordEdit(m, "Open " + name, [&] { ReadLevel(m, file); }, kMergeNone, true);
  m.Selected = {};
  m.FileName = name;
  m.JustSaved = false;
  // Must follow RecordEdit: the clean point is the position after the new step, so undoing the
  // open counts as an unsaved change.
  m.History.SetClean();
  return true;
}

}  // namespace

std::vector<std::string> ProgramFiles(const std::string& ext) {
  std::vector<std::string> names;
  std::error_code ec;
  // Errors go into ec instead of being thrown. A folder that cannot be read gives an empty list,
  // and a failure to advance ends the list early.
  for (fs::directory_iterator it(platform::ProgramFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // A name must be longer than the extension, so a file called just ".ini" is skipped. The match
    // is case sensitive: "A.INI" does not end in ".ini".
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
    if (name == "settings.ini") continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string WithLevelExtension(const std::string& name) {
  // Only a dot after the last slash starts an extension: "a.b/level1" becomes "a.b/level1.ini",
  // while "level1.txt" is kept.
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
    case platform::MsgResult::Yes: return SaveLevelAsked(m);
    case platform::MsgResult::No: return true;
    default: return false;
  }
}

bool SaveLevelAsked(EditorModel& m) {
  if (m.ThePalette().txtNextLVL.empty()) {
    platform::MsgBox("Error: Must have another file to load!");
    return false;
  }
  const std::string answer =
      platform::UserDialogs().Choose(kSavePrompt, "Enter File Name", m.FileName, ProgramFiles(".ini"));
  if (answer.empty()) return false;
  const std::string name = WithLevelExtension(answer);
  const std::string path = LevelPath(name);
  std::error_code ec;
  // Saving again under the current name asks nothing; another name that already exists needs a
  // Yes.
  if (name != m.FileName && fs::exists(path, ec)) {
    if (platform::UserDialogs().Message(name + " already exists. Replace it?", "", platform::MsgIcon::Warning,
                                        platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
      return false;
  }
  std::string why;
  if (!WriteLevel(m, path, &why)) {
    platform::MsgBox("The level file \"" + path + "\" could not be saved (" + why + "); the file on disk is unchanged.",
                     "", platform::MsgIcon::Error);
    return false;
  }
  // Reached only once the file is written, so a failed save leaves the name and the clean point
  // alone.
  m.FileName = name;
  m.JustSaved = true;
  m.History.SetClean();
  return true;
}

bool OpenLevelAsked(EditorModel& m) {
  if (m.Unsaved()) {
    // The question about the changes stands for the question whether to open.
    if (!AskToSaveChanges(m)) return false;
  } else if (platform::UserDialogs().Message("Are you sure you want to open a file?", "", platform::MsgIcon::None,
                                             platform::MsgButtons::YesNo) != platform::MsgResult::Yes) {
    return false;
  }
  const std::string answer = platform::UserDialogs().Choose(kOpenPrompt, "", "", ProgramFiles(".ini"));
  // A Yes to saving has already written the old level by now; an empty answer stops only the
  // opening.
  if (answer.empty()) {
    platform::MsgBox("No file name was given, so nothing was opened.");
    return false;
  }
  return ReadInto(m, answer);
}

bool OpenLevelFile(EditorModel& m, const std::string& name) { return ReadInto(m, name); }
