#pragma once
// The canvas view the designer chose last (its zoom, the grid and its step),
// kept for them in editor.ini of their own config folder, apart from the
// game's settings: no level holds it.
#include <string>

#include "editor/canvas_view.h"

inline constexpr const char* kEditorChoicesFile = "editor.ini";

// The view kept there over base: what the file lacks, or holds as no value
// the editor offers, stays as base has it.
CanvasView ReadViewChoices(const CanvasView& base = {});
// Keeps the view's zoom, grid and grid step there, the rest of the file as
// it was. False when it could not (said once, as a line the windows show).
bool WriteViewChoices(const CanvasView& view);
// True when a and b differ in what is kept.
bool ViewChoicesDiffer(const CanvasView& a, const CanvasView& b);
