// Names from inside a level file (NEXT, MIDI) that point at a folder, a device,
// a FIFO or out of the program folder, and profile files that are not files.
// Reads of such paths give the empty text at once, writes fail and touch
// nothing, and the tools behave the same.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "hardening/hardening_support.h"
#include "level/loader.h"
#include "level/modZozodLVL.h"
#include "level/session.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

using hardening::Describe;
using hardening::RunTool;
using hardening::Snapshot;
using hardening::Watchdog;

TEST(Confinement, NamesFromLevelFilesStayInTheProgramFolder) {
  const struct {
    const char* name;
    bool confined;
  } cases[] = {
      {"level2.ini", true},
      {"LEVEL2.INI", true},
      {"levels/level2.ini", true},
      {"levels\\level2.ini", true},
      {"levels/../level2.ini", true},
      {"./level2.ini", true},
      {"...", true},
      {"../level2.ini", false},
      {"..\\level2.ini", false},
      {"..", false},
      {"./../level2.ini", false},
      {"levels/../../level2.ini", false},
      {"levels\\..\\..\\..\\etc\\passwd", false},
      {"/etc/passwd", false},
      {"\\etc\\passwd", false},
      {"/dev/zero", false},
      {"\\\\server\\share\\level.ini", false},
      {"C:\\Games\\level1.ini", false},
      {"c:level1.ini", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsConfinedName(c.name), c.confined) << c.name;
}

// A link inside the program folder that leads out of it takes a name with
// it: NEXT=ext/secret.ini is outside as ../secret.ini is. Links that stay
// inside are followed.
TEST(Confinement, NamesThroughLinksThatLeadOutAreOutside) {
  TempFolder outside;
  outside.Write("secret.ini", "[GEN]\r\nNAME=secret\r\n");
  outside.Write("x.mid", "MThd");
  TempFolder tmp(true);
  std::filesystem::create_directory(tmp.File("levels"));
  tmp.Write("levels/level2.ini", "[GEN]\r\n");
  std::filesystem::create_directory_symlink(outside.Path(), tmp.File("ext"));
  std::filesystem::create_symlink(outside.File("secret.ini"), tmp.File("secret.ini"));
  std::filesystem::create_directory_symlink(tmp.File("levels"), tmp.File("inner"));
  std::filesystem::create_symlink("levels/level2.ini", tmp.File("two.ini"));
  const struct {
    const char* name;
    bool confined;
  } cases[] = {
      {"ext/secret.ini", false}, {"ext/x.mid", false},        {"EXT/X.MID", false},     {"ext", false},
      {"ext/missing.ini", false}, {"ext\\secret.ini", false}, {"secret.ini", false},    {"inner/level2.ini", true},
      {"two.ini", true},          {"levels/level2.ini", true}, {"new/missing.ini", true}, {"missing.ini", true},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsConfinedName(c.name), c.confined) << c.name;
}

// Everything a level can name that is not a regular file.
struct NotAFile {
  const char* what;
  std::string path;
};

std::vector<std::string> HiddenNamesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (!n.empty() && n[0] == '.') names.push_back(n);
  }
  return names;
}

