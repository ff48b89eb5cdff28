#pragma once
// What the mouse does on the canvas: placing by layer, stretching and fixing
// a coloured area, removing sprites and background objects, and choosing the
// sprite the properties dialog shows.
#include <cstdint>

#include "editor/editor_model.h"
#include "level/catalogue.h"

enum class MouseButton { Left, Right, Middle };

// A press on the bare canvas or on a coloured area, at canvas pixels (x, y).
void PressCanvas(EditorModel& m, const Catalogue& pictures, MouseButton button, int32_t x, int32_t y);

// The mouse moved over the bare canvas or a coloured area.
void MoveOverCanvas(EditorModel& m, int32_t x, int32_t y);

// A press on the sprite image of slot i. True when the properties dialog is to
// be shown for it (ConfigSlot is then i).
bool PressSprite(EditorModel& m, int i, MouseButton button);

// A click on the background image of slot i.
void ClickBG(EditorModel& m, int i, MouseButton button);
