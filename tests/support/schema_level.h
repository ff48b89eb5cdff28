#pragma once
// Level files made from the level file's own table: every key of GEN and of
// one slot of each kind, each at a value inside the table's limits, and one
// key, when asked, at another such value.
#include <string>
#include <vector>

#include "level/level_schema.h"

namespace schematest {

// Every key there is, with the section it stands in (slot 1 of a slot kind).
struct PlacedKey {
  std::string Section;
  const levelfile::Key* Key;
};
std::vector<PlacedKey> EveryKey();

// The level's text, with changed (if any) at its other value, or at value
// when one is given.
std::string LevelText(const PlacedKey* changed = nullptr, const std::string* value = nullptr);

}  // namespace schematest
