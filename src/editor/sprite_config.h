#pragma once
// The properties dialog's work on one sprite slot: filling its boxes from the
// slot and storing them back, texts exactly as they stand.
#include "editor/editor_state.h"
#include "editor/palette_model.h"

// The boxes as the dialog shows them for slot i. A sprite that does not hide
// and show shows "0" for its timers, whatever it keeps. An i outside 1..40
// leaves the boxes as they are.
void FillSpriteBoxes(const EditorState& s, int i, SpriteBoxes& boxes);

// Stores the boxes into slot i. Without "Shoots/Howls" the slot keeps its old
// show and hide texts.
void StoreSpriteBoxes(EditorState& s, int i, const SpriteBoxes& boxes);
