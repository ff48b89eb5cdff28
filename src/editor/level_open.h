#pragma once
// File > Open: reads a level file from the program folder back into the
// editor, slot for slot.
#include <string>

#include "editor/editor_model.h"
#include "platform/profile.h"

// Reads the level options, the canvas size and colour and every slot from the
// file at path. Every slot is emptied first. A number that does not convert
// leaves that one value as it was.
void ReadLevel(EditorModel& m, const std::string& path);
// The same from a file already read.
void ReadLevel(EditorModel& m, const platform::ProfileFile& file);
