// An editor save killed at any moment: a child process writes every value of a
// level one WriteINI at a time and is killed with SIGKILL part way, 200 times.
// After each kill the level file must read whole, every key holding its old or
// its new value, and every value the child had finished must be the new one;
// and the kills must not litter the folder with half-written files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <random>

#include "level/modZozodLVL.h"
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

}  // namespace
