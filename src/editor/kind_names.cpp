#include "editor/kind_names.h"

#include <iterator>

namespace {
const char* const kSpriteNames[] = {
    "pig, looking left",          "pig, looking right",         "cow, looking left",
    "cow, looking right",         "sheep, looking left",        "sheep, looking right",
    "grey wolf, looking left",    "grey wolf, looking right",   "winged wolf, looking left",
    "winged wolf, looking right", "gunman",                     "gunman, looking left",
    "gunman, looking right",      "black wolf, looking left",   "black wolf, looking right",
    "black wolf (blue), looking left", "black wolf (blue), looking right", "dog",
};
const char* const kBGNames[] = {"tree", "barn", "hole", "blood pool", "fire"};
}  // namespace

std::string SpriteKindName(int kind) {
  if (kind >= 0 && kind < static_cast<int>(std::size(kSpriteNames))) return kSpriteNames[kind];
  return "kind " + std::to_string(kind);
}

std::string BGKindName(int kind) {
  if (kind >= 0 && kind < static_cast<int>(std::size(kBGNames))) return kBGNames[kind];
  return "kind " + std::to_string(kind);
}
