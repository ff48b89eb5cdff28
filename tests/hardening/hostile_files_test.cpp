// Level files a player downloads or a designer breaks: each must read the way
// the profile rules say, load without crashing or hanging, and leave every
// other file of its folder exactly as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>

#include <QJsonDocument>
#include <QJsonParseError>

#include "hardening/hardening_support.h"
#include "level/loader.h"
#include "level/modZozodLVL.h"
#include "level/session.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

using hardening::Describe;
using hardening::Snapshot;
using hardening::Watchdog;

constexpr long long kMiB = 1024 * 1024;

LevelState LoadBounded(const std::string& path, const std::string& what) {
  static const Catalogue pictures = MakeTestCatalogue();
  LevelState S;
  Watchdog dog("loading " + what);
  LoadLevelState(S, pictures, path);
  return S;
}

// A folder with the hostile file and a neighbour that must stay untouched.
struct Scene {
  TempFolder tmp{true};
  std::string Path(const std::string& name = "level.ini") const { return tmp.File(name); }
  Scene() { tmp.Write("level2.ini", "[GEN]\r\nNAME=Neighbour\r\n"); }
};

TEST(HostileFiles, HundredMegabyteFileReadsAsEmptyAndIsNeverWritten) {
  Scene s;
  hardening::MakeSparseFile(s.Path(), "[GEN]\r\nNAME=Huge\r\nNEXT=level2.ini\r\n[SPRITE1]\r\nTYPE=6\r\n",
                            100 * kMiB);
  const auto before = Snapshot(s.tmp.Path());
  FakeMusic music;
  Session().NextLevel = "stale";
  {
    Watchdog dog("reading a 100 MB file");
    EXPECT_EQ(ReadINI("GEN", "NAME", s.Path()), "");
    EXPECT_EQ(WriteINI("GEN", "NAME", "Small", s.Path()), 0);
  }
  const LevelState S = LoadBounded(s.Path(), "a 100 MB level");
  EXPECT_EQ(S.Caption, "Varnok: Unnamed Level");
  EXPECT_EQ(S.NextLevel, "");
  EXPECT_EQ(Session().NextLevel, "stale") << "the loader leaves the session alone";
  EXPECT_FALSE(S.Sprites(1).Active);
  EXPECT_TRUE(music.Calls.empty());
  EXPECT_EQ(Describe(before, Snapshot(s.tmp.Path())), "");
}

TEST(HostileFiles, SixteenMebibytesIsTheLastSizeThatReads) {
  Scene s;
  const std::string head = "[GEN]\r\nNAME=Big\r\n";
  for (long long size : {16 * kMiB, 16 * kMiB + 1}) {
    hardening::MakeSparseFile(s.Path(), head, size);
    Watchdog dog("reading a file of " + std::to_string(size) + " bytes");
    EXPECT_EQ(ReadINI("GEN", "NAME", s.Path()), size <= 16 * kMiB ? "Big" : "") << size;
  }
}

TEST(HostileFiles, MegabyteLineIsCutAndTheRestStillReads) {
  Scene s;
  const std::string huge(kMiB, 'x');
  const std::string file = "[" + huge + "]\r\nK=in the long section\r\n"
                           "[GEN]\r\nNAME=" + huge + "\r\nNEXT=level2.ini\r\n"
                           "[SPRITE1]\r\nTYPE=7\r\nLEFT=" + huge + "\r\nTOP=12\r\n";
  s.tmp.Write("level.ini", file);
  const auto neighbour = Snapshot(s.tmp.Path()).at("level2.ini");

  EXPECT_EQ(ReadINI(huge, "K", s.Path()), "in the long section");
  EXPECT_EQ(ReadINI("GEN", "NAME", s.Path()), std::string(254, 'x'));
  const LevelState S = LoadBounded(s.Path(), "a level with 1 MB lines");
  EXPECT_EQ(S.Caption, "Varnok: " + std::string(254, 'x'));
  EXPECT_EQ(S.NextLevel, "level2.ini");
  EXPECT_EQ(S.Sprites(1).Type, 6);
  EXPECT_EQ(S.Sprites(1).Left, 0);  // letters do not convert: LEFT keeps its value
  EXPECT_EQ(S.Sprites(1).Top, 12);

  // Writing over the long value replaces that one line and nothing else.
  {
    Watchdog dog("writing over a 1 MB value");
    ASSERT_NE(WriteINI("GEN", "NAME", "Short", s.Path()), 0);
  }
  std::string expect = file;
  expect.replace(expect.find("NAME=") + 5, huge.size(), "Short");
  EXPECT_EQ(s.tmp.Read("level.ini"), expect);
  EXPECT_EQ(Snapshot(s.tmp.Path()).at("level2.ini"), neighbour);
  EXPECT_EQ(Snapshot(s.tmp.Path()).size(), 2u);
}

