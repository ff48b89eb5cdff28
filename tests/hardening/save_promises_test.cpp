// What a save promises beyond the bytes it writes: a failed or refused save
// leaves the old file exactly as it was, writers of one folder never lose
// each other's writes, and the file keeps its mode, owner, links and name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "editor/editor_model.h"
#include "editor/level_open.h"
#include "editor/level_save.h"
#include "hardening/hardening_support.h"
#include "level/modZozodLVL.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

using hardening::Describe;
using hardening::RunTool;
using hardening::Snapshot;

// varnok-ini set with a section or key that the file would read back as
// another one says so and ends with 2; the file stays as it was.
TEST(SavePromises, IniToolRefusesNamesThatWouldReadBackOtherwise) {
  const struct {
    const char *section, *key;
  } cases[] = {
      {"GEN", "A=B"}, {"GEN", "A\nB"},  {"GEN", "A\r"},   {"GEN", " NAME"}, {"GEN", "NAME\t"}, {"GEN", "[X]"},
      {"GEN", "[X"},  {"GE]N", "A"},  {"GEN\n[X", "A"}, {" GEN", "NAME"}, {"GEN ", "NAME"}, {"A=B", "K"},
  };
  TempFolder tmp;
  tmp.Write("f.ini", "[GEN]\r\nNAME=a\r\n");
  const auto before = Snapshot(tmp.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.section) + "/" + c.key));
    const auto set = RunTool("varnok-ini", {"set", tmp.File("f.ini"), c.section, c.key, "v"});
    EXPECT_EQ(set.exitCode, 2);
  }
  EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
  // A plain name still writes.
  EXPECT_EQ(RunTool("varnok-ini", {"set", tmp.File("f.ini"), "GEN", "NAME", "b"}).exitCode, 0);
  EXPECT_EQ(tmp.Read("f.ini"), "[GEN]\r\nNAME=b\r\n");
}

// A level read into the editor from the full test level: every slot in use.
struct FullLevel {
  FullLevel() {
    m.LoadCanvas();
    ReadLevel(m, std::string(VARNOK_TEST_FIXTURES) + "/hardening/full_level.ini");
  }
  EditorModel m;
};

const char kOldLevel[] = "[GEN]\r\nNAME=Old\r\nNEXT=end\r\n[SPRITE1]\r\nTYPE=4\r\nLEFT=10\r\nTOP=10\r\nHP=1\r\n";

// Saves that must not happen: each leaves every file of the folder exactly as
// it was, and the reason is given.
TEST(SavePromises, RefusedSavesLeaveTheOldFileAndSayWhy) {
  const struct {
    const char* what;
    std::function<void(TempFolder&)> setup;
    const char* reason;
  } cases[] = {
      {"read-only file", [](TempFolder& t) { ::chmod(t.File("old.ini").c_str(), 0444); }, "read-only"},
      {"read-only for all but a write bit nobody has",
       [](TempFolder& t) { ::chmod(t.File("old.ini").c_str(), 0400); }, "read-only"},
      {"a second hard link",
       [](TempFolder& t) { ASSERT_EQ(::link(t.File("old.ini").c_str(), t.File("other.ini").c_str()), 0); },
       "hard links"},
      {"growing past 16 MiB",
       [](TempFolder& t) {
         std::string big = kOldLevel;
         big += "[NOTES]\r\n";
         const std::string line = "N=" + std::string(80, 'n') + "\r\n";
         while (big.size() + line.size() < static_cast<size_t>(platform::kMaxProfileFileBytes) - 64) big += line;
         t.Write("old.ini", big);
       },
       "16 MiB"},
  };
  FullLevel level;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    tmp.Write("old.ini", kOldLevel);
    c.setup(tmp);
    const auto before = Snapshot(tmp.Path());
    std::string why;
    EXPECT_FALSE(WriteLevel(level.m, tmp.File("old.ini"), &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
    // One value alone, and the tool, are refused alike.
    const std::string name(100, 'N');
    EXPECT_EQ(WriteINI("GEN", "NAME", name, tmp.File("old.ini")), 0);
    EXPECT_EQ(RunTool("varnok-ini", {"set", tmp.File("old.ini"), "GEN", "NAME", name}).exitCode, 1);
    EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
  }
}

// The editor's File > Save says that nothing was written.
TEST(SavePromises, TheEditorSaysTheOldFileStayed) {
  TempFolder tmp(true);
  tmp.Write("old.ini", kOldLevel);
  ::chmod(tmp.File("old.ini").c_str(), 0444);
  FullLevel level;
  FakeDialogs dialogs;
  dialogs.Inputs.push_back("old.ini");
  SaveLevel(level.m);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_NE(dialogs.Messages[0].Text.find("read-only"), std::string::npos) << dialogs.Messages[0].Text;
  EXPECT_NE(dialogs.Messages[0].Text.find("unchanged"), std::string::npos) << dialogs.Messages[0].Text;
  EXPECT_EQ(tmp.Read("old.ini"), kOldLevel);
}

// The disk fills part way through a save over an existing level: the level
// stays whole, as it was, and the save says it failed. (A limit on the size
// of files the saving process may write stands in for the full disk.)
TEST(SavePromises, ASaveThatRunsOutOfSpaceLeavesTheOldFile) {
  TempFolder tmp;
  tmp.Write("old.ini", kOldLevel);
  const auto before = Snapshot(tmp.Path());
  FullLevel level;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit{2048, 2048};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    const bool saved = WriteLevel(level.m, tmp.File("old.ini"), &why);
    ::_exit(saved ? 0 : why.empty() ? 4 : 3);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the save must fail and say why";
  EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
}

// Two programs setting values in one file at the same time lose none: each
// read, change and replace waits for the other's.
TEST(SavePromises, TwoWritersLoseNoWrite) {
  TempFolder tmp;
  const std::string path = tmp.File("shared.ini");
  constexpr int kEach = 300;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      int failed = 0;
      for (int i = 0; i < kEach; ++i)
        if (WriteINI(i % 2 ? "GEN" : "W" + std::to_string(w), "K" + std::to_string(w) + "_" + std::to_string(i),
                     std::to_string(i), path) == 0)
          ++failed;
      ::_exit(failed == 0 ? 0 : 1);
    }
  }
  for (pid_t pid : writers) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const platform::ProfileFile file(path);
  int kept = 0;
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < kEach; ++i)
      kept += file.Read(i % 2 ? "GEN" : "W" + std::to_string(w), "K" + std::to_string(w) + "_" + std::to_string(i)) ==
              std::to_string(i);
  EXPECT_EQ(kept, 2 * kEach);
}

