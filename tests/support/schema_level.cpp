/*
 * Builds a level's text from the schema's key tables: EveryKey lists the keys section by section,
 * and LevelText writes a line for each, with Value choosing what follows the equals sign.
 */
#include "support/schema_level.h"

#include <vector>

namespace schematest {

namespace lf = levelfile;

namespace {

// Two values a reader must tell apart, both inside the key's limits.
std::string Value(const lf::Key& k, bool changed) {
  switch (k.Form) {
    case lf::Form::Number: {
      // Widened before subtracting, so that wide limits cannot overflow; limits 0 to 100 give 25,
      // or 50 when changed.
      const int64_t span = int64_t{k.Max} - k.Min;
      return std::to_string(k.Min + (changed ? span / 2 : span / 4));
    }
    case lf::Form::Text:
      return changed ? "changed.ini" : "base.ini";
    case lf::Form::TrueFalse:
      return std::string(changed ? lf::kFalseText : lf::kTrueText);
    case lf::Form::TF:
      return std::string(changed ? lf::kF : lf::kT);
  }
  return {};
}

}  // namespace

std::vector<PlacedKey> EveryKey() {
  std::vector<PlacedKey> keys;
  for (const lf::Key* k : lf::gen::kKeys) keys.push_back({std::string(lf::gen::kSection), k});
  for (const lf::Key* k : lf::sprite::kKeys) keys.push_back({lf::kSprites(1), k});
  for (const lf::Key* k : lf::bg::kKeys) keys.push_back({lf::kBGs(1), k});
  for (const lf::Key* k : lf::col::kKeys) keys.push_back({lf::kColours(1), k});
  return keys;
}

std::string LevelText(const PlacedKey* changed, const std::string* value) {
  std::string text, section;
  for (const PlacedKey& p : EveryKey()) {
    // A header is written only when the section changes, so EveryKey must keep a section's keys
    // together.
    if (p.Section != section) text += "[" + (section = p.Section) + "]\r\n";
    // Keys match by address, not by name, so changed must point at the table's own key.
    const bool isChanged = changed && changed->Section == p.Section && changed->Key == p.Key;
    text += std::string(p.Key->Name) + "=" + (isChanged && value ? *value : Value(*p.Key, isChanged)) + "\r\n";
  }
  return text;
}

}  // namespace schematest
