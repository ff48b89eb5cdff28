#pragma once
// The properties dialog's work on one sprite slot: filling its boxes from the
// slot and storing them back, texts exactly as they stand.
#include <string>

#include "editor/editor_state.h"
#include "editor/palette_model.h"

// The boxes as the dialog shows them for slot i. A sprite that does not hide
// and show shows "0" for its timers, whatever it keeps. An i outside 1..40
// leaves the boxes as they are.
void FillSpriteBoxes(const EditorState& s, int i, SpriteBoxes& boxes);

// The designer typed into Show or Hide: a timer that is not zero makes the
// sprite hide and show, and both timers at zero (or empty) stop it, so typed
// timers are never dropped by an unticked box.
enum class TimerBox { Show, Hide };
void TypeTimer(SpriteBoxes& boxes, TimerBox which, const std::string& text);

// Whether speeds that stand in the boxes move the sprite: what "Moves" shows.
bool SpeedsMove(const SpriteBoxes& boxes);

// What a kind does to the player each time its timer hides it, in words for
// beside the timer box; empty for a kind that does nothing.
std::string HideAttackNote(int kind);

// Stores the boxes into slot i. Without "Hides and shows" the slot keeps its old
// show and hide texts.
void StoreSpriteBoxes(EditorState& s, int i, const SpriteBoxes& boxes);
