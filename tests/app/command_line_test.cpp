// The program's answers before any window: --help, --version, and a start
// with no display to open windows on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

struct Outcome {
  int exitCode = -1;  // -1: ended by a signal
  std::string out, err;
};

// Runs the built program with args, its environment changed by env (an empty
// value removes the variable); XDG_CONFIG_HOME points into a fresh folder.
Outcome RunTool(const std::string& name, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& env) {
  TempFolder scratch;
  const std::string outFile = scratch.File("out"), errFile = scratch.File("err");
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", scratch.Path().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto& [k, v] : env) {
      if (v.empty()) unsetenv(k.c_str());
      else setenv(k.c_str(), v.c_str(), 1);
    }
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(err, 2);
    dup2(in, 0);
    const std::string program = std::string(VARNOK_PROGRAM_DIR) + "/" + name;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // A program that waits for a window it cannot open must not hold up the suite.
  int status = 0;
  for (int i = 0; i < 600 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(50 * 1000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  Outcome r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = scratch.Read("out");
  r.err = scratch.Read("err");
  return r;
}

Outcome Varnok(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
  return RunTool("varnok", args, env);
}

// Every program of the game explains itself: --help (or -h) prints its usage
// on standard output and ends with 0; an option it does not know prints the
// usage on standard error and ends with 2. With or without a display.
TEST(CommandLine, EveryToolAnswersHelpAndRefusesUnknownOptions) {
  const std::map<std::string, std::string> noDisplay{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
  const struct {
    const char* tool;
    const char* usage;  // how the usage begins
  } tools[] = {
      {"varnok", "Usage: varnok [LEVELFILE]\n"},
      {"varnok-ini", "usage: varnok-ini get FILE SECTION KEY\n"},
      {"varnok-replay", "usage: varnok-replay [--folder DIR]"},
      {"varnok-editor", "usage: varnok-editor [LEVELFILE]\n"},
      {"varnok-campaign", "usage: varnok-campaign OUTDIR\n"},
  };
  for (const auto& t : tools) {
    SCOPED_TRACE(t.tool);
    for (const char* help : {"--help", "-h"}) {
      const Outcome o = RunTool(t.tool, {help}, noDisplay);
      EXPECT_EQ(o.exitCode, 0) << help;
      EXPECT_EQ(o.out.rfind(t.usage, 0), 0u) << help << ": " << o.out;
      EXPECT_EQ(o.err, "") << help;
    }
    // Unknown, whatever else the line holds: nothing is done, nothing is written.
    for (const std::vector<std::string>& line :
         std::vector<std::vector<std::string>>{{"--no-such-option"}, {"-q"}, {"--no-such-option", "level1.ini"}}) {
      const Outcome o = RunTool(t.tool, line, noDisplay);
      EXPECT_EQ(o.exitCode, 2) << line[0];
      EXPECT_EQ(o.out, "") << line[0];
      EXPECT_EQ(o.err.rfind(std::string(t.tool) + ": unknown option " + line[0] + "\n", 0), 0u) << o.err;
      EXPECT_NE(o.err.find(t.usage), std::string::npos) << o.err;
    }
  }
}

// The options a tool knows, and values that begin with a minus, are not refused.
TEST(CommandLine, KnownOptionsAndNegativeValuesAreNotRefused) {
  TempFolder folder;
  folder.Write("l.ini", "[GEN]\nNAME=x\n");
  const std::map<std::string, std::string> none;
  const Outcome set = RunTool("varnok-ini", {"set", folder.File("l.ini"), "SPRITE1", "SPEEDX", "-5"}, none);
  EXPECT_EQ(set.exitCode, 0) << set.err;
  const Outcome get = RunTool("varnok-ini", {"get", folder.File("l.ini"), "SPRITE1", "SPEEDX"}, none);
  EXPECT_EQ(get.out, "-5\n");
  const Outcome check = RunTool("varnok-replay", {"--check", "--folder", folder.Path(), folder.File("l.ini")}, none);
  EXPECT_NE(check.exitCode, 2) << check.err;
  EXPECT_EQ(check.err.find("unknown option"), std::string::npos) << check.err;
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithoutADisplay) {
  const std::map<std::string, std::string> noDisplay{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
  const Outcome help = Varnok({"--help"}, noDisplay);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: varnok [LEVELFILE]\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--version"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Outcome version = Varnok({"--version"}, noDisplay);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("varnok ") + VARNOK_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

TEST(CommandLine, NoDisplayIsSaidInOneLineAndEndsWithStatusOne) {
  const char* kLine = "no display: run it from a desktop session, or set DISPLAY\n";
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
  } cases[] = {
      {"nothing named", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}},
      {"X11 asked for, no DISPLAY", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}}},
      {"Wayland asked for, none named", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "wayland"}}},
      // A display that is named but has no server behind it: Qt's own failure, caught.
      {"no server at DISPLAY", {{"DISPLAY", ":98765"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome r = Varnok({}, c.env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, kLine);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