TEST(Confinement, FifosDevicesAndFoldersReadEmptyAtOnceAndAreNeverWritten) {
  TempFolder tmp(true);
  tmp.Write("level2.ini", "[GEN]\r\nNAME=Neighbour\r\n");
  ASSERT_EQ(::mkfifo(tmp.File("fifo.ini").c_str(), 0644), 0);
  std::filesystem::create_directory(tmp.File("folder.ini"));
  std::filesystem::create_symlink("/dev/zero", tmp.File("zero.ini"));
  const NotAFile targets[] = {
      {"a FIFO", tmp.File("fifo.ini")},
      {"a FIFO named in another case", tmp.File("FIFO.INI")},
      {"a folder", tmp.File("folder.ini")},
      {"a link to /dev/zero", tmp.File("zero.ini")},
      {"/dev/zero", "/dev/zero"},
      {"/dev/null", "/dev/null"},
      {"/dev/urandom", "/dev/urandom"},
  };
  static const Catalogue pictures = MakeTestCatalogue();
  const auto before = Snapshot(tmp.Path());
  const auto devBefore = HiddenNamesIn("/dev");
  for (const NotAFile& t : targets) {
    SCOPED_TRACE(t.what);
    Watchdog dog(std::string("profile calls on ") + t.what);
    EXPECT_EQ(ReadINI("GEN", "NAME", t.path), "");
    EXPECT_FALSE(platform::ProfileHasSection("GEN", t.path));
    EXPECT_FALSE(platform::IsRegularFile(t.path));
    EXPECT_EQ(WriteINI("GEN", "NAME", "x", t.path), 0);
    LevelState S;
    LoadLevelState(S, pictures, t.path);
    EXPECT_EQ(S.Caption, "Varnok: Unnamed Level");
    EXPECT_EQ(S.NextLevel, "");
  }
  EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
  EXPECT_EQ(HiddenNamesIn("/dev"), devBefore);  // no temporary file was put beside a device
  struct stat st;
  ASSERT_EQ(::stat(tmp.File("fifo.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Confinement, WritingThroughALinkNeverChangesTheFileOutside) {
  TempFolder outside;
  outside.Write("real.ini", "[GEN]\r\nNAME=Outside\r\n");
  TempFolder tmp(true);
  std::filesystem::create_symlink(outside.File("real.ini"), tmp.File("link.ini"));
  const auto outsideBefore = Snapshot(outside.Path());

  EXPECT_EQ(ReadINI("GEN", "NAME", tmp.File("link.ini")), "Outside");
  // A link that leads out of the program folder is not written through, nor
  // replaced by a copy: the save is refused and both stay as they were.
  EXPECT_EQ(WriteINI("GEN", "NAME", "Inside", tmp.File("link.ini")), 0);
  EXPECT_EQ(Describe(outsideBefore, Snapshot(outside.Path())), "");
  EXPECT_TRUE(std::filesystem::is_symlink(tmp.File("link.ini")));
}

TEST(Confinement, IniToolOnFifosAndDevicesEndsAtOnce) {
  TempFolder tmp;
  ASSERT_EQ(::mkfifo(tmp.File("fifo.ini").c_str(), 0644), 0);
  hardening::MakeSparseFile(tmp.File("huge.ini"), "[GEN]\r\nNAME=Huge\r\n", 100LL * 1024 * 1024);
  const auto before = Snapshot(tmp.Path());
  for (const std::string& path : {tmp.File("fifo.ini"), std::string("/dev/zero"), tmp.File("huge.ini")}) {
    SCOPED_TRACE(path);
    const auto get = RunTool("varnok-ini", {"get", path, "GEN", "NAME"});
    EXPECT_FALSE(get.timedOut);
    EXPECT_EQ(get.exitCode, 2);  // no file to read is no empty value
    EXPECT_EQ(get.out, "");
    const auto set = RunTool("varnok-ini", {"set", path, "GEN", "NAME", "x"});
    EXPECT_FALSE(set.timedOut);
    EXPECT_EQ(set.exitCode, 1);
  }
  EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
}

// The designer's shortcut, varnok LEVELFILE, on what is not a level file:
// the program says so and ends, instead of hanging on the read.
TEST(Confinement, ProgramRefusesALevelFileThatIsNoFile) {
  TempFolder tmp;
  ASSERT_EQ(::mkfifo(tmp.File("fifo.ini").c_str(), 0644), 0);
  std::filesystem::create_directory(tmp.File("folder.ini"));
  hardening::MakeSparseFile(tmp.File("huge.ini"), "[GEN]\r\nNAME=Huge\r\n", 100LL * 1024 * 1024);
  const auto before = Snapshot(tmp.Path());
  for (const std::string& path :
       {tmp.File("fifo.ini"), tmp.File("folder.ini"), tmp.File("huge.ini"), std::string("/dev/zero")}) {
    const auto r = RunTool("varnok", {path});
    EXPECT_FALSE(r.timedOut) << path;
    EXPECT_EQ(r.exitCode, 2) << path;
  }
  EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
}

}  // namespace
