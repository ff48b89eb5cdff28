/*
 * These tests pin down how a text file of bracketed sections and KEY=value lines is read and
 * edited, byte for byte. Two routes are compared throughout: the free functions ProfileRead,
 * ProfileWrite and ProfileHasSection, which are given a path on each call, and ProfileFile, which
 * loads a file once, answers and edits in memory, and reaches the disk again on Save. Tables of
 * cases fix the wanted results for single calls; the larger tests then take the simpler route as
 * the measure for the faster one. Files live in a TempFolder made for the test or for the case, so
 * cases do not see each other's files. The two inotify helpers count what a save does to its
 * folder, which the resulting bytes alone could not show.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/profile.h"
#include "support/temp_folder.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace {

// One file, one question put to it, and the answer wanted. A missing file, section or key has no
// answer of its own: it reads as the empty string, just as an empty value does.
struct ReadCase {
  const char* name;
  // A std::string rather than a char pointer, so that a case can hold a NUL byte by giving its
  // length.
  std::string file;
  const char *section, *key;
  std::string expect;
};

// Each row goes through the path-based read and through a loaded ProfileFile, so a change to
// either parser that the other does not share fails here.
TEST(ProfileRead, TableOfFiles) {
  const std::string longValue(300, 'x');
  // The rows together are the rules of the format. For instance "  [ GEN ]  " followed by "  NAME
  // =  a b  " gives "a b" for GEN/NAME: blanks are trimmed around the section, the key and the
  // value, but the one inside the value stays. The line A=b=c gives "b=c", since only the first
  // "=" splits.
  const ReadCase cases[] = {
      {"crlf", "[GEN]\r\nNAME=Sheep On It\r\n", "GEN", "NAME", "Sheep On It"},
      {"lf", "[GEN]\nNAME=Sheep\n", "GEN", "NAME", "Sheep"},
      {"cr only", "[GEN]\rNAME=Sheep\rNEXT=b\r", "GEN", "NEXT", "b"},
      {"no final break", "[GEN]\nNAME=Sheep", "GEN", "NAME", "Sheep"},
      {"case of section and key", "[gen]\nname=x\n", "GEN", "NAME", "x"},
      {"blanks trimmed", "  [ GEN ]  \n  NAME  =  a b  \n", "GEN", "NAME", "a b"},
      {"missing key", "[GEN]\nNAME=x\n", "GEN", "MIDI", ""},
      {"missing section", "[GEN]\nNAME=x\n", "SPRITE1", "TYPE", ""},
      {"empty value", "[GEN]\nCHEAT=\n", "GEN", "CHEAT", ""},
      {"key without =", "[GEN]\nCHEAT\n", "GEN", "CHEAT", ""},
      {"first key wins", "[GEN]\nA=1\nA=2\n", "GEN", "A", "1"},
      {"first section only", "[GEN]\nA=1\n[GEN]\nB=2\n", "GEN", "B", ""},
      {"value split at first =", "[GEN]\nA=b=c\n", "GEN", "A", "b=c"},
      {"quotes removed", "[GEN]\nA=\"x y\"\n", "GEN", "A", "x y"},
      {"single quotes removed", "[GEN]\nA='x'\n", "GEN", "A", "x"},
      {"unmatched quotes kept", "[GEN]\nA=\"x'\n", "GEN", "A", "\"x'"},
      {"lone quote kept", "[GEN]\nA=\"\n", "GEN", "A", "\""},
      {"semicolon is not special", "[GEN]\n;A=1\nB=x;y\n", "GEN", ";A", "1"},
      {"long value cut to 254", "[GEN]\nA=" + longValue + "\n", "GEN", "A", std::string(254, 'x')},
      {"NUL ends a value", std::string("[GEN]\nA=ab\0cd\n", 13), "GEN", "A", "ab"},
      {"bom skipped", "\xEF\xBB\xBF[GEN]\nA=1\n", "GEN", "A", "1"},
      {"blank lines skipped", "[GEN]\n\n\nDESC=d\n\nNAME=n\n", "GEN", "NAME", "n"},
      {"header without bracket is a key line", "[GEN\nA=1\n", "GEN", "A", ""},
      {"last ] closes the name", "[a]b]\nK=v\n", "a]b", "K", "v"},
      {"high bytes pass", "[GEN]\nNAME=Caf\xE9\n", "GEN", "NAME", "Caf\xE9"},
      // Where a section starts and ends, and which lines belong to it.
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
  for (const ReadCase& c : cases) {
    // A new folder for each case, so f.ini holds nothing but this row's text.
    TempFolder tmp;
    tmp.Write("f.ini", c.file);
    EXPECT_EQ(platform::ProfileRead(c.section, c.key, tmp.File("f.ini")), c.expect) << c.name;
    // The file read once answers as the single read does.
    const platform::ProfileFile once(tmp.File("f.ini"));
    EXPECT_EQ(once.Read(c.section, c.key), c.expect) << c.name << " (read once)";
    // The table has no column for this, so the two section lookups are only held to agree with
    // each other; the wanted answers themselves are in the HasSection test further down.
    EXPECT_EQ(once.HasSection(c.section), platform::ProfileHasSection(c.section, tmp.File("f.ini"))) << c.name;
  }
}

// Several keys of a section read in one pass give what one read a key gives,
// from the file on disk and from the file in memory, before and after the
// section is taken apart: keys as the editor writes them, in and out of the
// order asked for, asked twice, in another case, missing, prefixes of one
// another, with blanks, "=" or breaks in them, and every kind of line end.
TEST(ProfileFile, ReadViewsAnswersAsOneReadAKey) {
  // Longer than the 254 bytes that a cut value may have, so the Cut and Whole loads below are both
  // put to a value where the limit matters.
  const std::string longValue(300, 'v');
  const std::string files[] = {
      "[S]\r\nTYPE=3\r\nLEFT=10\r\nTOP=5\r\nSHOWHIDE=TRUE\r\nSHOW=4\r\nHIDE=2\r\nHIDDEN=FALSE\r\n",
      "[S]\nHIDDEN=T\nHIDE=1\nSHOW=2\nSHOWHIDE=3\nTOP=4\nLEFT=5\nTYPE=6",
      "[s]\rtype=1\rLeft=2\rtOp=3\r",
      "[S]\r\nTYPE =1\r\n LEFT=2\r\nTOP\t= 3 \r\nSHOW=\r\nHIDE\r\n=9\r\nHIDDEN==x=\r\n",
      "[S]\nTYPE=1\nTYPE=2\nLEFT=3\n[X]\nTOP=4\n[S]\nLEFT=5\nHIDE=6\n",
      "[S]\nSHOWHIDE=a\nSHOWX=b\nSHO=c\nSHOW=d\nHIDDENS=e\nHIDDEN=f\n",
      "[S]\n; TYPE=1\n\n  \nTYPE=\"q q\"\nLEFT='1'\nTOP=\"\nSHOW=\"x'\n",
      std::string("[S]\nTYPE=a\0b\nLEFT=\0\nTOP=c\n", 27),
      "[S]\nTYPE=" + longValue + "\nLEFT=" + longValue + "x\nTOP=1\n",
      "[S]\n[T]\nTYPE=1\n",
      "[S]",
      "[S]\nTYPE",
      "[S]\nTYPE=",
      "[S]\nTYPE=1\n\n\n",
      "\xEF\xBB\xBF[S]\r\nA B=1\r\nA=B=2\r\n =3\r\n\r\n",
      "[T]\nTYPE=1\n",
      "",
  };
  // Without and with two keys that are one (the last two lists). A key with a
  // blank at one end follows one that a line matches, as the line after.
  const std::vector<std::vector<std::string_view>> lists = {
      {"TYPE", "LEFT", "TOP", "SHOWHIDE", "SHOW", "HIDE", "HIDDEN", "MISSING", " LEFT", "TOP ", "A B", "A=B", "", "A",
       "T\nYPE", "=9"},
      {"TYPE", " LEFT", "SHOW"},
      {"TYPE", "TOP\t", "HIDE", "=", "HIDDEN="},
      {"TYPE", "LEFT", "type", "TOP", "TYPE", "HIDE", "tYPE"},
      {"HIDDEN", "SHOW", "LEFT", "HIDE", "Left", "TYPE"},
  };
  for (const std::string& file : files) {
    // PrintToString escapes line breaks and other control bytes, so a failure shows exactly which
    // file text it came from.
    SCOPED_TRACE(testing::PrintToString(file));
    TempFolder tmp;
    tmp.Write("f.ini", file);
    for (const auto& keys : lists) {
      const platform::ProfileFile::Keys list(keys);
      // Twins is true when two keys of the list are the same but for case, such as "TYPE" and
      // "tYPE", or "LEFT" and "Left". The wanted value comes from the position: lists 0 to 2 have
      // no such pair, lists 3 and 4 have one. A new list must therefore go on the right side of
      // index 3.
      EXPECT_EQ(list.Twins(), &keys >= &lists[3]);
      for (const auto values : {platform::ProfileFile::Values::Cut, platform::ProfileFile::Values::Whole}) {
        // Loaded anew for each list and mode, because the first ReadViews has to run before any
        // single read has touched the section.
        const platform::ProfileFile fresh(tmp.File("f.ini"), values);
        // The filler occurs in none of the files. A slot that ReadViews left alone would still say
        // "stale" and fail, so this also proves that missing keys, and all keys of a missing
        // section, are set to empty.
        std::vector<std::string_view> got(keys.size(), "stale");
        const bool has = fresh.ReadViews("S", list, got);
        EXPECT_EQ(has, platform::ProfileHasSection("S", tmp.File("f.ini")));
        for (size_t i = 0; i < keys.size(); ++i) {
          SCOPED_TRACE(testing::PrintToString(std::string(keys[i])));
          // These single reads are the measure for the pass above, and they also bring the file
          // object into the state that the second pass below needs. Moving them before the first
          // ReadViews would leave that first state untested.
          EXPECT_EQ(got[i], fresh.ReadView("S", keys[i]));
          // ProfileRead cuts long values, as the 300-byte row of the first table shows, so only
          // the Cut load can be compared with it. The Whole load is checked against its own single
          // reads.
          if (values == platform::ProfileFile::Values::Cut) {
            EXPECT_EQ(got[i], platform::ProfileRead("S", std::string(keys[i]), tmp.File("f.ini")));
          }
        }
        // Once the reads one by one have taken the section apart.
        std::vector<std::string_view> again(keys.size(), "stale");
        // Asked with "s" where the first pass had "S", so the section name has to match in any
        // case here too.
        EXPECT_EQ(fresh.ReadViews("s", list, again), has);
        // The views in got were taken before all the reads since, so this comparison also relies
        // on later reads leaving earlier views valid.
        EXPECT_EQ(again, got);
      }
    }
  }
}

// More keys than one pass keeps track of, and more sections than the index
// first holds; of two sections of a name, in any case, the first is read.
TEST(ProfileFile, ManyKeysAndManySections) {
  std::string file;
  for (int n = 0; n < 300; ++n) {
    file += "[S" + std::to_string(n) + "]\n";
    // The step runs from 1 to 7, so sections differ in how many of the keys they hold: S0 and S7
    // have K0 to K69, while S6 has only K0, K7 and so on up to K63. The value is n * 100 + k with
    // k below 70, so no two lines of these sections share a value and an answer from the wrong
    // section or key cannot pass. K3 of S7, for example, is 703.
    for (int k = 0; k < 70; k += 1 + n % 7) file += "K" + std::to_string(k) + "=" + std::to_string(n * 100 + k) + "\n";
  }
  // A late second section that matches S7 but for case, whose "late" values must never come back,
  // and one more section that ends the file.
  file += "[s7]\nK0=late\nK1=late\n[NEW]\nK0=new\n";
  TempFolder tmp;
  tmp.Write("f.ini", file);
  const platform::ProfileFile f(tmp.File("f.ini"));
  std::vector<std::string> names;
  // Counted down and in lower case, so the keys are asked for in the opposite order to the file's
  // and never in its spelling.
  for (int k = 69; k >= 0; --k) names.push_back("k" + std::to_string(k));
  // The same key as the "k3" already in the list, which makes 71 keys with one asked twice. Both
  // slots have to be filled.
  names.push_back("K3");
  // The views point into the strings of names, so names must not grow or change from here on.
  const std::vector<std::string_view> keys(names.begin(), names.end());
  // The first 64 are k69 down to k6, which leaves out both spellings of K3. One list is longer
  // than 64 and the other exactly that long, so both sides of that size are run.
  const platform::ProfileFile::Keys all{keys}, first64{std::span(keys).first(64)};
  std::vector<std::string_view> got(keys.size());
  // S300 does not exist. As got is used again for each section, the values left by "new" would
  // show if the missing section did not clear them.
  for (const std::string section : {"S0", "S7", "s7", "S299", "new", "S300"}) {
    SCOPED_TRACE(section);
    EXPECT_EQ(f.ReadViews(section, all, got), platform::ProfileHasSection(section, tmp.File("f.ini")));
    for (size_t i = 0; i < keys.size(); ++i)
      EXPECT_EQ(got[i], platform::ProfileRead(section, names[i], tmp.File("f.ini"))) << names[i];
    // The shorter list must give the same answers as the first 64 slots of the longer one,
    // although the longer one has more keys than that.
    std::vector<std::string_view> some(64);
    f.ReadViews(section, first64, some);
    for (size_t i = 0; i < some.size(); ++i) EXPECT_EQ(some[i], got[i]) << names[i];
  }
  std::string_view seven[1];
  // Entry 69 of the keys is k0, as they count down from k69 at entry 0. In S7 that is 7 * 100 + 0,
  // so "700" shows that the first of the two sections answered and not the late one.
  EXPECT_TRUE(f.ReadViews("S7", platform::ProfileFile::Keys(std::span(keys).subspan(69, 1)), seven));
  EXPECT_EQ(seven[0], "700");
  // Steps of 13 from 0 end exactly at 299, so the first and the last numbered section are both
  // among those looked up, in lower case.
  for (int n = 0; n < 300; n += 13) EXPECT_TRUE(f.HasSection("s" + std::to_string(n))) << n;
}

// None of these is reported as an error: a path that is absent or is a folder reads as empty. A
// file whose name differs only in case is found, though the file system itself tells the names
// apart.
TEST(ProfileRead, MissingFileFolderAndCaselessName) {
  TempFolder tmp;
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", tmp.File("none.ini")), "");
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", tmp.Path()), "");  // a folder
  tmp.Write("Level1.INI", "[GEN]\nNAME=found\n");
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", tmp.File("level1.ini")), "found");
}

// One edit and the whole file wanted after it, so bytes that should have stayed are checked along
// with the changed line.
struct WriteCase {
  const char* name;
  // Empty means that no file is made at all, so the write has to create it.
  std::string before;
  const char *section, *key, *value;
  std::string after;
};

// A replaced line is built anew as key, "=" and value but keeps the file's spelling of the key and
// its own line end: "name=old" becomes "name=new", and "  A = 1 " becomes "A=2". Added lines end
// in CR LF even in a file that uses LF, and a last line without a break is given one first, so
// "[GEN]", LF, "A=1" with B added becomes "[GEN]", LF, "A=1", CR LF, "B=2", CR LF.
TEST(ProfileWrite, TableOfEdits) {
  const WriteCase cases[] = {
      {"new file", "", "GEN", "NAME", "x", "[GEN]\r\nNAME=x\r\n"},
      {"replace in place keeps spelling", "[GEN]\r\nname=old\r\nNEXT=a\r\n", "GEN", "NAME", "new",
       "[GEN]\r\nname=new\r\nNEXT=a\r\n"},
      {"replace keeps lf", "[GEN]\nA=1\nB=2\n", "GEN", "A", "9", "[GEN]\nA=9\nB=2\n"},
      {"new key after last non-blank line", "[GEN]\r\nA=1\r\n\r\n[BG1]\r\nT=1\r\n", "GEN", "B", "2",
       "[GEN]\r\nA=1\r\nB=2\r\n\r\n[BG1]\r\nT=1\r\n"},
      {"new section at end", "[GEN]\r\nA=1\r\n", "SPRITE1", "TYPE", "N", "[GEN]\r\nA=1\r\n[SPRITE1]\r\nTYPE=N\r\n"},
      {"new section after missing break", "[GEN]\nA=1", "S", "K", "v", "[GEN]\nA=1\r\n[S]\r\nK=v\r\n"},
      {"new key when last line has no break", "[GEN]\nA=1", "GEN", "B", "2", "[GEN]\nA=1\r\nB=2\r\n"},
      {"empty section gets key after header", "[GEN]\r\n[X]\r\n", "GEN", "A", "1", "[GEN]\r\nA=1\r\n[X]\r\n"},
      {"line break in value becomes a space", "", "GEN", "DESC", "one\r\ntwo\r\n", "[GEN]\r\nDESC=one two\r\n"},
      {"leading blanks not written", "", "GEN", "A", "  v", "[GEN]\r\nA=v\r\n"},
      {"other bytes untouched", "; comment\r\n[GEN]\r\n  A = 1 \r\nX\r\n", "GEN", "A", "2",
       "; comment\r\n[GEN]\r\nA=2\r\nX\r\n"},
      {"first of duplicates replaced", "[GEN]\nA=1\nA=2\n", "GEN", "A", "3", "[GEN]\nA=3\nA=2\n"},
  };
  for (const WriteCase& c : cases) {
    TempFolder tmp;
    if (!c.before.empty()) tmp.Write("f.ini", c.before);
    EXPECT_TRUE(platform::ProfileWrite(c.section, c.key, c.value, tmp.File("f.ini"))) << c.name;
    EXPECT_EQ(tmp.Read("f.ini"), c.after) << c.name;
  }
  // The same edits made in memory give the same bytes.
  for (const WriteCase& c : cases) {
    TempFolder tmp;
    if (!c.before.empty()) tmp.Write("f.ini", c.before);
    platform::ProfileFile f(tmp.File("f.ini"));
    ASSERT_TRUE(f.Write(c.section, c.key, c.value)) << c.name;
    // Nothing is saved here; Text is the content as Save would have to write it.
    EXPECT_EQ(f.Text(), c.after) << c.name;
  }
}

// A write fails when the target is a folder or its parent folder is missing, and that parent is
// not made for it. Writing the value that is already there succeeds without touching the file,
// which the modification time shows.
TEST(ProfileWrite, RefusesFoldersAndLeavesEqualValueAlone) {
  TempFolder tmp;
  EXPECT_FALSE(platform::ProfileWrite("GEN", "A", "1", tmp.Path()));
  EXPECT_FALSE(platform::ProfileWrite("GEN", "A", "1", tmp.File("no-such-folder/f.ini")));
  tmp.Write("f.ini", "[GEN]\nA=1\n");
  auto before = std::filesystem::last_write_time(tmp.File("f.ini"));
  EXPECT_TRUE(platform::ProfileWrite("GEN", "A", "1", tmp.File("f.ini")));
  EXPECT_EQ(std::filesystem::last_write_time(tmp.File("f.ini")), before);
}

// The line break at the end of the value is dropped and not stored as a blank. The second write
// shows that adding a key leaves the description whole.
TEST(ProfileWrite, DescriptionRoundTripsWhole) {
  TempFolder tmp;
  ASSERT_TRUE(platform::ProfileWrite("GEN", "DESC", "Kill Wolves, save farm animals!\r\n", tmp.File("f.ini")));
  ASSERT_TRUE(platform::ProfileWrite("GEN", "NAME", "n", tmp.File("f.ini")));
  EXPECT_EQ(platform::ProfileRead("GEN", "DESC", tmp.File("f.ini")), "Kill Wolves, save farm animals!");
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", tmp.File("f.ini")), "n");
}

TEST(ProfileScan, HasSection) {
  TempFolder tmp;
  // Only a line that begins with a bracket and closes it counts as a header. SPRITE1 is a key
  // here, COL1 stands inside a value, "[BG" is never closed and K comes before the first header,
  // so none of them is a section.
  tmp.Write("f.ini", "K=1\n[GEN]\nSPRITE1=x\nA=[COL1]\n[sprite2]\n[BG\n");
  EXPECT_TRUE(platform::ProfileHasSection("GEN", tmp.File("f.ini")));
  EXPECT_TRUE(platform::ProfileHasSection("SPRITE2", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("SPRITE1", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("BG", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("K", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("COL1", tmp.File("f.ini")));
  EXPECT_FALSE(platform::ProfileHasSection("GEN", tmp.File("none.ini")));
}

// A name from a level file or the player may use "\\" between folders; the
// program folder's own path is taken as it is, "\\" and all.
TEST(ProfileScan, NamesWithBackslashesAndOtherCase) {
  TempFolder tmp;
  // On Linux a backslash is an ordinary byte of a name, so this is one folder called back\slash
  // and not two nested ones. Turning the backslashes of the whole path into "/" would look in a
  // folder that does not exist.
  const std::string folder = tmp.File("back\\slash");
  std::filesystem::create_directories(folder + "/sub");
  std::ofstream(folder + "/Level1.INI") << "[GEN]\nNAME=found\n";
  std::ofstream(folder + "/sub/Level2.ini") << "[GEN]\nNAME=below\n";
  // The program folder is shared by the whole process, so it is kept here and put back at the end.
  // The checks in between are EXPECT and not ASSERT: a failed ASSERT would return before the
  // restore and leave later tests with a folder that is gone.
  const std::string keep = platform::ProgramFolder();
  platform::SetProgramFolder(folder);
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", platform::ProgramPath("level1.ini")), "found");
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", platform::ProgramPath("Level1.INI")), "found");
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", platform::ProgramPath("sub\\level2.ini")), "below");
  EXPECT_EQ(platform::ProfileFile(platform::ProgramPath("SUB\\LEVEL2.INI")).Read("GEN", "NAME"), "below");
  EXPECT_TRUE(platform::ProfileHasSection("gen", platform::ProgramPath("LEVEL1.ini")));
  EXPECT_TRUE(platform::ProfileWrite("GEN", "NEXT", "x", platform::ProgramPath("sub\\level2.ini")));
  // Read through the exact spelling on disk. Had the write made a second file named level2.ini
  // beside the first, NEXT would not be found in this one.
  EXPECT_EQ(platform::ProfileRead("GEN", "NEXT", folder + "/sub/Level2.ini"), "x");
  platform::SetProgramFolder(keep);
}

// Many writes into one file in memory, then one save, give the bytes that
// the same writes made one by one on disk give, whatever the file held: the
// edits read back from memory exactly as they read back from a file.
TEST(ProfileFile, ManyWritesThenOneSaveEqualTheWritesOneByOne) {
  const std::string starts[] = {
      "",
      "\xEF\xBB\xBF",
      "[GEN]\nNAME=a",
      "; notes\r\n[gen]\r\n  name = old \r\nX\r\n\r\n\r\n[SPRITE1]\rTYPE=3\r[GEN]\nNAME=second\n  \n",
      "K=0\n[BG1]\n\n\n[COL1]\nVISIBLE=T",
  };
  // The order matters: NEW gets its second key only after other sections were edited, GEN/NAME is
  // written again as gen/Name, and SPRITE1/TYPE is written twice with the same value. Later writes
  // therefore have to find their place in text that earlier ones have moved or lengthened.
  const std::vector<std::array<std::string, 3>> writes = {
      {"GEN", "NAME", "Sheep"},  {"GEN", "DESC", "two\r\nlines"}, {"SPRITE1", "TYPE", "N"},
      {"BG1", "TYPE", "1"},      {"BG1", "LEFT", "  4"},           {"NEW", "A", "1"},
      {"gen", "Name", "Goat"},   {"NEW", "B", "2"},                {"COL1", "VISIBLE", "T"},
      {"SPRITE1", "TYPE", "N"},  {"BG1", "TYPE", "2"},             {"LAST", "K", ""},
  };
  for (const std::string& start : starts) {
    SCOPED_TRACE(testing::PrintToString(start));
    TempFolder tmp;
    if (!start.empty()) {
      tmp.Write("one.ini", start);
      tmp.Write("many.ini", start);
    }
    // Loaded once, before the first write, while one.ini is read and written anew by each
    // ProfileWrite below.
    platform::ProfileFile many(tmp.File("many.ini"));
    for (const auto& w : writes) {
      ASSERT_TRUE(platform::ProfileWrite(w[0], w[1], w[2], tmp.File("one.ini")));
      ASSERT_TRUE(many.Write(w[0], w[1], w[2]));
      // Compared after each write and not just at the end, so a lookup that an edit left pointing
      // at the old place in the text shows at the write that caused it.
      EXPECT_EQ(many.Read(w[0], w[1]), platform::ProfileRead(w[0], w[1], tmp.File("one.ini"))) << w[0] << "/" << w[1];
    }
    // The text must be right before Save as well as on disk after it; checking both tells a wrong
    // edit from a wrong save.
    EXPECT_EQ(many.Text(), tmp.Read("one.ini"));
    ASSERT_TRUE(many.Save());
    EXPECT_EQ(tmp.Read("many.ini"), tmp.Read("one.ini"));
  }
}

// The writes of one section made together give what the same writes made
// one by one give: the bytes, the answer, what reads find afterwards, and
// whether a save writes anything; made a second time, they change nothing.
TEST(ProfileFile, WritesOfOneSectionTogetherEqualTheWritesOneByOne) {
  using KV = std::pair<std::string, std::string>;
  // A file, and the writes to one of its sections in the order they are made. Order counts, as a
  // key may come more than once: with A=1, a=2 and A=1, the last one has to stand.
  struct Case {
    const char* name;
    std::string file;  // empty: no file
    std::string section;
    std::vector<KV> writes;
  };
  const std::vector<KV> sprite = {{"TYPE", "3"}, {"LEFT", "40"}, {"TOP", "50"}, {"HP", "2"}, {"SHOW", "N"}};
  // Built with its length, since the plain literal would end at the NUL.
  const std::string nul("a\0b", 3);
  const Case cases[] = {
      {"no file", "", "SPRITE1", sprite},
      {"section absent", "[GEN]\r\nNAME=x\r\n", "SPRITE1", sprite},
      {"section absent, last line without break", "[GEN]\nNAME=x", "SPRITE1", sprite},
      {"only a byte-order mark", "\xEF\xBB\xBF", "SPRITE1", sprite},
      {"section present, keys in order", "[SPRITE1]\r\nTYPE=1\r\nLEFT=2\r\nTOP=3\r\nHP=4\r\nSHOW=5\r\n", "SPRITE1",
       sprite},
      {"section present, values already so", "[SPRITE1]\r\nTYPE=3\r\nLEFT=40\r\nTOP=50\r\nHP=2\r\nSHOW=N\r\n",
       "SPRITE1", sprite},
      {"keys in other case and spaced", "[sprite1]\nhp = 9 \n  Type=1\nleft=\"40\"\n", "SPRITE1", sprite},
      {"some keys present, some absent, last line without break", "[SPRITE1]\r\nTOP=1\r\nX=y", "SPRITE1", sprite},
      {"key twice in the file", "[S]\nA=1\nB=2\nA=3\n", "S", {{"A", "9"}, {"B", "8"}, {"C", "7"}}},
      {"key twice among the writes, in other case", "[S]\nB=2\n", "S",
       {{"A", "1"}, {"b", "3"}, {"a", "2"}, {"A", "1"}, {"B", "2"}}},
      {"section twice in the file", "[S]\nA=1\n[T]\nA=0\n[s]\nA=2\nB=3\n", "S", {{"A", "5"}, {"B", "6"}}},
      {"section present, then others after it", "[S]\r\nA=1\r\n\r\n\r\n[T]\r\nZ=1\r\n", "S",
       {{"A", "2"}, {"NEW", "x"}, {"NEWER", "y"}}},
      {"section with only its header, at the end without break", "[GEN]\nX=1\n[S]", "S", {{"A", "1"}, {"B", "2"}}},
      {"comments and lines without =", "; top\n[S]\n; note\nplain line\nA=1\n", "S", {{"A", "2"}, {"plain line", "3"}}},
      {"lines before the first header", "A=0\n[S]\nB=1\n", "S", {{"A", "1"}, {"B", "2"}}},
      {"blank-named section present", "[]\nA=1\n[ ]\nB=2\n", "", {{"A", "3"}, {"B", "4"}}},
      {"blank-named section absent", "[S]\nA=1\n", "", {{"A", "3"}, {"B", "4"}}},
      {"section name with outer blanks", "[S]\nA=1\n", " S ", {{"A", "3"}, {"B", "4"}, {"A", "5"}}},
      {"section name with a blank inside", "[A b]\nK=1\n", "a B", {{"K", "2"}, {"L", "3"}}},
      {"section name that cannot be written", "[S]\nA=1\n", "S]", {{"A", "3"}, {"B", "4"}}},
      {"keys with outer blanks, empty and blank", "[S]\nK=1\n=2\n", "S",
       {{" K", "a"}, {"K ", "b"}, {"K", "c"}, {"", "d"}, {"  ", "e"}, {" K", "f"}}},
      {"keys that cannot be written among the rest", "[S]\nA=1\n", "S",
       {{"A", "2"}, {"B=", "x"}, {"[C", "x"}, {"D]", "x"}, {"E\nF", "x"}, {"G", "3"}}},
      {"first key cannot be written, section absent", "", "S", {{"[A", "1"}, {"B", "2"}}},
      {"no key can be written, no file", "", "S", {{"[A", "1"}, {"B\r", "2"}}},
      {"odd values", "[S]\nA=x\n", "S",
       {{"A", "  lead"}, {"B", "two\r\nlines\r\n"}, {"C", "trail  "}, {"D", "\"quoted\""}, {"E", nul},
        {"F", "[X]"}, {"G", "; not a comment"}, {"H", " \t "}, {"I", "\r\n"}, {"J", "=x=y"}, {"A", "  lead"},
        {"C", "trail  "}}},
      {"lf file", "[S]\nA=1\nB=2\n", "S", {{"A", "3"}, {"C", "4"}}},
      {"cr file", "[S]\rA=1\rB=2\r\r[T]\rA=0", "S", {{"B", "3"}, {"C", "4"}}},
      {"mixed breaks", "[S]\r\nA=1\nB=2\rC=3", "S", {{"C", "9"}, {"A", "8"}, {"D", "7"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder tmp;
    if (!c.file.empty()) {
      tmp.Write("one.ini", c.file);
      tmp.Write("together.ini", c.file);
    }
    platform::ProfileFile one(tmp.File("one.ini")), together(tmp.File("together.ini"));
    std::vector<platform::ProfileFile::KeyValue> writes;
    for (const KV& w : c.writes) writes.push_back({w.first, w.second});
    // The second round starts from the saved result of the first, with the same writes, so it
    // covers writes that find their section and keys already in place.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "first time" : "second time");
      bool all = true;
      // Write comes before all in the expression, so it still runs after an earlier write was
      // refused; the other way round, && would skip the rest. WriteSection has to do likewise.
      // With A, "B=" and G among the writes, the answer is false for the bad key, but A and G are
      // written.
      for (const KV& w : c.writes) all = one.Write(c.section, w.first, w.second) && all;
      EXPECT_EQ(together.WriteSection(c.section, writes), all);
      EXPECT_EQ(together.Text(), one.Text());
      // Also looks into sections that were not written to, so a value that landed under the wrong
      // header is noticed.
      for (const std::string& sec : {c.section, std::string("S"), std::string("T"), std::string()})
        for (const KV& w : c.writes) {
          EXPECT_EQ(together.Read(sec, w.first), one.Read(sec, w.first)) << sec << "/" << w.first;
          // Read gives an empty string for a missing key and for an empty value alike; HasKey
          // tells the two apart.
          EXPECT_EQ(together.HasKey(sec, w.first), one.HasKey(sec, w.first)) << sec << "/" << w.first;
        }
      ASSERT_TRUE(one.Save());
      ASSERT_TRUE(together.Save());
      EXPECT_EQ(std::filesystem::exists(tmp.File("together.ini")), std::filesystem::exists(tmp.File("one.ini")));
      EXPECT_EQ(tmp.Read("together.ini"), tmp.Read("one.ini"));
    }
  }
  // Under the folder's lock, as the editor's save writes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lock belongs to the folder and both files are held at the same time below, so each needs
    // a folder of its own.
    TempFolder oneFolder, togetherFolder;
    const std::string onePath = oneFolder.File("f.ini"), togetherPath = togetherFolder.File("f.ini");
    if (!c.file.empty()) {
      oneFolder.Write("f.ini", c.file);
      togetherFolder.Write("f.ini", c.file);
    }
    using platform::ProfileFile;
    {
      // The inner block ends both objects before the files are compared on disk.
      ProfileFile one(onePath, ProfileFile::Values::Cut, ProfileFile::Locked{});
      ProfileFile together(togetherPath, ProfileFile::Values::Cut, ProfileFile::Locked{});
      std::vector<ProfileFile::KeyValue> writes;
      for (const KV& w : c.writes) {
        // The answers are left unchecked here, since the loop above has compared them for the same
        // cases.
        one.Write(c.section, w.first, w.second);
        writes.push_back({w.first, w.second});
      }
      together.WriteSection(c.section, writes);
      EXPECT_EQ(together.Text(), one.Text());
      ASSERT_TRUE(one.Save());
      ASSERT_TRUE(together.Save());
    }
    ASSERT_EQ(std::filesystem::exists(togetherPath), std::filesystem::exists(onePath));
    // When no key could be written and there was no file before, there may be none now, and then
    // there is nothing to compare.
    if (std::filesystem::exists(onePath)) {
      EXPECT_EQ(togetherFolder.Read("f.ini"), oneFolder.Read("f.ini"));
    }
  }
}

// How often a save replaces the file: once, or not at all when nothing changed.
// Each replace renames a temporary file of its own name away, so the events
// of those names are not merged as the events of the target's name would be.
int RenamesInto(const std::string& folder, const std::function<void()>& act) {
  // Non-blocking, so that the read loop below ends once the queue is empty; a blocking read would
  // wait for an event that never comes.
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // No caller expects -1, so a system without a free inotify instance fails the test and does not
  // pass as "no renames".
  if (fd < 0) return -1;
  ::inotify_add_watch(fd, folder.c_str(), IN_MOVED_FROM);
  // Runs after the watch is set, as inotify reports only what happens from then on. The events are
  // queued by the time act returns, so no waiting is needed.
  act();
  int moves = 0;
  // Aligned for the event struct, because the bytes are read in place through a cast. The size
  // leaves room for at least one event with the longest file name, without which read would fail.
  alignas(inotify_event) char buf[4096];
  // One read can return several events of different lengths: each is the fixed struct followed by
  // len bytes of name, so the step to the next one has to be worked out from the event itself.
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) ++moves;
  ::close(fd);
  return moves;
}

TEST(ProfileFile, OneReplacePerSaveAndNoneWhenNothingChanged) {
  TempFolder tmp;
  tmp.Write("f.ini", "[GEN]\r\nA=1\r\n");
  EXPECT_EQ(RenamesInto(tmp.Path(), [&] {
              platform::ProfileFile f(tmp.File("f.ini"));
              // 300 writes spread over S0 to S29, ten keys in each, and still only one replace,
              // since the disk is touched by Save alone.
              for (int i = 0; i < 300; ++i) f.Write("S" + std::to_string(i % 30), "K" + std::to_string(i), "v");
              EXPECT_TRUE(f.Save());
            }),
            1);
  EXPECT_EQ(RenamesInto(tmp.Path(), [&] {
              platform::ProfileFile f(tmp.File("f.ini"));
              f.Write("GEN", "A", "1");
              // Key 3 went into section 3 % 30 = 3 with the value "v" in the block before, so this
              // write and the one to GEN both repeat what the file holds. Save must answer true
              // all the same.
              f.Write("S3", "K3", "v");
              EXPECT_TRUE(f.Save());
            }),
            0);
  EXPECT_EQ(RenamesInto(tmp.Path(), [&] {
              platform::ProfileFile f(tmp.File("f.ini"));
              EXPECT_TRUE(f.Save());
            }),
            0);
}

// How often act lists folder: a listing opens the folder and then reads it
// (its reads come together and are merged), where opening it to lock or sync
// it reads nothing.
int ListingsOf(const std::string& folder, const std::function<void()>& act) {
  // The same way of collecting events as in RenamesInto, with -1 again a value that no caller
  // expects.
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return -1;
  ::inotify_add_watch(fd, folder.c_str(), IN_OPEN | IN_ACCESS);
  act();
  int listings = 0;
  uint32_t last = 0;
  alignas(inotify_event) char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      // An event of the watched folder itself carries no name, so its len is 0. Skipping the
      // others before last is updated keeps a file opened in between from parting the folder's
      // open from its read.
      if (e->len != 0) continue;  // a file of the folder
      // Counts a read that directly follows an open. The sequence open, open, read, read gives 1:
      // the first open was not followed by a read, and the second read follows a read.
      if ((e->mask & IN_ACCESS) && last == IN_OPEN) ++listings;
      // The mask also carries a flag that marks a folder, so it is reduced to the two bits of
      // interest; otherwise the comparison with IN_OPEN above would never hold.
      last = e->mask & (IN_OPEN | IN_ACCESS);
    }
  ::close(fd);
  return listings;
}

// A save lists its folder once, read and replace together: to find what
// killed saves of the file left, and, for a name that is not there, the file
// of that name in another case.
TEST(ProfileFile, ASaveListsItsFolderOnce) {
  struct Case {
    const char* what;
    const char* existing;  // nullptr: none
    const char* saved;     // the name the save is given
    const char* written;   // the name that holds the value after it
  };
  const Case cases[] = {
      {"into a file that is there", "level.ini", "level.ini", "level.ini"},
      {"into a new file", nullptr, "new.ini", "new.ini"},
      {"into a name that is there in another case", "Level.ini", "LEVEL.INI", "Level.ini"},
  };
  for (const Case& c : cases) {
    // Both ways of opening have to keep to one listing and to the same result, including the keys
    // that were not written.
    for (bool writesOnly : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (writesOnly ? ", for writes only" : ""));
      TempFolder tmp;
      if (c.existing) tmp.Write(c.existing, "[GEN]\r\nNAME=old\r\nMIDI=keep\r\n");
      // What a save of the written file killed before its rename left behind.
      const std::string leftover = platform::SaveTemporaryPrefix(tmp.File(c.written)) + "00000001deadbeef.tmp";
      // The prefix is a full path while Write takes a name inside the folder, so the folder and
      // the slash after it are cut off. The leftover is named after the file that is really
      // replaced, which in the third case is Level.ini and not the name asked for.
      tmp.Write(leftover.substr(tmp.Path().size() + 1), "half");
      // The object is made, used and destroyed inside the call, so the listings of loading and of
      // saving are counted together.
      int listings = ListingsOf(tmp.Path(), [&] {
        auto file = writesOnly ? std::make_unique<platform::ProfileFile>(tmp.File(c.saved), platform::ProfileFile::WritesOnly{})
                               : std::make_unique<platform::ProfileFile>(tmp.File(c.saved));
        file->Write("GEN", "NAME", "new");
        EXPECT_TRUE(file->Save()) << file->SaveError();
      });
      EXPECT_EQ(listings, 1);
      EXPECT_EQ(platform::ProfileRead("GEN", "NAME", tmp.File(c.written)), "new");
      // The old file's other key must survive, also when the file was opened for writes only.
      if (c.existing) {
        EXPECT_EQ(platform::ProfileRead("GEN", "MIDI", tmp.File(c.written)), "keep");
      }
      EXPECT_FALSE(std::filesystem::exists(leftover));
      size_t files = 0;
      // One regular file left means that the stale temporary file is gone, the save left none of
      // its own, and no second spelling of the name was made.
      for (const auto& e : std::filesystem::directory_iterator(tmp.Path())) files += e.is_regular_file();
      EXPECT_EQ(files, 1u);
    }
  }
}

// Content that could not be loaded reads as empty, so saving it would replace the real file with
// just the new key. Save has to refuse and give a reason in SaveError.
TEST(ProfileFile, WhatCannotBeReadIsNeverWritten) {
  TempFolder tmp;
  std::filesystem::create_directory(tmp.File("folder.ini"));
  {
    std::ofstream big(tmp.File("big.ini"), std::ios::binary);
    big << "[GEN]\r\nNAME=big\r\n";
    // Seeking past the end and writing one byte makes the file large without filling it. The byte
    // lands at offset kMaxProfileFileBytes + 1, so the size is kMaxProfileFileBytes + 2, which is
    // checked again at the end to show the file was left alone.
    big.seekp(platform::kMaxProfileFileBytes + 1);
    big << "x";
  }
  for (const char* name : {"folder.ini", "big.ini"}) {
    SCOPED_TRACE(name);
    platform::ProfileFile f(tmp.File(name));
    EXPECT_FALSE(f.Readable());
    EXPECT_EQ(f.Read("GEN", "NAME"), "");
    // The answer is not checked, as what counts is that the Save after it refuses.
    f.Write("GEN", "NAME", "x");
    EXPECT_FALSE(f.Save());
    EXPECT_FALSE(f.SaveError().empty());
  }
  EXPECT_TRUE(std::filesystem::is_directory(tmp.File("folder.ini")));
  EXPECT_EQ(std::filesystem::file_size(tmp.File("big.ini")), platform::kMaxProfileFileBytes + 2);
  // A missing file reads empty and is made by the save.
  platform::ProfileFile fresh(tmp.File("new.ini"));
  // Not readable either, yet its Save works. A false Readable alone therefore does not tell a
  // missing file from one that must not be replaced.
  EXPECT_FALSE(fresh.Readable());
  fresh.Write("GEN", "NAME", "n");
  EXPECT_TRUE(fresh.Save());
  EXPECT_EQ(tmp.Read("new.ini"), "[GEN]\r\nNAME=n\r\n");
}

// A section or key that would read back as something else is not written:
// "A=B" as a key would become the key A, a line break would split the line,
// "]" ends a section's name, and a key line that begins with "[" is a header
// once its value holds a "]".
// Every byte of a name of every length up to twenty is looked at.
TEST(ProfileWrite, NamesAreRefusedWhereverTheirBadByteIs) {
  // Going through each position of each length means that a check which takes several bytes at a
  // time has to be right in its full blocks and in the rest that is left over.
  for (size_t len = 1; len <= 20; ++len) {
    const std::string good(len, 'K');
    EXPECT_TRUE(platform::ProfileNameWritable(good, good)) << len;
    for (size_t at = 0; at < len; ++at)
      for (const char c : {'\r', '\n', ']', '='}) {
        std::string bad = good;
        bad[at] = c;
        EXPECT_FALSE(platform::ProfileNameWritable("S", bad)) << len << " " << at << " " << int{c};
        // The same four bytes are refused in a section name, "=" included, although a header line
        // is not split at it.
        EXPECT_FALSE(platform::ProfileNameWritable(bad, "K")) << len << " " << at << " " << int{c};
        // Bytes one above and below each are fine.
        for (const int d : {-1, 1}) {
          // For the four bytes these are 12 and 14, 9 and 11, the backslash and "^", and "<" and
          // ">". A check by range, or one that mixes up neighbouring values, would refuse one of
          // them.
          std::string near = good;
          near[at] = static_cast<char>(c + d);
          if (near[0] == '[' || near[at] == '\r' || near[at] == '\n' || near[at] == ']' || near[at] == '=') continue;
          EXPECT_TRUE(platform::ProfileNameWritable(near, near)) << len << " " << at << " " << int{c} + d;
        }
      }
  }
}

// Each pair is refused by the path-based write and by the one in memory. " [X" is among them
// because blanks before a key are trimmed on reading, so the line would still begin with a
// bracket.
TEST(ProfileWrite, RefusesSectionsAndKeysThatWouldReadBackOtherwise) {
  const struct {
    const char *section, *key;
  } refused[] = {
      {"GEN", "A=B"}, {"GEN", "A\nB"}, {"GEN", "A\r\nB"}, {"GEN", "A\rB"}, {"GEN", "[X]"}, {"GEN", " [X"},
      {"GE]N", "A"},  {"GEN\n[X", "A"}, {"GEN\r", "A"},    {"A=B", "K"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.section) + "/" + c.key));
    TempFolder tmp;
    tmp.Write("f.ini", "[GEN]\r\nA=1\r\n");
    EXPECT_FALSE(platform::ProfileWrite(c.section, c.key, "v", tmp.File("f.ini")));
    EXPECT_EQ(tmp.Read("f.ini"), "[GEN]\r\nA=1\r\n");
    platform::ProfileFile f(tmp.File("f.ini"));
    EXPECT_FALSE(f.Write(c.section, c.key, "v"));
    // The text must be as before to the last byte: a refused key must not leave a new header or
    // half a line behind.
    EXPECT_EQ(f.Text(), "[GEN]\r\nA=1\r\n");
  }
}

}  // namespace