TEST(HostileFiles, BinaryAndNulBytesPassThroughAndDoNotHideKeys) {
  Scene s;
  std::mt19937 rng(20261222);
  std::string junk(64 * 1024, '\0');
  for (char& c : junk) c = static_cast<char>(rng() & 0xFF);
  for (size_t i = 0; i + 1 < junk.size(); ++i)
    if (junk[i] == '[') junk[i] = '{';  // no section may hide in the noise
  const std::string file = junk + "\r\n[GEN]\r\nNAME=ok\r\nCHEAT=ab" + std::string(1, '\0') + "cd\r\n" +
                           std::string("NE\0XT=hidden\r\n", 14) + std::string("[SPR\0ITE1]\r\nTYPE=6\r\n", 20);
  s.tmp.Write("level.ini", file);

  EXPECT_EQ(ReadINI("GEN", "NAME", s.Path()), "ok");
  EXPECT_EQ(ReadINI("GEN", "CHEAT", s.Path()), "ab");  // a NUL ends a value
  EXPECT_EQ(ReadINI("GEN", "NEXT", s.Path()), "");     // a NUL inside a key is part of its name
  EXPECT_EQ(ReadINI("SPRITE1", "TYPE", s.Path()), "");
  const LevelState S = LoadBounded(s.Path(), "a binary level");
  EXPECT_EQ(S.Caption, "Varnok: ok");
  EXPECT_FALSE(S.Sprites(1).Active);

  // A new key goes in after the last line of GEN; every byte before it stays.
  ASSERT_NE(WriteINI("GEN", "MIDI", "farm.mid", s.Path()), 0);
  const std::string after = s.tmp.Read("level.ini");
  const size_t cut = file.find("[SPR");
  // (compared as a flag: a failure would print a quarter megabyte of noise)
  EXPECT_TRUE(after == file.substr(0, cut) + "MIDI=farm.mid\r\n" + file.substr(cut));
  EXPECT_EQ(after.substr(cut - 14), std::string("NE\0XT=hidden\r\nMIDI=farm.mid\r\n[SPR\0ITE1]\r\nTYPE=6\r\n", 49));

  // A file of nothing but noise loads as a level with nothing in it.
  s.tmp.Write("noise.ini", junk);
  const LevelState N = LoadBounded(s.Path("noise.ini"), "pure noise");
  EXPECT_EQ(N.Caption, "Varnok: Unnamed Level");
  for (size_t i = 1; i <= 20; ++i) EXPECT_FALSE(N.Sprites(i).Active) << i;
  for (size_t j = 1; j <= 40; ++j) EXPECT_FALSE(N.BGs(j).Active) << j;
}

struct EditCase {
  const char* name;
  std::string before;
  const char *section, *key, *value;
  std::string after;
};

TEST(HostileFiles, LineEndsAndUnclosedHeadersEditAsTheRulesSay) {
  const EditCase cases[] = {
      {"only CR: replace in place", "[GEN]\rNAME=cr\rNEXT=level2.ini\r[SPRITE1]\rTYPE=7\r", "GEN", "NEXT",
       "level3.ini", "[GEN]\rNAME=cr\rNEXT=level3.ini\r[SPRITE1]\rTYPE=7\r"},
      {"only CR: new key after the last line of its section", "[GEN]\rNAME=cr\r[SPRITE1]\rTYPE=7\r", "GEN",
       "MIDI", "m.mid", "[GEN]\rNAME=cr\rMIDI=m.mid\r\n[SPRITE1]\rTYPE=7\r"},
      {"no line end at all: new key", "[GEN]\r\nNAME=x", "GEN", "NEXT", "y", "[GEN]\r\nNAME=x\r\nNEXT=y\r\n"},
      {"no line end at all: new section", "[GEN]\r\nNAME=x", "SPRITE1", "TYPE", "6",
       "[GEN]\r\nNAME=x\r\n[SPRITE1]\r\nTYPE=6\r\n"},
      {"header and key on one line are one header", "[GEN]NAME=x", "GEN", "NAME", "y", "[GEN]NAME=x\r\nNAME=y\r\n"},
      {"empty file", "", "GEN", "NAME", "n", "[GEN]\r\nNAME=n\r\n"},
      {"unclosed header is no section", "[GEN\r\nNAME=x\r\n", "GEN", "NAME", "y",
       "[GEN\r\nNAME=x\r\n[GEN]\r\nNAME=y\r\n"},
  };
  for (const EditCase& c : cases) {
    Scene s;
    s.tmp.Write("level.ini", c.before);
    const auto before = Snapshot(s.tmp.Path());
    EXPECT_NE(WriteINI(c.section, c.key, c.value, s.Path()), 0) << c.name;
    EXPECT_EQ(s.tmp.Read("level.ini"), c.after) << c.name;
    EXPECT_EQ(ReadINI(c.section, c.key, s.Path()), c.value) << c.name;
    auto after = Snapshot(s.tmp.Path());
    after.erase("level.ini");
    auto expectAfter = before;
    expectAfter.erase("level.ini");
    EXPECT_EQ(Describe(expectAfter, after), "") << c.name;
  }
}

