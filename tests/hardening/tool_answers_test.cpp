// The tools never report a failure as a success: a level or a file that
// cannot be read ends with 2 and a message that names it and the cause, in
// every mode; a key that is not there is not an empty value; and where a link
// may lead does not hang on the folder the tool was started from.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "hardening/hardening_support.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using hardening::Describe;
using hardening::RunTool;
using hardening::Snapshot;

struct Unreadable {
  const char* what;
  std::string path;
  const char* cause;
};

// Files that cannot be read as a level, each with the cause the tools give.
std::vector<Unreadable> UnreadableFiles(const TempFolder& tmp) {
  EXPECT_EQ(::mkfifo(tmp.File("fifo.ini").c_str(), 0644), 0);
  fs::create_directory(tmp.File("folder.ini"));
  hardening::MakeSparseFile(tmp.File("big.ini"), "[GEN]\r\nNAME=Big\r\n[SPRITE1]\r\nTYPE=6\r\n",
                            platform::kMaxProfileFileBytes + 1024 * 1024);
  std::vector<Unreadable> files = {
      {"a file of 17 MiB", tmp.File("big.ini"), "larger than 16 MiB"},
      {"a folder", tmp.File("folder.ini"), "not a regular file"},
      {"a FIFO", tmp.File("fifo.ini"), "not a regular file"},
      {"/dev/zero", "/dev/zero", "not a regular file"},
      {"a missing file", tmp.File("missing.ini"), "does not exist"},
  };
  // Whoever may read anything reads a file of mode 000 too.
  if (::geteuid() != 0) {
    tmp.Write("locked.ini", "[GEN]\r\nNAME=Locked\r\n[SPRITE1]\r\nTYPE=6\r\n");
    ::chmod(tmp.File("locked.ini").c_str(), 0);
    files.push_back({"a file of mode 000", tmp.File("locked.ini"), "could not be read"});
  }
  return files;
}

TEST(ToolAnswers, ReplayRefusesALevelItCannotReadInEveryMode) {
  TempFolder tmp;
  const auto files = UnreadableFiles(tmp);
  const std::vector<std::vector<std::string>> modes = {
      {"--frames", "5"}, {"--dump", "all", "--frames", "2"}, {"--autoplay"}, {"--autoplay", "--player", "casual"}, {"--check"}};
  for (const Unreadable& f : files) {
    for (const auto& mode : modes) {
      std::vector<std::string> args = mode;
      args.push_back(f.path);
      const std::string trace = std::string(f.what) + " with " + mode[0];
      const auto r = RunTool("varnok-replay", args);
      EXPECT_FALSE(r.timedOut) << trace;
      EXPECT_EQ(r.exitCode, 2) << trace;
      EXPECT_EQ(r.out, "") << trace;  // no state, no "won"
      EXPECT_NE(r.err.find(f.path), std::string::npos) << trace << ": " << r.err;
      EXPECT_NE(r.err.find(f.cause), std::string::npos) << trace << ": " << r.err;
    }
  }
}

TEST(ToolAnswers, IniGetTellsAMissingKeyFromAnEmptyOneAndAFileItCannotRead) {
  TempFolder tmp;
  tmp.Write("level.ini", "[GEN]\r\nNAME=Farm\r\nCHEAT=\r\n");
  struct Case {
    const char* what;
    std::string file, section, key;
    int exitCode;
    const char* out;
    const char* err;  // a part of the message; empty: none
  };
  std::vector<Case> cases = {
      {"a value", tmp.File("level.ini"), "GEN", "NAME", 0, "Farm\n", ""},
      {"a key in another case", tmp.File("level.ini"), "gen", "name", 0, "Farm\n", ""},
      {"an empty value", tmp.File("level.ini"), "GEN", "CHEAT", 0, "\n", ""},
      {"a missing key", tmp.File("level.ini"), "GEN", "MIDI", 1, "", "no key MIDI in section GEN"},
      {"a missing section", tmp.File("level.ini"), "SPRITE1", "TYPE", 1, "", "no key TYPE in section SPRITE1"},
  };
  for (const Unreadable& f : UnreadableFiles(tmp)) cases.push_back({f.what, f.path, "GEN", "NAME", 2, "", f.cause});
  for (const Case& c : cases) {
    const auto r = RunTool("varnok-ini", {"get", c.file, c.section, c.key});
    EXPECT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    if (*c.err) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << ": " << r.err;
      EXPECT_NE(r.err.find(c.file), std::string::npos) << c.what << ": " << r.err;
    } else {
      EXPECT_EQ(r.err, "") << c.what;
    }
  }
}

TEST(ToolAnswers, IniSetFollowsALinkOnlyWithinTheNamedFilesFolderWhereverItIsStarted) {
  TempFolder levels, outside;
  outside.Write("real.ini", "[GEN]\r\nNAME=Outside\r\n");
  levels.Write("inside.ini", "[GEN]\r\nNAME=Inside\r\n");
  fs::create_symlink(outside.File("real.ini"), levels.File("out.ini"));
  fs::create_symlink(levels.File("inside.ini"), levels.File("in.ini"));
  const auto outsideBefore = Snapshot(outside.Path());
  // Started from the folder the link leads into, from the link's own folder, from elsewhere.
  for (const std::string& from : {outside.Path(), levels.Path(), std::string("/")}) {
    const auto out = RunTool("varnok-ini", {"set", levels.File("out.ini"), "GEN", "NAME", "Changed"},
                             std::chrono::seconds(60), from);
    EXPECT_EQ(out.exitCode, 1) << from;
    EXPECT_NE(out.err.find("outside its folder"), std::string::npos) << out.err;
    EXPECT_EQ(Describe(outsideBefore, Snapshot(outside.Path())), "") << from;
    const auto in = RunTool("varnok-ini", {"set", levels.File("in.ini"), "GEN", "NAME", from}, std::chrono::seconds(60),
                            from);
    EXPECT_EQ(in.exitCode, 0) << from << ": " << in.err;
    EXPECT_EQ(levels.Read("inside.ini"), "[GEN]\r\nNAME=" + from + "\r\n");
    EXPECT_TRUE(fs::is_symlink(levels.File("in.ini")));
  }
  // A bare name is a file of the folder the tool runs in.
  const auto bare = RunTool("varnok-ini", {"set", "out.ini", "GEN", "NAME", "Changed"}, std::chrono::seconds(60),
                            levels.Path());
  EXPECT_EQ(bare.exitCode, 1);
  EXPECT_EQ(Describe(outsideBefore, Snapshot(outside.Path())), "");
}

}  // namespace
