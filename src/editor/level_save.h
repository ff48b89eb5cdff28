#pragma once
// File > Save: writes the level on the canvas into a level file in the
// program folder, value for value as the file is edited, replacing the file once.
#include <string>

#include "editor/editor_model.h"

// Refuses while the next-file box is empty, asks for the file name and writes
// the level. When a write fails the user is told once the rest is written.
void SaveLevel(EditorModel& m);

// Writes GEN and then slots 0 to 40 into the file at path, never emptying it
// first: other sections and lines stay. False when the file could not be
// replaced (why then says why); the file on disk is then unchanged.
bool WriteLevel(EditorModel& m, const std::string& path, std::string* why = nullptr);

namespace platform {
class ProfileFile;
class ProfileLayout;
}  // namespace platform
// Makes WriteLevel's writes in file, in memory only.
void WriteLevelInto(EditorModel& m, platform::ProfileFile& file);
// The same writes as the text they make of a file that holds nothing else,
// which WriteLevel saves at once when the file holds the level so laid out.
void WriteLevelInto(EditorModel& m, platform::ProfileLayout& layout);
