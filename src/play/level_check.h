#pragma once
// The level check: one finding for each thing that keeps a level from being
// won or played as meant, found by loading it as the game does and walking
// its sprites with the game's own movement step.
#include <string>
#include <vector>

#include <cstdint>

#include "level/catalogue.h"
#include "level/level_state.h"
#include "platform/bitmap.h"

// The findings for the level file at path, whose NEXT and MIDI are looked up
// as the game looks them up for a level in folder: there first, then in the
// program folder (a NEXT then among the player's own). Each is "SECTION: what
// is wrong".
std::vector<std::string> CheckLevel(const std::string& path, const std::string& folder, const Catalogue& pictures);

// Where the front layer's pictures cover a field of fieldW x fieldH pixels,
// row by row: sprites there are out of sight.
std::vector<bool> FrontCover(const LevelState& S, const Catalogue& pictures, int fieldW, int fieldH);
// How much of a sprite's picture (its mask) at left, top shows: on the field
// and not behind the front layer. 0 to 1.
double ShownPart(const platform::Bitmap& mask, int64_t left, int64_t top, const std::vector<bool>& cover, int fieldW,
                 int fieldH);
