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

// Where the object stands (top-left corner), or nothing for a free slot.
bool ObjectPosition(const EditorModel& m, CanvasHit what, int32_t& left, int32_t& top);
// Puts the object's top-left corner at (left, top).
void MoveObject(EditorModel& m, CanvasHit what, int32_t left, int32_t top);
// Frees the object's slot; its values stay, as a removal by the mouse leaves them.
void RemoveObject(EditorModel& m, CanvasHit what);
// A coloured area's new size, at least one pixel each way.
void ResizeArea(EditorModel& m, int slot, int32_t width, int32_t height);
// A coloured area takes the colour of swatch index; false without such a swatch.
bool RecolourArea(EditorModel& m, const Catalogue& pictures, int slot, int index);
