// A save killed at any moment. First single values: a child process writes
// every value of a level one WriteINI at a time and is killed with SIGKILL
// part way, 200 times; after each kill the level file must read whole, every
// key holding its old or its new value, and every value the child had
// finished must be the new one. Then whole saves, as the editor and the
// settings make them: every value in memory and one save, killed at a random
// moment; the file must be exactly the old level or exactly the new one.
// Neither may litter the folder with half-written files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <fstream>
#include <random>
#include <thread>
#include <sstream>

#include "level/modZozodLVL.h"
#include "platform/profile.h"
#include "support/temp_folder.h"

namespace {

using Key = std::pair<std::string, std::string>;

std::vector<Key> LevelKeys() {
  std::vector<Key> keys;
  for (const char* k : {"WIDTH", "HEIGHT", "DESC", "NAME", "MIDI", "NEXT", "CHEAT", "COLOR", "LVLTYPE"})
    keys.emplace_back("GEN", k);
  for (int n = 1; n <= 6; ++n)
    for (const char* k : {"TYPE", "LEFT", "TOP", "HP", "LIMITLEFT", "LIMITRIGHT", "LIMITTOP", "LIMITBOTTOM", "SPEEDX",
                          "SPEEDY", "SHOWHIDE", "SHOW", "HIDE", "HIDDEN"})
      keys.emplace_back("SPRITE" + std::to_string(n), k);
  for (int n = 1; n <= 4; ++n)
    for (const char* k : {"COLOR", "LEFT", "TOP", "WIDTH", "HEIGHT", "VISIBLE"})
      keys.emplace_back("COL" + std::to_string(n), k);
  return keys;
}

size_t ReadCount(int fd, size_t want) {
  size_t got = 0;
  char buf[256];
  while (got < want) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, want - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child has finished every write
    got += static_cast<size_t>(n);
  }
  return got;
}

TEST(CrashSafeSave, EveryKillLeavesAWholeFileOfOldAndNewValues) {
  TempFolder tmp;
  const std::string path = tmp.File("level.ini");
  const std::vector<Key> keys = LevelKeys();
  std::map<Key, std::string> current;
  for (const Key& k : keys) {
    current[k] = "start";
    ASSERT_NE(WriteINI(k.first, k.second, "start", path), 0);
  }

  std::mt19937 rng(9);
  size_t strayFiles = 0;
  for (int round = 1; round <= 200; ++round) {
    // New values of changing lengths, so the file grows and shrinks.
    std::map<Key, std::string> next;
    for (const Key& k : keys) next[k] = "r" + std::to_string(round) + std::string(rng() % 48, 'a' + round % 26);
    const size_t killAfter = rng() % keys.size();

    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(progress[0]);
      for (const Key& k : keys) {
        WriteINI(k.first, k.second, next[k], path);
        if (::write(progress[1], "w", 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(progress[1]);
    const size_t done = ReadCount(progress[0], killAfter);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(progress[0]);

    for (size_t i = 0; i < keys.size(); ++i) {
      const Key& k = keys[i];
      const std::string v = ReadINI(k.first, k.second, path);
      if (i < done) {
        ASSERT_EQ(v, next[k]) << "round " << round << ": a finished write of " << k.first << "/" << k.second
                              << " was lost";
      } else {
        ASSERT_TRUE(v == current[k] || v == next[k])
            << "round " << round << ": " << k.first << "/" << k.second << " reads \"" << v << "\"";
      }
      current[k] = v;
    }
    strayFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path()))
      if (e.path().filename() != "level.ini") ++strayFiles;
  }
  RecordProperty("stray_files_after_200_kills", static_cast<int>(strayFiles));
  // A save is written to an unnamed file and named only when complete; the one
  // moment left for a kill to strand a file is between naming it and the
  // rename, two system calls. Writing to a named temporary left one file in
  // about every twenty kills.
  EXPECT_LE(strayFiles, 2u);
}

std::string WholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

TEST(CrashSafeSave, EveryKilledWholeSaveLeavesExactlyTheOldOrTheNewFile) {
  TempFolder tmp;
  const std::string path = tmp.File("level.ini");
  // A level with many sections, so that a save takes long enough to be hit.
  std::vector<Key> keys = LevelKeys();
  for (int n = 7; n <= 400; ++n)
    for (const char* k : {"TYPE", "LEFT", "TOP", "HP", "SPEEDX", "SHOWHIDE"}) keys.emplace_back("SPRITE" + std::to_string(n), k);
  {
    platform::ProfileFile f(path);
    for (const Key& k : keys) f.Write(k.first, k.second, "start");
    ASSERT_TRUE(f.Save());
  }
  std::string current = WholeFile(path);

  std::mt19937 rng(13);
  int keptOld = 0, tookNew = 0;
  for (int round = 1; round <= 150; ++round) {
    const std::string value = "r" + std::to_string(round) + std::string(rng() % 40, 'a' + round % 26);
    // The file the child is to write, made the same way beforehand.
    std::string next;
    {
      platform::ProfileFile f(path);
      for (const Key& k : keys) f.Write(k.first, k.second, value);
      next = f.Text();
    }
    const auto delay = std::chrono::microseconds(rng() % 3000);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      platform::ProfileFile f(path);
      for (const Key& k : keys) f.Write(k.first, k.second, value);
      if (::write(ready[1], "r", 1) != 1) ::_exit(1);
      f.Save();
      ::_exit(0);
    }
    ::close(ready[1]);
    ReadCount(ready[0], 1);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);

    const std::string now = WholeFile(path);
    ASSERT_TRUE(now == current || now == next)
        << "round " << round << ": the file is neither the old nor the new one (" << now.size() << " bytes, old "
        << current.size() << ", new " << next.size() << ")";
    (now == next ? tookNew : keptOld) += 1;
    current = now;
  }
  RecordProperty("kills_that_kept_the_old_file", keptOld);
  RecordProperty("kills_after_the_new_file", tookNew);
  // What a kill between naming the temporary file and the rename strands is
  // removed by the next save of the same file.
  platform::ProfileFile f(path);
  f.Write("GEN", "NAME", "last");
  ASSERT_TRUE(f.Save());
  size_t stray = 0;
  for (const auto& e : std::filesystem::directory_iterator(tmp.Path()))
    if (e.path().filename() != "level.ini") ++stray;
  EXPECT_EQ(stray, 0u);
}

}  // namespace
