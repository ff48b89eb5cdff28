// The level file's table against the loader: the game reads exactly the keys
// the table says it reads.
#include <gtest/gtest.h>

#include "level/loader.h"
#include "support/fake_seams.h"
#include "support/schema_level.h"
#include "support/temp_folder.h"

namespace {

namespace lf = levelfile;
using schematest::EveryKey;
using schematest::LevelText;

LevelState Load(const TempFolder& folder, const std::string& text) {
  static const Catalogue pictures = MakeTestCatalogue();
  folder.Write("level.ini", text);
  LevelState S;
  LoadLevelState(S, pictures, folder.File("level.ini"));
  return S;
}

TEST(LevelSchema, TheLoaderReadsEveryKeyTheTableGivesTheLevelWindowAndNoOther) {
  TempFolder folder;
  const LevelState base = Load(folder, LevelText());
  ASSERT_TRUE(base.Sprites(1).Active);
  ASSERT_TRUE(base.BGs(1).Active);
  ASSERT_TRUE(base.Colors(1).Visible);
  int read = 0;
  for (const schematest::PlacedKey& k : EveryKey()) {
    SCOPED_TRACE(k.Section + " " + std::string(k.Key->Name));
    const bool played = (k.Key->Readers & lf::kLevelWindow) != 0;
    read += played;
    EXPECT_EQ(Load(folder, LevelText(&k)) != base, played);
  }
  // Of the general values the game leaves the description, the cheat code,
  // the level colour and the level type to the others.
  EXPECT_EQ(read, static_cast<int>(EveryKey().size()) - 4);
}

// A number past 16 bits but within 32 converts only for a key the table
// gives 32 bits; for the others it is as good as no number at all.
TEST(LevelSchema, TheLoaderConvertsEachNumberAsWideAsTheTableSays) {
  TempFolder folder;
  const std::string wide = "40000", none = "x";
  int keys = 0;
  for (const schematest::PlacedKey& k : EveryKey()) {
    if (k.Key->Form != lf::Form::Number || !(k.Key->Readers & lf::kLevelWindow)) continue;
    SCOPED_TRACE(k.Section + " " + std::string(k.Key->Name));
    ASSERT_TRUE(k.Key->Bits == 16 || k.Key->Bits == 32);
    ++keys;
    EXPECT_EQ(Load(folder, LevelText(&k, &wide)) == Load(folder, LevelText(&k, &none)), k.Key->Bits == 16);
  }
  EXPECT_GT(keys, 0);
}

}  // namespace
