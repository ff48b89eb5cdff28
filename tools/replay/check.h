#pragma once
// varnok-replay --check [--folder DIR] LEVELFILE
// Lints a level: one line for each thing that keeps it from being won or
// played as meant. Exit 0 when nothing is found, 1 otherwise, 2 for bad
// arguments.
#include <string>
#include <vector>

#include "play/level_check.h"

int CheckMain(int argc, char** argv);

