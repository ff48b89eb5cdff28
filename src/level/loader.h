#pragma once
// The level loader: fills the level state from a level file, value by value.
#include <string>

#include "level/catalogue.h"
#include "level/level_state.h"

// Runs the load steps against the file at path. Every step is guarded: a value
// that does not convert leaves its target as it was. Writes S and nothing
// else: the level window starts S.MusicFile and records S.NextLevel in the
// session; other readers (the check, tools) get the same values with neither.
// Does not set Running and does not run the loop.
void LoadLevelState(LevelState& S, const Catalogue& pictures, const std::string& path);

// Twips to pixels at the usual 15 twips a pixel.
inline constexpr int kTwipsPerPixel = 15;
