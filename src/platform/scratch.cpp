#include "platform/scratch.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// The live scratch files, kept where a signal handler can reach them without
// allocating: a file and its folder per slot, the slot marked in use last.
constexpr int kSlots = 16;
struct LiveScratch {
  char file[PATH_MAX];
  char folder[PATH_MAX];
  std::atomic<bool> used{false};
};
LiveScratch gLive[kSlots];
std::mutex gLiveLock;

void RemoveAllLive() {
  for (LiveScratch& s : gLive) {
    if (!s.used.exchange(false)) continue;
    ::unlink(s.file);
    ::rmdir(s.folder);
  }
}

// The signals that end the program when nobody handles them and that a
// handler may catch.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGABRT};
struct sigaction gBefore[sizeof kEndingSignals / sizeof kEndingSignals[0]];

void OnEndingSignal(int sig) {
  const int saved = errno;
  RemoveAllLive();
  // Then the signal does what it did before: end the program.
  for (size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
    if (kEndingSignals[i] == sig) ::sigaction(sig, &gBefore[i], nullptr);
  errno = saved;
  ::raise(sig);
}

// Only signals that would end the program untouched get the handler: one that
// is ignored or handled by someone else leaves the program running, and its
// scratch files with it.
void WatchEndingSignalsOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::atexit(RemoveAllLive);
    for (size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
      struct sigaction now;
      if (::sigaction(kEndingSignals[i], nullptr, &now) != 0) continue;
      if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL) continue;
      gBefore[i] = now;
      struct sigaction ours {};
      ours.sa_handler = OnEndingSignal;
      sigemptyset(&ours.sa_mask);
      ours.sa_flags = SA_RESETHAND;
      ::sigaction(kEndingSignals[i], &ours, nullptr);
    }
  });
}

int Keep(const std::string& file, const std::string& folder) {
  if (file.size() >= PATH_MAX || folder.size() >= PATH_MAX) return -1;
  const std::lock_guard lock(gLiveLock);
  for (int i = 0; i < kSlots; ++i) {
    LiveScratch& s = gLive[i];
    if (s.used.load()) continue;
    std::memcpy(s.file, file.c_str(), file.size() + 1);
    std::memcpy(s.folder, folder.c_str(), folder.size() + 1);
    s.used.store(true);
    return i;
  }
  return -1;
}

bool OwnPrivateFolder(const std::string& dir) {
  struct stat st;
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string Cause(int error) {
  if (error == ENOENT || error == ENOTDIR) return "it does not exist";
  if (error == EACCES || error == EPERM || error == EROFS) return "it may not be written";
  if (error == ENOSPC || error == EDQUOT) return "the disk is full";
  return std::strerror(error);
}

bool WriteAll(int fd, const std::string& contents) {
  size_t put = 0;
  while (put < contents.size()) {
    const ssize_t w = ::write(fd, contents.data() + put, contents.size() - put);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    put += static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

std::string ScratchBase() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && OwnPrivateFolder(runtime)) return runtime;
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && tmp[0] != '\0') return tmp;
  return "/tmp";
}

ScratchFile::ScratchFile(const std::string& name, const std::string& contents) {
  WatchEndingSignalsOnce();
  std::string base = ScratchBase();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string tmpl = base + "/varnok-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  // mkdtemp makes a new folder of mode 0700 under a name nobody could foresee.
  if (!::mkdtemp(buf.data())) {
    error_ = "the temporary folder \"" + base + "\" cannot be used: " + Cause(errno);
    return;
  }
  const std::string folder = buf.data();
  const std::string file = folder + "/" + name;
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  int fd = dfd < 0 ? -1 : ::openat(dfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  int error = fd < 0 ? errno : 0;
  bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && WriteAll(fd, contents);
  if (fd >= 0 && !ok) error = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (dfd >= 0) ::close(dfd);
  if (!ok) {
    ::unlink(file.c_str());
    ::rmdir(folder.c_str());
    error_ = "the scratch file \"" + file + "\" could not be written: " + Cause(error);
    return;
  }
  folder_ = folder;
  path_ = file;
  slot_ = Keep(file, folder);
}

ScratchFile::~ScratchFile() {
  if (path_.empty()) return;
  if (slot_ >= 0) gLive[slot_].used.store(false);
  ::unlink(path_.c_str());
  ::rmdir(folder_.c_str());
}

}  // namespace platform
