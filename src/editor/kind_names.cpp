#include "editor/kind_names.h"

#include <iterator>

#include "level/kinds.h"

namespace {
const char* const kBGNames[] = {"tree", "barn", "hole", "blood pool", "fire"};
}  // namespace

std::string SpriteKindName(int kind) {
  const std::string number = "kind " + std::to_string(kind);
  return InTable(kind) ? std::string(KindAt(kind).Name) + " (" + number + ")" : number;
}

std::string BGKindName(int kind) {
  if (kind >= 0 && kind < static_cast<int>(std::size(kBGNames))) return kBGNames[kind];
  return "kind " + std::to_string(kind);
}
