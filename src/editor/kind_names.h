#pragma once
// What the designer calls each kind, for the status line and the tooltips.
#include <string>

std::string SpriteKindName(int kind);
std::string BGKindName(int kind);

// The sprite dialog's title for a sprite of a kind in a slot.
std::string SpriteDialogTitle(int slot, int kind);
