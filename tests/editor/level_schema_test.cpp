// The level file's table against the editor: Open reads exactly the keys the
// table gives it, and Save writes each section's keys in the table's order,
// the slots the table counts.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "editor/edit_history.h"
#include "editor/editor_model.h"
#include "editor/level_open.h"
#include "editor/level_save.h"
#include "platform/profile.h"
#include "support/schema_level.h"
#include "support/temp_folder.h"

namespace {

namespace lf = levelfile;
using schematest::EveryKey;
using schematest::LevelText;
using Names = std::vector<std::string>;

LevelDoc Open(const TempFolder& folder, const std::string& text) {
  folder.Write("level.ini", text);
  EditorModel m;
  ReadLevel(m, folder.File("level.ini"));
  return TakeDoc(m);
}

TEST(LevelSchema, OpenReadsEveryKeyTheTableGivesTheEditorAndNoOther) {
  TempFolder folder;
  const LevelDoc base = Open(folder, LevelText());
  ASSERT_TRUE(base.Enemy[1].Visible);
  ASSERT_TRUE(base.bg[1].Visible);
  ASSERT_TRUE(base.shpColor[1].Visible);
  for (const schematest::PlacedKey& k : EveryKey()) {
    SCOPED_TRACE(k.Section + " " + std::string(k.Key->Name));
    EXPECT_EQ(Open(folder, LevelText(&k)) != base, (k.Key->Readers & lf::kEditorOpen) != 0);
  }
}

// A file's sections in order, each with its keys in order.
std::vector<std::pair<std::string, Names>> Layout(const std::string& text) {
  std::vector<std::pair<std::string, Names>> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.front() == '[')
      out.emplace_back(line.substr(1, line.size() - 2), Names{});
    else if (auto eq = line.find('='); eq != std::string::npos && !out.empty())
      out.back().second.push_back(line.substr(0, eq));
  }
  return out;
}

Names KeyNames(const auto& keys) {
  Names names;
  for (const lf::Key* k : keys) names.emplace_back(k->Name);
  return names;
}

TEST(LevelSchema, SaveWritesTheTablesKeysInItsOrderForTheSlotsItCounts) {
  TempFolder folder;
  folder.Write("level.ini", LevelText());
  EditorModel m;
  ReadLevel(m, folder.File("level.ini"));
  platform::ProfileFile out;
  WriteLevelInto(m, out);

  // What a new file holds, section by section: GEN, then slot 0 to the last
  // of each kind, the three kinds taking turns.
  std::vector<std::pair<std::string, Names>> expected{{std::string(lf::gen::kSection), KeyNames(lf::gen::kKeys)}};
  const Names freeSlot{std::string(lf::sprite::Type.Name), std::string(lf::sprite::Left.Name),
                       std::string(lf::sprite::Top.Name)};
  const int last = std::max({lf::kSprites.EditorSlots, lf::kBGs.EditorSlots, lf::kColours.EditorSlots});
  for (int n = 0; n <= last; ++n) {
    if (n <= lf::kSprites.EditorSlots)
      expected.emplace_back(lf::kSprites(n), n == 1 ? KeyNames(lf::sprite::kKeys) : freeSlot);
    if (n <= lf::kBGs.EditorSlots) expected.emplace_back(lf::kBGs(n), n == 1 ? KeyNames(lf::bg::kKeys) : freeSlot);
    if (n <= lf::kColours.EditorSlots)
      expected.emplace_back(lf::kColours(n),
                            n == 1 ? KeyNames(lf::col::kKeys) : Names{std::string(lf::col::Visible.Name)});
  }
  EXPECT_EQ(Layout(out.Text()), expected);
}

}  // namespace
