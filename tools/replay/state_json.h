#pragma once
// The level state as one line of JSON.
#include <string>
#include <vector>

#include "play/headless_host.h"

std::string JsonString(const std::string& s);
std::string StateJson(int frame, const LevelPlay& game, const HeadlessHost& host, const std::vector<std::string>& sounds,
                      const std::vector<std::string>& events, const std::string& nextLevel);  // the level's NEXT, printed as CurrentLevelFile
