/*
 * Shows whether code under test hangs or touches files it should leave alone. A watchdog thread
 * ends the whole process when its owner outlives a limit, and two folder snapshots taken around an
 * operation are compared into a text that is empty when they match. Programs run as child
 * processes with their output collected, and are killed at a deadline. Failures of the helpers
 * themselves are mostly thrown as std::runtime_error.
 */
#include "hardening/hardening_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace hardening {

// The thread starts in the constructor body, when the mutex, the condition variable and done_ that
// it uses are already built.
Watchdog::Watchdog(std::string what, std::chrono::seconds limit) : what_(std::move(what)) {
  thread_ = std::thread([this, limit] {
    std::unique_lock<std::mutex> lock(m_);
    // The predicate covers spurious wake-ups and a destructor that set done_ before this wait
    // began; false means the limit passed with done_ still unset.
    if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
      std::fprintf(stderr, "\nhung: %s did not finish within %lld s\n", what_.c_str(),
                   static_cast<long long>(limit.count()));
      std::fflush(stderr);
      // _Exit runs no destructors or exit handlers, which could themselves block on whatever the
      // hung thread holds.
      std::_Exit(3);
    }
  });
}

// The lock is released before the join, because the thread must take m_ again to leave its wait;
// joining with it held would deadlock.
Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(m_);
    done_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

namespace {

unsigned long long DigestOf(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer should the path turn out to be a FIFO.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  unsigned long long h = 1469598103934665603ULL;  // FNV-1a
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(buf[i]);
      h *= 1099511628211ULL;
    }
  }
  ::close(fd);
  return h;
}

}  // namespace

FolderSnapshot Snapshot(const std::string& folder) {
  FolderSnapshot snap;
  DIR* d = ::opendir(folder.c_str());
  if (!d) throw std::runtime_error("cannot list " + folder);
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    // lstat records a link as itself, not its target; an entry that vanished since it was listed
    // is skipped.
    if (::lstat(path.c_str(), &st) != 0) continue;
    FolderEntry fe;
    fe.mode = st.st_mode;
    fe.size = st.st_size;
    fe.inode = st.st_ino;
    fe.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode)) fe.digest = DigestOf(path);
    snap[name] = fe;
  }
  ::closedir(d);
  return snap;
}

// An entry renamed from a to b gives two lines, "removed: a" and "added: b".
std::string Describe(const FolderSnapshot& before, const FolderSnapshot& after) {
  std::string out;
  for (const auto& [name, e] : before) {
    auto it = after.find(name);
    if (it == after.end()) out += "removed: " + name + "\n";
    else if (!(it->second == e)) out += "changed: " + name + "\n";
  }
  for (const auto& [name, e] : after)
    if (!before.count(name)) out += "added: " + name + "\n";
  return out;
}

std::string ToolsFolder() { return VARNOK_TOOLS_DIR; }

ToolResult RunTool(const std::string& program, const std::vector<std::string>& args, std::chrono::seconds limit,
                   const std::string& folder) {
  const std::string exe = ToolsFolder() + "/" + program;
  int out[2];
  // Close-on-exec drops the original pipe ends in the tool, while the copies made by dup2 stay
  // open.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Standard error goes to a file of its own, read once the tool has ended.
  FILE* errFile = std::tmpfile();
  if (!errFile) throw std::runtime_error("no file for standard error");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(out[1], 1);
    ::dup2(::fileno(errFile), 2);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) std::_Exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    std::_Exit(127);
  }
  ::close(out[1]);
  ToolResult r;
  // One fixed deadline for the whole run, so a tool that keeps printing can't extend its time.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.timedOut = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      r.timedOut = true;
      break;
    }
    char buf[4096];
    ssize_t got = ::read(out[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the tool closed its output: it is ending
    r.out.append(buf, static_cast<size_t>(got));
  }
  ::close(out[0]);
  // Killing comes before waitpid, which would otherwise wait on a tool that is still running.
  if (r.timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The child shares this file's offset, so it stands after the tool's last output until rewound.
  std::rewind(errFile);
  char buf[4096];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, errFile)) > 0) r.err.append(buf, got);
  std::fclose(errFile);
  return r;
}

void MakeSparseFile(const std::string& path, const std::string& head, long long size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  // ftruncate extends the file past head; a size below head.size() would cut head short.
  if (::write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()) || ::ftruncate(fd, size) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot fill " + path);
  }
  ::close(fd);
}

}  // namespace hardening
