#pragma once
// File > Save: writes the level on the canvas into a level file in the
// program folder, one value at a time.
#include <string>

#include "editor/editor_model.h"

// Refuses while the next-file box is empty, asks for the file name and writes
// the level. When a write fails the user is told once the rest is written.
void SaveLevel(EditorModel& m);

// Writes GEN and then slots 0 to 40 into the file at path, never emptying it
// first. False when any write failed; the remaining writes are made all the same.
bool WriteLevel(EditorModel& m, const std::string& path);
