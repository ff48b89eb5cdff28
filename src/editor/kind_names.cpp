/*
 * Turns kind numbers into text for display, falling back to "kind N" for a number outside the
 * tables, so callers need not check the range first.
 */
#include "editor/kind_names.h"

#include "level/bg_kinds.h"
#include "level/kinds.h"

std::string SpriteKindName(int kind) {
  const std::string number = "kind " + std::to_string(kind);
  return InTable(kind) ? std::string(KindAt(kind).Name) + " (" + number + ")" : number;
}

std::string BGKindName(int kind) {
  if (kind >= 0 && kind < kBGKindCount) return kBGKinds[kind].Name;
  return "kind " + std::to_string(kind);
}

std::string SpriteDialogTitle(int slot, int kind) {
  return "Configure Sprite's Properties: " + SpriteKindName(kind) + " in slot " + std::to_string(slot);
}