TEST(HostileFiles, UnclosedSpriteHeaderLeavesTheSlotEmpty) {
  Scene s;
  s.tmp.Write("level.ini", "[GEN]\r\nNAME=a\r\n[SPRITE1\r\nTYPE=6\r\n[SPRITE2]\r\nTYPE=8\r\n");
  EXPECT_EQ(ReadINI("GEN", "TYPE", s.Path()), "6");  // the broken header is a line of GEN
  const LevelState S = LoadBounded(s.Path(), "an unclosed header");
  EXPECT_FALSE(S.Sprites(1).Active);
  EXPECT_TRUE(S.Sprites(2).Active);
  EXPECT_EQ(S.Sprites(2).Type, 8);
}

TEST(HostileFiles, TenThousandSectionsReadLoadAndEdit) {
  Scene s;
  std::string file;
  for (int i = 1; i <= 10000; ++i) file += "[S" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 10000; ++i) file += "[SPRITE1]\r\nTYPE=" + std::to_string(i % 7) + "\r\n";  // duplicates
  file += "[GEN]\r\nNAME=Crowd\r\nNEXT=level2.ini\r\n";
  s.tmp.Write("level.ini", file);
  const auto neighbour = Snapshot(s.tmp.Path()).at("level2.ini");

  EXPECT_EQ(ReadINI("S10000", "K", s.Path()), "10000");
  EXPECT_EQ(ReadINI("s5000", "k", s.Path()), "5000");
  const LevelState S = LoadBounded(s.Path(), "ten thousand sections");
  EXPECT_EQ(S.Caption, "Varnok: Crowd");
  EXPECT_EQ(S.Sprites(1).Type, 0);  // only the first SPRITE1 counts: TYPE=1 pairs down to 0
  EXPECT_TRUE(S.Sprites(1).Active);

  {
    Watchdog dog("editing ten thousand sections");
    ASSERT_NE(WriteINI("S5000", "K", "five", s.Path()), 0);
    ASSERT_NE(WriteINI("S9999", "NEW", "n", s.Path()), 0);
  }
  std::string expect = file;
  expect.replace(expect.find("[S5000]\r\nK=5000") + 11, 4, "five");
  expect.insert(expect.find("[S10000]"), "NEW=n\r\n");
  EXPECT_EQ(s.tmp.Read("level.ini"), expect);
  EXPECT_EQ(Snapshot(s.tmp.Path()).at("level2.ini"), neighbour);
  EXPECT_EQ(Snapshot(s.tmp.Path()).size(), 2u);
}

