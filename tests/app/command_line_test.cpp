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
Outcome Varnok(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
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
    const std::string program = std::string(VARNOK_PROGRAM_DIR) + "/varnok";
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
