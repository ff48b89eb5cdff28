#pragma once
// varnok-replay --check [--folder DIR] LEVELFILE
// Lints a level: one line for each thing that keeps it from being won or
// played as meant. Exit 0 when nothing is found, 1 otherwise, 2 for bad
// arguments.
#include <string>
#include <vector>

#include "level/catalogue.h"

int CheckMain(int argc, char** argv);

// The findings for the level file at path, whose NEXT and MIDI are looked up
// in folder. Each is "SECTION: what is wrong".
std::vector<std::string> CheckLevel(const std::string& path, const std::string& folder, const Catalogue& pictures);