// A save keeps what the file's owner gave it: its mode exactly, whatever the
// umask, and its owner and group where the saving user may keep them.
TEST(SavePromises, ModeOwnerAndGroupAreKept) {
  const mode_t oldMask = ::umask(077);
  for (const mode_t mode : {mode_t{0644}, mode_t{0666}, mode_t{0600}, mode_t{0664}, mode_t{0640}}) {
    SCOPED_TRACE(mode);
    TempFolder tmp;
    tmp.Write("f.ini", kOldLevel);
    ASSERT_EQ(::chmod(tmp.File("f.ini").c_str(), mode), 0);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
      ASSERT_EQ(::chown(tmp.File("f.ini").c_str(), 65534, 65534), 0);
    }
    ASSERT_NE(WriteINI("GEN", "NAME", "New", tmp.File("f.ini")), 0);
    struct stat st;
    ASSERT_EQ(::stat(tmp.File("f.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    if (asRoot) {
      EXPECT_EQ(st.st_uid, 65534u);
      EXPECT_EQ(st.st_gid, 65534u);
    }
    EXPECT_EQ(ReadINI("GEN", "NAME", tmp.File("f.ini")), "New");
  }
  // A new file gets the usual mode under the umask.
  TempFolder tmp;
  ASSERT_NE(WriteINI("GEN", "NAME", "New", tmp.File("new.ini")), 0);
  struct stat st;
  ASSERT_EQ(::stat(tmp.File("new.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ::umask(oldMask);
}

// Names as long as the system allows save like any other; a save through a
// link inside the folder writes the file it leads to and keeps the link; and
// what a killed save left behind goes with the next save of the same file.
TEST(SavePromises, LongNamesLinksAndLeftovers) {
  TempFolder tmp;
  const std::string longName = std::string(251, 'l') + ".ini";
  tmp.Write(longName, kOldLevel);
  ASSERT_NE(WriteINI("GEN", "NAME", "Long", tmp.File(longName)), 0);
  EXPECT_EQ(ReadINI("GEN", "NAME", tmp.File(longName)), "Long");

  std::filesystem::create_directory(tmp.File("levels"));
  tmp.Write("levels/real.ini", kOldLevel);
  std::filesystem::create_symlink("levels/real.ini", tmp.File("link.ini"));
  ASSERT_NE(WriteINI("GEN", "NAME", "Through", tmp.File("link.ini")), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(tmp.File("link.ini")));
  EXPECT_EQ(ReadINI("GEN", "NAME", tmp.File("levels/real.ini")), "Through");

  const std::string leftover = platform::SaveTemporaryPrefix(tmp.File("left.ini")) + "0000dead0000beef.tmp";
  tmp.Write("left.ini", kOldLevel);
  std::ofstream(leftover).close();
  const std::string other = platform::SaveTemporaryPrefix(tmp.File("other.ini")) + "0000dead0000beef.tmp";
  std::ofstream(other).close();
  ASSERT_NE(WriteINI("GEN", "NAME", "Clean", tmp.File("left.ini")), 0);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_TRUE(std::filesystem::exists(other)) << "only the leftovers of the same file go";
}

}  // namespace
