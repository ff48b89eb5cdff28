// A save of whole sections laid out at once (ProfileLayout, SaveLaidOut)
// against the same writes made one section at a time into the file in
// memory and saved: the same bytes on disk, the same replaces, on a table of
// files, and which of those files the walk over the lines takes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "support/temp_folder.h"

namespace {

using platform::ProfileFile;
using platform::ProfileLayout;
using Section = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

// Sections as a level's save writes them: a first one, slots of a few keys,
// one that empties a slot (keys with empty values).
const std::vector<Section> kWrites = {
    {"GEN", {{"WIDTH", "7410"}, {"NAME", "Sheep On It"}, {"DESC", "two\r\nlines"}, {"CHEAT", ""}}},
    {"SPRITE1", {{"TYPE", "3"}, {"LEFT", "40"}, {"TOP", "5"}}},
    {"SPRITE2", {{"TYPE", ""}, {"LEFT", ""}, {"TOP", ""}}},
    {"COL1", {{"VISIBLE", "F"}}},
};

// The text those writes make of a missing file.
const std::string kLaidOut =
    "[GEN]\r\nWIDTH=7410\r\nNAME=Sheep On It\r\nDESC=two lines\r\nCHEAT=\r\n"
    "[SPRITE1]\r\nTYPE=3\r\nLEFT=40\r\nTOP=5\r\n[SPRITE2]\r\nTYPE=\r\nLEFT=\r\nTOP=\r\n[COL1]\r\nVISIBLE=F\r\n";

template <typename File>
void WriteAll(File& file, const std::vector<Section>& sections) {
  for (const auto& [name, keys] : sections) {
    std::vector<ProfileFile::KeyValue> w;
    for (const auto& [k, v] : keys) w.push_back({k, v});
    file.WriteSection(name, w);
  }
}

// kWrites, then a slot freed only where the file holds it, as a level's
// save frees the slots past those it places into.
template <typename File>
void WriteLevelLike(File& file) {
  WriteAll(file, kWrites);
  if (file.HasSection("SLOT9")) WriteAll(file, {{"SLOT9", {{"TYPE", ""}}}});
}

// The inode of the file, which a replace changes; 0 when there is none.
ino_t Inode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct Case {
  const char* name;
  std::optional<std::string> file;  // nullopt: no file
  bool laidOut;                     // the walk tells the text
};

TEST(ProfileLayout, SavesTheBytesTheWritesSaveAndTakesTheFilesItCan) {
  const std::string other = "[GEN]\r\nWIDTH=1\r\nNAME=Old\r\nDESC=x\r\nCHEAT=c\r\n[SPRITE1]\r\nTYPE=0\r\nLEFT=0\r\nTOP=0\r\n"
                            "[SPRITE2]\r\nTYPE=1\r\nLEFT=2\r\nTOP=3\r\n[COL1]\r\nVISIBLE=T\r\n";
  auto lf = [](std::string t) {
    for (size_t at = 0; (at = t.find("\r\n", at)) != std::string::npos;) t.erase(at, 1);
    return t;
  };
  auto edit = [](std::string t, const std::string& from, const std::string& to) {
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
  };
  const std::vector<Case> cases = {
      {"no file", std::nullopt, true},
      {"empty file", "", true},
      {"the same text", kLaidOut, true},
      {"other values", other, true},
      {"line feeds only", lf(other), true},
      {"carriage returns only", edit(edit(other, "\r\nNAME", "\rNAME"), "TOP=0\r\n", "TOP=0\r"), true},
      {"last line without a break", edit(other, "VISIBLE=T\r\n", "VISIBLE=T"), true},
      {"last line without a break, value the same", edit(kLaidOut, "VISIBLE=F\r\n", "VISIBLE=F"), true},
      {"blank lines everywhere",
       "\r\n" + edit(edit(other, "NAME=Old\r\n", "NAME=Old\r\n \t\r\n"), "[COL1]", "\r\n\r\n[COL1]") + "\r\n\r\n", true},
      {"a comment before the first section", "; a level\r\n" + other, true},
      {"lines after a section's keys, one of a key written",
       edit(other, "TOP=3\r\n", "TOP=3\r\nHP=4\r\nTYPE=9\r\nplain\r\n"), true},
      {"sections the writes do not write", "[NOTES]\r\nA=1\r\n" + other + "[EXTRA]\r\nTYPE=1\r\n", true},
      {"a section twice, the second after the first", other + "[sprite1]\r\nTYPE=7\r\n", true},
      {"values the same but for blanks", edit(edit(other, "TYPE=0", "TYPE=3  "), "WIDTH=1", "WIDTH=\t7410"), true},
      {"values with quotes", edit(other, "NAME=Old", "NAME=\"Sheep On It\""), true},
      {"byte order mark", "\xEF\xBB\xBF" + other, false},
      {"a key missing", edit(other, "LEFT=0\r\n", ""), false},
      {"keys in another order", edit(other, "TYPE=0\r\nLEFT=0\r\n", "LEFT=0\r\nTYPE=0\r\n"), false},
      {"a key in another case", edit(other, "LEFT=0", "Left=0"), false},
      {"a key with blanks", edit(other, "LEFT=0", "LEFT =0"), false},
      {"a key indented", edit(other, "LEFT=0", "  LEFT=0"), false},
      {"a line before a section's keys", edit(other, "[SPRITE1]\r\n", "[SPRITE1]\r\n; note\r\n"), false},
      {"a section missing", edit(other, "[COL1]\r\nVISIBLE=T\r\n", ""), false},
      {"sections in another order",
       edit(other, "[SPRITE2]\r\nTYPE=1\r\nLEFT=2\r\nTOP=3\r\n[COL1]\r\nVISIBLE=T\r\n",
            "[COL1]\r\nVISIBLE=T\r\n[SPRITE2]\r\nTYPE=1\r\nLEFT=2\r\nTOP=3\r\n"),
       false},
      {"only a blank line", "\r\n", false},
      {"a slot freed where the file holds it", other + "[slot9]\r\nTYPE=4\r\n", false},
      {"the same, its header indented, past brackets in other lines",
       other + "[NOTES]\r\nA=[x]\r\n x [y]\r\n\t [slot9] \r\nTYPE=4\r\n", false},
      {"brackets in the lines of a section the writes do not write",
       other + "[NOTES]\r\nA=[x]\r\n x [y]\r\n [z\r\n  [MORE]\r\nB=1\r\n", true},
      {"a section's last keys under another section",
       edit(other, "TYPE=0\r\nLEFT=0\r\nTOP=0\r\n", "TYPE=0\r\n[EXTRA]\r\nLEFT=0\r\nTOP=0\r\n"), false},
      {"a section in another case", edit(other, "[SPRITE2]", "[Sprite2]"), false},
      {"a header indented", edit(other, "[SPRITE2]", " [SPRITE2]"), false},
      {"a header with more after it", edit(other, "[SPRITE2]", "[SPRITE2] ; slot"), false},
      {"a section written later, first found earlier", "[COL1]\r\nVISIBLE=X\r\n" + other, false},
      {"a line that opens no section before a section's keys", edit(other, "LEFT=0", "[LEFT\r\nLEFT=0"), false},
      {"a line that opens no section after a section's keys", edit(other, "[SPRITE2]", "[SPRITE2\r\n[SPRITE2]"), true},
      {"a key twice before the others", edit(other, "TYPE=0\r\n", "TYPE=0\r\nTYPE=1\r\n"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder general, laidOut;
    if (c.file) {
      general.Write("f.ini", *c.file);
      laidOut.Write("f.ini", *c.file);
    }
    const std::string gPath = general.File("f.ini"), lPath = laidOut.File("f.ini");
    const ino_t gBefore = Inode(gPath), lBefore = Inode(lPath);
    std::string generalText;
    bool generalSaved = false;
    {
      ProfileFile f(gPath, ProfileFile::Values::Cut, ProfileFile::Locked{});
      WriteLevelLike(f);
      generalText = f.Text();
      generalSaved = f.Save();
    }
    ProfileLayout layout;
    WriteLevelLike(layout);
    ASSERT_TRUE(layout.Usable());
    EXPECT_EQ(layout.Text(), kLaidOut);
    {
      ProfileFile f(lPath, ProfileFile::Values::Cut, ProfileFile::Locked{});
      const std::optional<std::string> after = f.TextAfter(layout);
      EXPECT_EQ(after.has_value(), c.laidOut);
      if (after) {
        EXPECT_EQ(*after, generalText);
      }
      const std::optional<bool> saved = f.SaveLaidOut(layout);
      ASSERT_EQ(saved.has_value(), c.laidOut);
      if (!saved) {
        // Nothing done: the writes and a save follow, as for any file.
        WriteLevelLike(f);
        EXPECT_EQ(f.Text(), generalText);
        EXPECT_EQ(f.Save(), generalSaved);
      } else {
        EXPECT_EQ(*saved, generalSaved);
        // The file in memory is the one saved, and takes further writes.
        EXPECT_EQ(f.Text(), generalText);
        EXPECT_EQ(f.Read("SPRITE1", "LEFT"), "40");
      }
    }
    ASSERT_EQ(std::filesystem::exists(lPath), std::filesystem::exists(gPath));
    EXPECT_EQ(laidOut.Read("f.ini"), general.Read("f.ini"));
    // Replaced both, or neither when the writes changed nothing.
    EXPECT_EQ(Inode(lPath) != lBefore, Inode(gPath) != gBefore);
    // And nothing left behind beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(laidOut.Path())) ++entries;
    EXPECT_EQ(entries, std::filesystem::exists(lPath) ? 1 : 0);
  }
}

TEST(ProfileLayout, AValueEndingInBlanksIsWrittenAgainAsTheWritesWriteIt) {
  // The write of a value that ends in blanks finds the line "not so already"
  // and the save replaces the file with the same bytes.
  for (const std::string file : {"[S]\r\nA=x \r\n", "[S]\r\nA=y\r\n"}) {
    SCOPED_TRACE(file);
    TempFolder general, laidOut;
    general.Write("f.ini", file);
    laidOut.Write("f.ini", file);
    const ino_t gBefore = Inode(general.File("f.ini")), lBefore = Inode(laidOut.File("f.ini"));
    {
      ProfileFile f(general.File("f.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
      WriteAll(f, {{"S", {{"A", "x "}}}});
      ASSERT_TRUE(f.Save());
    }
    ProfileLayout layout;
    WriteAll(layout, {{"S", {{"A", "x "}}}});
    ProfileFile f(laidOut.File("f.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
    bool changes = false;
    EXPECT_EQ(f.TextAfter(layout, &changes), "[S]\r\nA=x \r\n");
    EXPECT_TRUE(changes);
    ASSERT_EQ(f.SaveLaidOut(layout), std::optional<bool>(true));
    EXPECT_EQ(laidOut.Read("f.ini"), general.Read("f.ini"));
    EXPECT_NE(Inode(general.File("f.ini")), gBefore);
    EXPECT_NE(Inode(laidOut.File("f.ini")), lBefore);
  }
}

TEST(ProfileLayout, WritesThatWouldNotReadBackAsWrittenMakeItOfNoUse) {
  using W = std::vector<std::pair<std::string, std::string>>;
  const std::vector<std::pair<const char*, std::vector<Section>>> cases = {
      {"nothing written", {}},
      {"a section with no writes only", {{"S", W{}}}},
      {"a key twice, in other case", {{"S", W{{"A", "1"}, {"a", "2"}}}}},
      {"a section twice, in other case", {{"S", W{{"A", "1"}}}, {"T", W{{"A", "1"}}}, {"s", W{{"B", "1"}}}}},
      {"a key with a blank before it", {{"S", W{{" A", "1"}}}}},
      {"a key with a blank after it", {{"S", W{{"A\t", "1"}}}}},
      {"an empty key", {{"S", W{{"", "1"}}}}},
      {"a key that opens like a header", {{"S", W{{"[A", "1"}}}}},
      {"a key holding =", {{"S", W{{"A=B", "1"}}}}},
      {"a key holding a break", {{"S", W{{"A\nB", "1"}}}}},
      {"a section with outer blanks", {{" S", W{{"A", "1"}}}}},
      {"an empty section name", {{"", W{{"A", "1"}}}}},
      {"a section holding ]", {{"S]", W{{"A", "1"}}}}},
  };
  for (const auto& [name, sections] : cases) {
    SCOPED_TRACE(name);
    ProfileLayout layout;
    WriteAll(layout, sections);
    EXPECT_FALSE(layout.Usable());
    TempFolder tmp;
    ProfileFile f(tmp.File("f.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
    EXPECT_FALSE(f.TextAfter(layout).has_value());
    EXPECT_FALSE(f.SaveLaidOut(layout).has_value());
  }
  // What WriteSection makes of the same writes is still what they make.
  ProfileLayout fine;
  WriteAll(fine, {{"S", {{"A", "1"}}}, {"T", {}}, {"U", {{"A", "1"}, {"B", " x "}}}});
  EXPECT_TRUE(fine.Usable());
  EXPECT_EQ(fine.Text(), "[S]\r\nA=1\r\n[U]\r\nA=1\r\nB=x \r\n");
  EXPECT_TRUE(fine.HasSection("u"));
  EXPECT_FALSE(fine.HasSection("T"));
}

// A section's keys looked over once (ProfileLayout::Keys) write what the same
// writes of keys and values write; a list that is not plain makes the layout
// of no use, as such writes do.
TEST(ProfileLayout, AKeyListLookedOverOnceWritesAsTheWritesOfItsKeys) {
  static constexpr std::string_view kKeys[] = {"TYPE", "LEFT", "TOP"};
  static constexpr ProfileLayout::Keys kList{kKeys};
  static_assert(kList.Plain());
  const std::string_view values[] = {"1", "  2", "x\r\ny"};
  ProfileLayout listed, written;
  listed.WriteSection("S", kList, values);
  listed.WriteSection("T", kList, std::span<const std::string_view>(values, 2));  // as many as both have
  WriteAll(written, {{"S", {{"TYPE", "1"}, {"LEFT", "  2"}, {"TOP", "x\r\ny"}}}, {"T", {{"TYPE", "1"}, {"LEFT", "  2"}}}});
  EXPECT_TRUE(listed.Usable());
  EXPECT_EQ(listed.Text(), written.Text());
  EXPECT_EQ(listed.Text(), "[S]\r\nTYPE=1\r\nLEFT=2\r\nTOP=x y\r\n[T]\r\nTYPE=1\r\nLEFT=2\r\n");
  const std::vector<std::vector<std::string_view>> notPlain = {
      {"A", "a"}, {" A"}, {"A\t"}, {""}, {"[A"}, {"A=B"}, {"A]"}, {"A\nB"}, {"A\rB"}, {"B", "KEY", "key"}};
  for (const auto& keys : notPlain) {
    const ProfileLayout::Keys list{keys};
    EXPECT_FALSE(list.Plain()) << keys.front();
    ProfileLayout layout;
    const std::vector<std::string_view> v(keys.size(), "1");
    layout.WriteSection("S", list, v);
    EXPECT_FALSE(layout.Usable()) << keys.front();
  }
}

TEST(ProfileLayout, OnlyAFileReadLockedAndNotWrittenYetIsSavedLaidOut) {
  TempFolder tmp;
  ProfileLayout layout;
  WriteAll(layout, kWrites);
  {
    ProfileFile unlocked(tmp.File("f.ini"));
    EXPECT_FALSE(unlocked.SaveLaidOut(layout).has_value());
  }
  {
    ProfileFile written(tmp.File("f.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
    written.Write("GEN", "WIDTH", "1");
    EXPECT_FALSE(written.TextAfter(layout).has_value());
    EXPECT_FALSE(written.SaveLaidOut(layout).has_value());
  }
  EXPECT_FALSE(std::filesystem::exists(tmp.File("f.ini")));
  // A folder in the file's place: refused as Save refuses it, the folder left as it is.
  std::filesystem::create_directory(tmp.File("d.ini"));
  ProfileFile folder(tmp.File("d.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
  EXPECT_FALSE(folder.SaveLaidOut(layout).value_or(false));
  EXPECT_TRUE(std::filesystem::is_directory(tmp.File("d.ini")));
}

}  // namespace
