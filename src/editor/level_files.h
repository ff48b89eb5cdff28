#pragma once
// The editor's File menu as designers use it: names chosen from the files
// the program folder holds, unsaved changes never dropped without asking,
// an existing file never replaced without asking. Save and open themselves
// are WriteLevel and ReadLevel.
#include <string>
#include <vector>

#include "editor/editor_model.h"

// The files of the program folder whose names end in ext (".ini", ".mid"),
// sorted; "settings.ini" is no level and is left out.
std::vector<std::string> ProgramFiles(const std::string& ext);

// Adds ".ini" to a name that has no extension.
std::string WithLevelExtension(const std::string& name);

// With unsaved changes asks "Save changes to …?": Yes saves (and goes on only
// when the save was made), No goes on without saving, Cancel stops. True when
// the caller may go on. Without unsaved changes it asks nothing.
bool AskToSaveChanges(EditorModel& m);

// File > Save. True when the level was written; the level is then clean.
bool SaveLevelAsked(EditorModel& m);

// File > Open: one step of the history, so that it can be undone. True when
// a level was read; the level is then clean.
bool OpenLevelAsked(EditorModel& m);

// Opens the file at the program-folder name without asking, as the command
// line does. False (and the user told) when it cannot be read.
bool OpenLevelFile(EditorModel& m, const std::string& name);

// The name the level goes by in titles and questions.
std::string LevelTitleName(const EditorModel& m);