// The same files handed to the replay tool, which runs the real loader and
// thirty frames on each: every run ends, by itself and without a crash, and
// the folder is left as it was.
TEST(HostileFiles, ReplayToolRunsEveryHostileFileToTheEnd) {
  TempFolder tmp;
  std::mt19937 rng(7);
  std::string junk(64 * 1024, '\0');
  for (char& c : junk) c = static_cast<char>(rng() & 0xFF);
  std::string everyByte;  // every byte a value can hold, quotes and backslashes too
  for (int c = 1; c < 256; ++c)
    if (c != '\r' && c != '\n') everyByte.push_back(static_cast<char>(c));
  std::string crowd;
  for (int i = 1; i <= 10000; ++i) crowd += "[SPRITE" + std::to_string(i % 25) + "]\r\nTYPE=" + std::to_string(i % 19) + "\r\n";
  const std::pair<const char*, std::string> files[] = {
      {"line.ini", "[GEN]\r\nNAME=" + std::string(kMiB, 'x') + "\r\n[SPRITE1]\r\nTYPE=6\r\nSPEEDX=3\r\n"},
      {"junk.ini", junk},
      {"cr.ini", "[GEN]\rNAME=cr\r[SPRITE1]\rTYPE=13\rSHOWHIDE=TRUE\rSHOW=0\rHIDE=0\r"},
      {"noend.ini", "[SPRITE1]\r\nTYPE=10"},
      {"unclosed.ini", "[GEN\r\nNAME=x\r\n[SPRITE1\r\nTYPE=6\r\n"},
      {"crowd.ini", crowd},
      {"bytes.ini", "[GEN]\r\nNAME=" + everyByte + "\r\nNEXT=" + everyByte + "\r\nMIDI=\"\\x\"\r\n"},
  };
  for (const auto& [name, bytes] : files) tmp.Write(name, bytes);
  hardening::MakeSparseFile(tmp.File("huge.ini"), "[GEN]\r\nNAME=Huge\r\n", 100 * kMiB);
  ASSERT_EQ(::mkfifo(tmp.File("fifo.ini").c_str(), 0644), 0);
  std::filesystem::create_directory(tmp.File("folder.ini"));
  const auto before = Snapshot(tmp.Path());

  std::vector<std::string> regular;
  for (const auto& f : files) regular.push_back(f.first);
  for (const std::string& name : regular) {
    const auto r = hardening::RunTool("varnok-replay", {"--frames", "30", tmp.File(name)});
    EXPECT_FALSE(r.timedOut) << name;
    EXPECT_EQ(r.exitCode, 0) << name;
    // One JSON object a line, whatever bytes the level's texts hold.
    QJsonParseError error{};
    const QByteArray line = QByteArray::fromStdString(r.out).trimmed();
    EXPECT_TRUE(QJsonDocument::fromJson(line, &error).isObject()) << name << ": " << error.errorString().toStdString();
  }
  // What cannot be read whole is refused, never played as an empty level.
  for (const std::string& other :
       {tmp.File("huge.ini"), tmp.File("fifo.ini"), tmp.File("folder.ini"), std::string("/dev/zero")}) {
    const auto r = hardening::RunTool("varnok-replay", {"--frames", "30", other});
    EXPECT_FALSE(r.timedOut) << other;
    EXPECT_EQ(r.exitCode, 2) << other;
  }
  EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
}

// Scripts for the replay tool that are not scripts: each is refused with the
// tool's usage exit at once, and a press on a huge frame simply never comes.
TEST(HostileFiles, ReplayToolRefusesScriptsThatAreNoScripts) {
  TempFolder tmp;
  tmp.Write("level.ini", "[GEN]\r\nNAME=x\r\n[SPRITE1]\r\nTYPE=6\r\n");
  ASSERT_EQ(::mkfifo(tmp.File("fifo.txt").c_str(), 0644), 0);
  std::filesystem::create_directory(tmp.File("dir.txt"));
  std::mt19937 rng(3);
  std::string junk(4096, '\0');
  for (char& c : junk) c = static_cast<char>(rng() & 0xFF);
  tmp.Write("junk.txt", junk);
  tmp.Write("long.txt", "1 press 1 " + std::string(kMiB, '7') + " 5\n");
  hardening::MakeSparseFile(tmp.File("huge.txt"), "1 press 1 5 5\n", 100 * kMiB);
  tmp.Write("far.txt", "999999999 press 1 5 5\n");
  const auto before = Snapshot(tmp.Path());
  for (const std::string& script : {tmp.File("fifo.txt"), tmp.File("dir.txt"), std::string("/dev/zero"),
                                    tmp.File("junk.txt"), tmp.File("long.txt"), tmp.File("huge.txt")}) {
    const auto r = hardening::RunTool("varnok-replay", {"--frames", "3", "--script", script, tmp.File("level.ini")});
    EXPECT_FALSE(r.timedOut) << script;
    EXPECT_EQ(r.exitCode, 2) << script;
  }
  const auto far = hardening::RunTool("varnok-replay", {"--frames", "3", "--script", tmp.File("far.txt"), tmp.File("level.ini")});
  EXPECT_FALSE(far.timedOut);
  EXPECT_EQ(far.exitCode, 0);
  EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
}

}  // namespace
