// The player's own files: only regular files of a sane size are read, a save
// changes its one value and keeps the rest of the file, and a file that cannot
// be read or kept is said once, never lost in silence.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <tuple>
#include <filesystem>
#include <future>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/user_files.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs platform::UserFile and UserFilePath against real files in a temporary XDG_CONFIG_HOME. The
// UserFiles fixture makes the varnok folder there, and SaidProblems gathers each problem text
// through the hook so that tests can check what was said as well as what was saved. ReadWholeFile
// gives back the bytes on disk, or "(unreadable)" when the read fails, so a failed read shows up
// as a mismatch in the comparison.
std::string ReadWholeFile(const std::string& path) {
  return platform::ReadSmallFile(path, platform::kMaxProfileFileBytes).value_or("(unreadable)");
}

// The problems said while it lives.
struct SaidProblems {
  std::vector<std::string> texts;
  // What was said earlier is forgotten first, or a problem already said in another test would stay
  // unsaid here.
  SaidProblems() {
    platform::ForgetUserFileProblems();
    platform::SetUserFileProblemHook([this](const std::string& t) { texts.push_back(t); });
  }
  // The hook holds a pointer to this object, so it must go before texts does.
  ~SaidProblems() { platform::SetUserFileProblemHook(nullptr); }
};

// Members are built from top to bottom: config has to come before xdg and the paths, which are
// made from it.
struct UserFiles : testing::Test {
  TempFolder config, elsewhere;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
  std::string folder = config.File("varnok");
  std::string file = config.File("varnok/settings.ini");
  SaidProblems said;
  void SetUp() override { fs::create_directories(folder); }
};

TEST_F(UserFiles, ASaveChangesItsValueAndKeepsCommentsOtherSectionsAndLineEnds) {
  const std::string before =
      "; the player's own notes\r\n[GEN]\r\nSPEED=3\r\n; volume below\r\nMUSIC=70\r\n\r\n[BESTS]\r\nlevel1.ini=12,100\r\n";
  fs::remove(file);
  {
    // Binary mode keeps each \r\n as written, so the comparison below covers line ends too.
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(before.data(), 1, before.size(), f);
    std::fclose(f);
  }
  platform::UserFile settings("settings.ini");
  EXPECT_EQ(settings.Path(), file);
  // Lower-case names find [GEN] and MUSIC, so the lookup ignores case.
  EXPECT_EQ(settings.Read("gen", "music"), "70");
  ASSERT_TRUE(settings.Write("GEN", "MUSIC", "40"));
  ASSERT_TRUE(settings.Save()) << settings.Error();
  std::string expected = before;
  // 8 is the length of MUSIC=70; all other bytes must match the original.
  expected.replace(expected.find("MUSIC=70"), 8, "MUSIC=40");
  EXPECT_EQ(ReadWholeFile(file), expected);
  EXPECT_TRUE(said.texts.empty());
}

