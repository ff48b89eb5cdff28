/*
 * Brings up a private X server and then a window manager as child processes, and takes both down
 * again. Start makes a temporary folder, learns the display number through a pipe, exports it as
 * DISPLAY and only then spawns the manager, which inherits it. Each wait polls against one shared
 * deadline. A failed Start leaves whatever it had already made in the members, and the destructor
 * ends and deletes that.
 */
#include "support/desktop_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // Empty PATH entries are skipped, so the current directory is not searched for them.
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Takes args by value because argv points into these strings, which must stay alive and writable
// through the call. Returns -1 on failure, which End ignores.
pid_t Spawn(std::vector<std::string> args, const posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

void End(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // Up to 200 tries 10 ms apart give the process about two seconds to leave before it is killed;
  // waitpid also reaps it, so no zombie stays.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace

bool DesktopSession::Available() { return OnPath("Xvfb") && OnPath("openbox"); }

DesktopSession::~DesktopSession() {
  // The manager is a client of the server, so it goes first.
  End(manager_);
  End(server_);
  if (!home_.empty()) std::filesystem::remove_all(home_);
}

bool DesktopSession::Start(int width, int height) {
  char tmpl[] = "/tmp/varnok-desktop-XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  home_ = tmpl;

  // The server picks a free display itself and writes its number to the pipe.
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                  &actions);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read reports end of file if the server dies, instead of
  // waiting out the deadline.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server_ > 0 && std::chrono::steady_clock::now() < deadline) {
    // Waiting in slices of 100 ms lets the loop look at the deadline again.
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    const ssize_t n = read(fds[0], &c, 1);
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) return false;
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);

  // The window manager's own settings stay inside the session's folder; it
  // touches a file once it manages the screen.
  const std::string ready = home_ + "/ready";
  const std::string keepConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const bool hadConfig = std::getenv("XDG_CONFIG_HOME") != nullptr;
  setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
  // The child gets its copy of the environment here, so the parent's value can be put back at
  // once.
  manager_ = Spawn({"openbox", "--sm-disable", "--startup", "touch " + ready});
  if (hadConfig) setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (manager_ <= 0) return false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (access(ready.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
