#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace platform {
namespace {

std::string& FolderRef() {
  static std::string folder = ".";
  return folder;
}

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The entry of dir whose name matches name without regard to ASCII case.
std::optional<std::string> FindNoCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (EqualsNoCase(name, e->d_name)) { found = e->d_name; break; }
  }
  ::closedir(d);
  return found;
}

}  // namespace

const std::string& ProgramFolder() { return FolderRef(); }

void SetProgramFolder(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  FolderRef() = f.empty() ? "." : f;
}

void InitProgramFolderFromExecutable(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe;
  if (n > 0) {
    exe.assign(buf, static_cast<size_t>(n));
  } else if (argv0) {
    exe = argv0;
  }
  auto slash = exe.rfind('/');
  SetProgramFolder(slash == std::string::npos ? "." : exe.substr(0, slash));
}

std::string ProgramPath(const std::string& name) { return ProgramFolder() + "/" + name; }

bool IsConfinedName(const std::string& name) {
  if (name.empty()) return true;
  std::string n = name;
  for (char& c : n) if (c == '\\') c = '/';
  if (n[0] == '/') return false;
  if (n.size() >= 2 && n[1] == ':') return false;  // a drive letter
  int depth = 0;
  size_t i = 0;
  while (i <= n.size()) {
    size_t j = n.find('/', i);
    if (j == std::string::npos) j = n.size();
    std::string part = n.substr(i, j - i);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    i = j + 1;
  }
  return true;
}

std::string ResolvePath(const std::string& path) {
  std::string p = path;
  for (char& c : p) if (c == '\\') c = '/';
  if (p.empty() || Exists(p)) return p;
  // Walk the components; keep exact ones, match missing ones without case.
  std::string out;
  size_t i = 0;
  if (p[0] == '/') { out = "/"; i = 1; }
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    i = j + 1;
    if (part.empty()) continue;
    std::string dir = out.empty() ? "." : out;
    std::string candidate = out.empty() ? part : (out == "/" ? "/" + part : out + "/" + part);
    if (!Exists(candidate) && part != "." && part != "..") {
      if (auto m = FindNoCase(dir, part)) candidate = out.empty() ? *m : (out == "/" ? "/" + *m : out + "/" + *m);
    }
    out = candidate;
  }
  return out.empty() ? p : out;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> ReadSmallFile(const std::string& path, long long maxBytes) {
  // The exact name first, and only when it is missing the lookup without case
  // (reads come by the hundred while a level loads).
  std::string p = path;
  for (char& c : p) if (c == '\\') c = '/';
  // O_NONBLOCK keeps a FIFO or device from blocking the open; it is refused below.
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    p = ResolvePath(path);
    fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  data.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < data.size()) {
    ssize_t r = ::read(fd, data.data() + got, data.size() - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  data.resize(got);
  return data;
}

namespace {

bool WriteAllAndSync(int fd, const std::string& contents) {
  size_t put = 0;
  while (put < contents.size()) {
    ssize_t w = ::write(fd, contents.data() + put, contents.size() - put);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    put += static_cast<size_t>(w);
  }
  return ::fsync(fd) == 0;
}

// Writes contents into a new file that gets the name tmp only once it is
// complete, so a writer killed half way leaves nothing behind in the folder.
// False when the system cannot make unnamed files here; nothing is left then.
bool WriteUnnamedThenLink(const std::string& dir, const std::string& tmp, const std::string& contents, mode_t mode,
                          bool& linked) {
  linked = false;
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = WriteAllAndSync(fd, contents);
  if (ok) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  if (::close(fd) != 0) ok = false;
  return ok && linked;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& contents) {
  std::string p = ResolvePath(path);
  auto slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
  std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  if (base.empty()) return false;
  struct stat st;
  mode_t mode = 0644;
  if (::stat(p.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    mode = st.st_mode & 07777;
  }
  static std::mt19937_64 rng{std::random_device{}()};
  std::string tmp = dir + "/." + base + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(rng() % 1000000007ULL);
  bool ok = true;
  bool linked = false;
  if (!WriteUnnamedThenLink(dir, tmp, contents, mode, linked)) {
    if (linked) ::unlink(tmp.c_str());
    // No unnamed files here (or no /proc): write the named temporary directly.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    ok = WriteAllAndSync(fd, contents);
    if (::close(fd) != 0) ok = false;
  }
  if (ok && ::rename(tmp.c_str(), p.c_str()) != 0) ok = false;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace platform