TEST_F(UserFiles, AMissingFolderIsMadeForTheUserAlone) {
  // SetUp has made the folder, so it is taken away again for Save to create.
  fs::remove_all(folder);
  platform::UserFile progress("progress.ini");
  // A missing file is not readable, yet it is no problem to report: said stays empty to the end.
  EXPECT_FALSE(progress.Readable());
  progress.Write("CAMPAIGN", "FURTHEST", "level2.ini");
  ASSERT_TRUE(progress.Save()) << progress.Error();
  EXPECT_EQ(ReadWholeFile(config.File("varnok/progress.ini")), "[CAMPAIGN]\r\nFURTHEST=level2.ini\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(said.texts.empty());
}

TEST_F(UserFiles, WhatIsNoFileOfItsOwnIsNeitherReadNorWrittenAndIsSaidOnce) {
  elsewhere.Write("other.ini", "[GEN]\r\nSPEED=9\r\n");
  // One byte past the limit, the smallest size that must be refused.
  const std::string big(platform::kMaxProfileFileBytes + 1, 'x');
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* cause;
    bool readsBack;  // a link to a regular file elsewhere reads, but is not written through
  };
  const Case cases[] = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file", false},
      {"a folder", [&] { fs::create_directories(file); }, "not a regular file", false},
      {"a link to /dev/null", [&] { fs::create_symlink("/dev/null", file); }, "not a regular file", false},
      {"a file over 16 MiB",
       [&] {
         std::FILE* f = std::fopen(file.c_str(), "wb");
         std::fwrite(big.data(), 1, big.size(), f);
         std::fclose(f);
       },
       "larger than 16 MiB", false},
      {"a link to a file elsewhere", [&] { fs::create_symlink(elsewhere.File("other.ini"), file); },
       "outside its folder", true},
      {"a read-only file",
       [&] {
         std::FILE* f = std::fopen(file.c_str(), "wb");
         std::fputs("[GEN]\nSPEED=9\n", f);
         std::fclose(f);
         ::chmod(file.c_str(), 0444);
       },
       "read-only", true},
  };
  for (const Case& c : cases) {
    // remove_all also clears the folder case, and for a link it removes the link and not its
    // target.
    fs::remove_all(file);
    c.make();
    said.texts.clear();
    // Every case uses the same path, so each starts with nothing counted as already said.
    platform::ForgetUserFileProblems();
    // A pipe with no writer must not hold the program up.
    auto work = std::async(std::launch::async, [&] {
      platform::UserFile settings("settings.ini");
      const std::string speed = settings.Read("GEN", "SPEED");
      settings.Write("GEN", "SPEED", "1");
      const bool saved = settings.Save();
      // A second object on the same file shows that the once-only rule outlasts a single UserFile.
      platform::UserFile again("settings.ini");
      again.Write("GEN", "SPEED", "1");
      const bool savedAgain = again.Save();
      return std::make_tuple(speed, saved, savedAgain, settings.Error());
    });
    ASSERT_EQ(work.wait_for(std::chrono::seconds(60)), std::future_status::ready) << c.what;
    // The hook fills said.texts on the worker thread; the texts are read only once that work has
    // finished.
    const auto [speed, saved, savedAgain, error] = work.get();
    EXPECT_EQ(speed, c.readsBack ? "9" : "") << c.what;
    EXPECT_FALSE(saved) << c.what;
    EXPECT_FALSE(savedAgain) << c.what;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
    // Said, naming the file, and not once more for the second try.
    ASSERT_FALSE(said.texts.empty()) << c.what;
    for (const std::string& t : said.texts) EXPECT_NE(t.find(file), std::string::npos) << t;
    EXPECT_NE(said.texts.back().find(c.cause), std::string::npos) << said.texts.back();
    // Sorting puts equal texts side by side, and std::unique returns the end only if there were
    // none. It works on a copy because the order of said.texts still matters below.
    std::vector<std::string> unique = said.texts;
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << c.what;
    EXPECT_EQ(platform::LastUserFileProblem(), said.texts.back());
    ::chmod(file.c_str(), 0644);
  }
  // The link case tried to write SPEED=1, so the target still holding 9 shows that nothing went
  // through the link.
  EXPECT_EQ(ReadWholeFile(elsewhere.File("other.ini")), "[GEN]\r\nSPEED=9\r\n");
  fs::remove_all(file);
}

TEST(UserFilePath, FollowsXdgConfigHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    const char* expected;
  };
  // A trailing slash is not doubled, a relative XDG_CONFIG_HOME is passed over for HOME/.config,
  // and with neither variable set the path is empty.
  const Case cases[] = {
      {"/cfg", "/home/p", "/cfg/varnok/display.ini"},
      {"/cfg/", "/home/p", "/cfg/varnok/display.ini"},
      {"relative", "/home/p", "/home/p/.config/varnok/display.ini"},
      {std::nullopt, "/home/p", "/home/p/.config/varnok/display.ini"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EnvironmentValue xdg("XDG_CONFIG_HOME", c.xdg);
    EnvironmentValue home("HOME", c.home);
    EXPECT_EQ(platform::UserFilePath("display.ini"), c.expected);
  }
}

}  // namespace
