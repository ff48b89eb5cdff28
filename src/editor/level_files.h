#pragma once
// The editor's File menu as designers use it: names chosen from the files
// the program folder holds, unsaved changes never dropped without asking,
// an existing file never replaced without asking. Save and open themselves
// are WriteLevel and ReadLevel.
#include <string>
#include <vector>

#include "editor/editor_model.h"

#include "platform/files.h"

using platform::ProgramFiles;

// Adds ".ini" to a name that has no extension.
std::string WithLevelExtension(const std::string& name);

// With unsaved changes asks "Save changes to …?": Yes saves (and goes on only
// when the save was made), No goes on without saving, Cancel stops. True when
// the caller may go on. Without unsaved changes it asks nothing.
bool AskToSaveChanges(EditorModel& m);

// File > Save: a level with a file name is written to it without asking for
// one; an untitled level asks as Save As does. True when the level was
// written; the level is then clean.
bool SaveLevelAsked(EditorModel& m);
// File > Save As: always asks for the name.
bool SaveLevelAsAsked(EditorModel& m);

// The folder the level being edited lies in, where the game looks first for
// the names it gives (its NEXT, its MIDI): its file's folder, the program
// folder for a level not saved yet, which a save puts there.
std::string EditedLevelFolder(const EditorModel& m);

// The names the level options offer for the level being edited, as the file
// keeps them: what the game would find from the level's folder
// (platform::NamedFileChoices).
std::vector<std::string> NamedFileChoices(const EditorModel& m, platform::NamedFile what);

// What a save asks about before it writes, each a line: a NEXT or a MIDI that
// the game would not find from a level in folder, no raider among the sprites
// that play.
std::vector<std::string> SaveWarnings(const EditorModel& m, const std::string& folder);

// File > New: with unsaved changes asks first; then an untitled level with
// every slot free and the level options at their start values. The values
// new sprites start with, the page and the chosen kind stay. True when done.
bool NewLevelAsked(EditorModel& m);
// The same without asking; one step of the history, after which nothing is unsaved.
void NewLevel(EditorModel& m);

// The level files offered by Open, each with the level's NAME beside it, and
// the file an answer names (an offered line, or a name typed as it stands).
std::vector<std::string> NamedLevelChoices(const std::vector<std::string>& files);
std::string ChosenLevelFile(const std::string& answer, const std::vector<std::string>& files);

// File > Open: one step of the history, so that it can be undone. True when
// a level was read; the level is then clean.
bool OpenLevelAsked(EditorModel& m);

// Opens the file at the program-folder name without asking, as the command
// line does. False (and the user told) when it cannot be read.
bool OpenLevelFile(EditorModel& m, const std::string& name);

// The name the level goes by in titles and questions.
std::string LevelTitleName(const EditorModel& m);
