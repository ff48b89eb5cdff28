#pragma once
// The level check: one finding for each thing that keeps a level from being
// won or played as meant, found by loading it as the game does and walking
// its sprites with the game's own movement step.
#include <string>
#include <vector>

#include "level/catalogue.h"

// The findings for the level file at path, whose NEXT and MIDI are looked up
// in folder. Each is "SECTION: what is wrong".
std::vector<std::string> CheckLevel(const std::string& path, const std::string& folder, const Catalogue& pictures);
