// The one-pass profile read the loader relies on for its speed: where a
// section starts and ends, and which lines belong to it.
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "support/temp_folder.h"

namespace {

// Each case writes its text as a small file and reads one key back through ProfileRead, so the
// expected value shows which lines the scan took as part of the section.
TEST(ProfileScan, SectionsAndLines) {
  struct Case {
    const char* name;
    std::string file;
    const char *section, *key, *expect;
  };
  // A header counts only when its bracket opens the line, blanks aside, and is closed. In the last
  // case "[GEN" opens nothing, so the true header below it gives K as 4. A lone \r also ends a
  // line, which is how C=3 stands apart from B=2.
  const Case cases[] = {
      {"section later in the file", "[A]\nK=1\n[GEN]\nK=2\n", "GEN", "K", "2"},
      {"keys before any section belong to none", "K=0\n[GEN]\nK=1\n", "GEN", "K", "1"},
      {"the next header ends the section", "[GEN]\nA=1\n[X]\nB=2\n", "GEN", "B", ""},
      {"a second section of the name is not searched", "[GEN]\nA=1\n[X]\n[GEN]\nB=2\n", "GEN", "B", ""},
      {"mixed line ends", "[X]\rA=0\r\n[GEN]\nA=1\r\nB=2\rC=3", "GEN", "C", "3"},
      {"blank header name", "[ ]\nK=1\n[GEN]\nK=2\n", "", "K", "1"},
      {"bom then header", "\xEF\xBB\xBF[GEN]\r\nK=v\r\n", "GEN", "K", "v"},
      {"indented header", "   [GEN]  \n\tK = v \n", "GEN", "K", "v"},
      {"bracket inside a value", "[A]\nK=[GEN]\n[GEN]\nK=2\n", "GEN", "K", "2"},
      {"bracket inside a line opens nothing", "[A]\nX [GEN]\nK=1\n", "GEN", "K", ""},
      {"header on the last line", "[A]\nK=1\n[GEN]", "GEN", "K", ""},
      {"header after a blank line with blanks", "[A]\n \t \n [GEN]\r\nK=3\r\n", "GEN", "K", "3"},
      {"unclosed bracket is a key line", "[GEN\n[GEN]\nK=4\n", "GEN", "K", "4"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so f.ini never holds text from the case before.
    TempFolder tmp;
    tmp.Write("f.ini", c.file);
    EXPECT_EQ(platform::ProfileRead(c.section, c.key, tmp.File("f.ini")), c.expect) << c.name;
  }
}

TEST(ProfileScan, HasSection) {
  TempFolder tmp;
  // Only GEN and sprite2 are real headers here; SPRITE1 and K are keys, COL1 is a value and [BG is
  // never closed.
  tmp.Write("f.ini", "K=1\n[GEN]\nSPRITE1=x\nA=[COL1]\n[sprite2]\n[BG\n");
  EXPECT_TRUE(platform::ProfileHasSection("GEN", tmp.File("f.ini")));
  EXPECT_TRUE(platform::ProfileHasSection("SPRITE2", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("SPRITE1", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("BG", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("K", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("COL1", tmp.File("f.ini")));
  // A file that does not exist answers false.
  EXPECT_FALSE(platform::ProfileHasSection("GEN", tmp.File("none.ini")));
}

TEST(ProfileScan, NamesWithBackslashesAndOtherCase) {
  TempFolder tmp;
  tmp.Write("Level1.INI", "[GEN]\nNAME=found\n");
  // The name asked for differs from the file on disk in case and uses a backslash, so a plain open
  // on a case-sensitive file system would miss it.
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", tmp.Path() + "\\level1.ini"), "found");
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", tmp.Path() + "\\Level1.INI"), "found");
  EXPECT_TRUE(platform::ProfileHasSection("gen", tmp.Path() + "/LEVEL1.ini"));
}

}  // namespace
