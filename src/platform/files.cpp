#include "platform/files.h"

#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace platform {

struct FolderListings::Kept {
  std::string dir;
  dev_t dev;
  ino_t ino;
  struct timespec mtime, ctime;
  std::vector<std::string> names;
};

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

// The listings a FolderListings keeps on this thread, or none.
thread_local std::vector<FolderListings::Kept>* t_listings = nullptr;

bool SameTime(const struct timespec& a, const struct timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The names in dir as readdir gives them, nullopt when it cannot be listed.
// The folder is opened and read as readdir reads it, without the look at
// it that opendir takes first.
// opened, when not -1, is the folder already open for it (left open).
std::optional<std::vector<std::string>> ListNow(const std::string& dir, int opened = -1) {
  const int fd = opened >= 0 ? opened : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<std::string> names;
  alignas(dirent64) char buf[32768];
  for (;;) {
    const ssize_t n = ::getdents64(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end, or a read that failed: what was read stands, as with readdir
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const dirent64*>(buf + at);
      names.emplace_back(e->d_name);
      at += e->d_reclen;
    }
  }
  if (opened < 0) ::close(fd);
  return names;
}

// ListNow, or while a FolderListings lives on this thread the listing it
// keeps of dir when the folder has not changed since: a change of its
// entries changes its times. A folder changed just before it was listed may
// change again within the same tick of the file system's clock, so such a
// listing is not kept.
// lock, when it holds dir, lends its opening of the folder.
std::optional<std::vector<std::string>> List(const std::string& dir, const FolderLock* lock = nullptr) {
  const int opened = lock ? lock->ToList(dir) : -1;
  if (!t_listings) return ListNow(dir, opened);
  struct stat st;
  if ((opened >= 0 ? ::fstat(opened, &st) : ::stat(dir.c_str(), &st)) != 0 || !S_ISDIR(st.st_mode))
    return ListNow(dir, opened);
  for (const FolderListings::Kept& k : *t_listings)
    if (k.dir == dir && k.dev == st.st_dev && k.ino == st.st_ino && SameTime(k.mtime, st.st_mtim) &&
        SameTime(k.ctime, st.st_ctim))
      return k.names;
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  auto names = ListNow(dir, opened);
  constexpr long long kTickNs = 50'000'000;  // well past a coarse clock's tick
  auto ns = [](const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; };
  if (names && ns(st.st_mtim) < ns(now) - kTickNs && ns(st.st_ctim) < ns(now) - kTickNs) {
    std::erase_if(*t_listings, [&](const FolderListings::Kept& k) { return k.dir == dir; });
    t_listings->push_back({dir, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, *names});
  }
  return names;
}

// The entry of dir whose name matches name without regard to ASCII case.
std::optional<std::string> FindNoCase(const std::string& dir, const std::string& name) {
  if (t_listings) {
    const auto names = List(dir.empty() ? "/" : dir);
    if (!names) return std::nullopt;
    for (const std::string& n : *names)
      if (EqualsNoCase(name, n.c_str())) return n;
    return std::nullopt;
  }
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

std::string ProgramPath(const std::string& name) {
  // Only the name, which comes from a level file or from the player, is
  // taken apart at "\\"; the program folder's own path is used as it is.
  std::string n = name;
  for (char& c : n) if (c == '\\') c = '/';
  return ProgramFolder() + "/" + n;
}

namespace {

// True when the real place of path (through every link) lies outside the
// real program folder. For a path that does not exist yet, its deepest part
// that does is what counts.
bool LeadsOutside(std::string path, const std::string& folder) {
  char root[PATH_MAX];
  if (!::realpath(folder.c_str(), root)) return false;
  const std::string r = root;
  for (;;) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real)) {
      const std::string p = real;
      const bool inside = p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 &&
                                     (r == "/" || p[r.size()] == '/'));
      return !inside;
    }
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    path.resize(slash);
  }
}

}  // namespace

bool IsConfinedName(const std::string& name) { return IsConfinedNameIn(ProgramFolder(), name); }

namespace {

// The confinement of a name that its text alone decides: relative, no drive
// letter, never climbing out with "..".
bool ConfinedByItsText(const std::string& name) {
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

// A name of one entry of a folder itself, which stays inside the folder
// unless the entry is a link.
bool IsEntryName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || (name.size() >= 2 && name[1] == ':')) return false;
  return name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

bool IsConfinedNameIn(const std::string& folder, const std::string& name) {
  if (name.empty()) return true;
  // Nor may a link inside the folder lead out of it.
  return ConfinedByItsText(name) && !LeadsOutside(ResolvePath(FolderPath(folder, name)), folder);
}

std::string FolderPath(const std::string& folder, const std::string& name) {
  std::string n = name;
  for (char& c : n) if (c == '\\') c = '/';
  return folder + "/" + n;
}

std::string XdgBaseFolder(const char* variable, const char* underHome) {
  const char* xdg = std::getenv(variable);
  std::string base;
  // The XDG rule: a relative value is to be ignored.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    base = std::string(home) + "/" + underHome;
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

std::string UserLevelsFolder() {
  const std::string base = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
  return (base.empty() ? std::string("/.local/share") : base) + "/varnok/levels";
}

std::vector<std::string> LevelFolders() { return {ProgramFolder(), UserLevelsFolder()}; }

std::optional<std::string> FindLevelFile(const std::string& name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string exact = FolderPath(folder, name);
    struct stat st;
    // The usual case in one look: an entry of the folder by that very name
    // that is no link lies inside it, and is the file or is not.
    if (IsEntryName(name) && ::lstat(exact.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
      if (S_ISREG(st.st_mode)) return exact;
      continue;
    }
    if (!ConfinedByItsText(name)) continue;
    // The name looked up once (without case when it is missing), the place
    // it leads to checked, and the file it is looked at.
    const std::string path = ResolvePath(exact);
    if (!name.empty() && LeadsOutside(path, folder)) continue;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return std::nullopt;
}

std::vector<std::string> NamedFileFolders(const std::string& levelFolder, NamedFile what) {
  std::vector<std::string> folders;
  auto add = [&](const std::string& f) {
    if (!f.empty() && std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
  };
  add(levelFolder);
  add(ProgramFolder());
  if (what == NamedFile::Next) add(UserLevelsFolder());
  return folders;
}

std::string LevelFileFolder(const std::string& levelPath) {
  const size_t slash = levelPath.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : levelPath.substr(0, slash);
}

std::vector<std::string> NamedFileChoices(const std::string& levelFolder, NamedFile what) {
  const std::vector<std::string> folders = NamedFileFolders(levelFolder, what);
  std::vector<std::string> names;
  for (const std::string& folder : folders) {
    // Two names of one folder that differ in case are two files the game tells apart.
    const size_t before = names.size();
    auto earlier = [&](const std::string& name) {
      for (size_t i = 0; i < before; ++i)
        if (EqualsNoCase(names[i], name.c_str())) return true;
      return false;
    };
    for (const std::string& name : FolderFiles(folder, what == NamedFile::Next ? ".ini" : ".mid"))
      if (!earlier(name) && FindLevelFile(name, folders)) names.push_back(name);
  }
  return names;
}

std::string ResolvePath(const std::string& path) {
  const std::string& p = path;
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
  return ReadSmallFile(path, maxBytes, nullptr);
}

namespace {

std::optional<std::string> ReadOpened(int fd, long long maxBytes, FileRead& result);

}  // namespace

std::optional<std::string> ReadSmallFile(const std::string& path, long long maxBytes, FileRead* how) {
  FileRead dummy;
  FileRead& result = how ? *how : dummy;
  // The exact name first, and only when it is missing the lookup without case
  // (reads come by the hundred while a level loads).
  // O_NONBLOCK keeps a FIFO or device from blocking the open; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
    fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  return ReadOpened(fd, maxBytes, result);
}

std::optional<std::string> ReadSmallFileAsNamed(const std::string& path, long long maxBytes, FileRead* how) {
  FileRead dummy;
  return ReadOpened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), maxBytes, how ? *how : dummy);
}

namespace {

std::optional<std::string> ReadOpened(int fd, long long maxBytes, FileRead& result) {
  if (fd < 0) {
    result = (errno == ENOENT || errno == ENOTDIR) ? FileRead::Missing : FileRead::Failed;
    return std::nullopt;
  }
  struct stat st;
  const bool statted = ::fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
    result = !statted ? FileRead::Failed : !S_ISREG(st.st_mode) ? FileRead::NotRegular : FileRead::TooBig;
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
      result = FileRead::Failed;
      return std::nullopt;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  data.resize(got);
  result = FileRead::Ok;
  return data;
}

}  // namespace

std::string WhyProfileUnreadable(const std::string& path) {
  FileRead how = FileRead::Ok;
  ReadSmallFile(path, kMaxProfileFileBytes, &how);
  return DescribeFileRead(how);
}

std::string DescribeFileRead(FileRead how) {
  switch (how) {
    case FileRead::Ok: return {};
    case FileRead::Missing: return "it does not exist";
    case FileRead::NotRegular: return "it is not a regular file";
    case FileRead::TooBig: return "it is larger than 16 MiB";
    case FileRead::Failed: return "it could not be read";
  }
  return {};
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

// Gives a new file the owner, group and mode of the file it replaces: the
// owner and group where the system allows it, the mode exactly, whatever the
// umask.
void TakeOverOwnerAndMode(int fd, const struct stat& old) {
  // A new file mostly has them already (the user's file, the usual mode):
  // one look at it spares changing what is so.
  struct stat now;
  const bool known = ::fstat(fd, &now) == 0;
  // Failing both, the file is the saving user's, as any file it makes.
  if ((!known || now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
  }
  if (!known || (now.st_mode & 07777) != (old.st_mode & 07777)) ::fchmod(fd, old.st_mode & 07777);
}

struct Folder {
  std::string dir, base;
};

Folder SplitPath(const std::string& p) {
  auto slash = p.rfind('/');
  if (slash == std::string::npos) return {".", p};
  return {slash == 0 ? "/" : p.substr(0, slash), p.substr(slash + 1)};
}

// The mark of the temporary files of one target: the same short text for
// every save of it, whatever the length of its name.
std::string TemporaryStem(const std::string& base) {
  uint64_t h = 1469598103934665603ULL;
  for (char c : base) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  char buf[40];
  std::snprintf(buf, sizeof buf, ".varnok-save-%016llx-", static_cast<unsigned long long>(h));
  return buf;
}

bool IsTemporaryOf(const std::string& name, const std::string& stem) {
  return name.size() > stem.size() + 4 && name.compare(0, stem.size(), stem) == 0 && name.ends_with(".tmp");
}

enum class Unnamed { Written, Unsupported, Failed };

// Writes contents into a new file that gets the name tmp only once it is
// complete, so a writer killed half way leaves nothing behind in the folder.
// Unsupported when the system cannot make unnamed files here (or has no
// /proc to name them by); nothing is left then.
Unnamed WriteUnnamedThenLink(const std::string& dir, const std::string& tmp, const std::string& contents,
                             const struct stat* old, int& error) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno;
    return (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) ? Unnamed::Unsupported : Unnamed::Failed;
  }
  if (old) TakeOverOwnerAndMode(fd, *old);
  if (!WriteAllAndSync(fd, contents)) {
    error = errno;
    ::close(fd);
    return Unnamed::Failed;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const bool linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0;
  if (!linked) error = errno;
  ::close(fd);
  if (linked) return Unnamed::Written;
  return error == ENOENT ? Unnamed::Unsupported : Unnamed::Failed;
}

std::string Reason(int error) {
  if (error == ENOSPC || error == EDQUOT) return "the disk is full";
  if (error == EFBIG) return "the file would be larger than may be written here";
  if (error == EACCES || error == EPERM || error == EROFS) return "it may not be written here";
  if (error == ENOENT || error == ENOTDIR) return "its folder does not exist";
  if (error == ENAMETOOLONG) return "the name is too long";
  return std::strerror(error);
}

}  // namespace

namespace {

// The file a save of a path already looked up writes (see SavePlan).
std::optional<std::string> SaveTargetOf(const std::string& p) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
  // A save writes the file a link leads to and keeps the link, when that file
  // lies in the program folder or in the link's own folder; never elsewhere.
  char buf[PATH_MAX];
  if (!::realpath(p.c_str(), buf)) return std::nullopt;
  const std::string target = buf;
  auto within = [&target](const std::string& folder) {
    char f[PATH_MAX];
    if (!::realpath(folder.c_str(), f)) return false;
    const std::string root = f;
    return target.size() > root.size() && target.compare(0, root.size(), root) == 0 &&
           (root == "/" || target[root.size()] == '/');
  };
  if (within(ProgramFolder()) || within(SplitPath(p).dir)) return target;
  return std::nullopt;
}

}  // namespace

std::optional<SavePlan> PlanSave(const std::string& path, const FolderLock* lock) {
  // What killed saves left can only be found by listing the target's folder.
  // A name that is missing is matched without case from the same listing.
  std::optional<std::vector<std::string>> names;
  std::string listed;
  std::string p = path;
  // One look at the name itself tells a file from a link or from nothing.
  struct stat st;
  const bool named = !p.empty() && ::lstat(p.c_str(), &st) == 0;
  const bool link = named && S_ISLNK(st.st_mode);
  if (!p.empty() && (!named || (link && !Exists(p)))) {
    const Folder f = SplitPath(p);
    listed = f.dir;
    names = List(listed, lock);
    if (!names) {
      // A folder not there by that name may be there in another case.
      std::string resolved = ResolvePath(f.dir);
      if (resolved != listed) names = List(listed = std::move(resolved));
    }
    if (names && f.base != "." && f.base != "..")
      for (const std::string& n : *names)
        if (EqualsNoCase(f.base, n.c_str())) {
          p = (listed == "/" ? "/" : listed + "/") + n;
          break;
        }
  }
  // A file, or nothing, by the name looked at is itself what the save writes.
  auto target = p == path && !link ? std::optional<std::string>(p) : SaveTargetOf(p);
  if (!target) return std::nullopt;
  SavePlan plan{*target, {}};
  const Folder t = SplitPath(plan.target);
  if (!names || listed != t.dir) names = List(t.dir, lock);
  if (names) {
    const std::string stem = TemporaryStem(t.base);
    for (const std::string& n : *names)
      if (IsTemporaryOf(n, stem)) plan.leftovers.push_back(t.dir + "/" + n);
  }
  return plan;
}

std::string SaveTemporaryPrefix(const std::string& path) {
  const Folder f = SplitPath(path);
  return f.dir + "/" + TemporaryStem(f.base);
}

FolderListings::FolderListings() {
  if (!t_listings) t_listings = &kept_;
}

FolderListings::~FolderListings() {
  if (t_listings == &kept_) t_listings = nullptr;
}

FolderLock::FolderLock(const std::string& path) : dir_(SplitPath(path).dir) {
  fd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;  // a folder we cannot read: saves go on unlocked
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

bool FolderLock::Holds(const std::string& path) const { return SplitPath(path).dir == dir_; }

int FolderLock::ToList(const std::string& dir) const {
  if (fd_ < 0 || dir != dir_) return -1;
  // Read once already: from its first entry again.
  if (listed_ && ::lseek(fd_, 0, SEEK_SET) != 0) return -1;
  listed_ = true;
  return fd_;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReplaceFileAtomically(const std::string& path, const std::string& contents, std::string* why) {
  const auto plan = PlanSave(path);
  if (!plan) {
    if (why) *why = "it is a link to a file outside its folder";
    return false;
  }
  return ReplaceAsPlanned(*plan, contents, why);
}

bool ReplaceAsPlanned(const SavePlan& plan, const std::string& contents, std::string* why, const FolderLock* lock) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  const std::string& p = plan.target;
  const Folder f = SplitPath(p);
  if (f.base.empty()) {
    reason = "no file name was given";
    return false;
  }
  struct stat st;
  const bool exists = !plan.missing && ::lstat(p.c_str(), &st) == 0;
  if (exists) {
    if (S_ISLNK(st.st_mode)) {
      reason = "it is a link that leads to no file";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      reason = "it is not a regular file";
      return false;
    }
    // A file marked read-only stays as it is, as a plain write would leave it.
    if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) {
      reason = "the file is read-only";
      return false;
    }
    // A new file in its place would leave the file's other names with the
    // old contents.
    if (st.st_nlink > 1) {
      reason = "the file has other names (hard links) that a save would part from it";
      return false;
    }
  }
  if (static_cast<long long>(contents.size()) > kMaxProfileFileBytes) {
    reason = "it would grow past 16 MiB";
    return false;
  }
  // What an earlier save of the same target, killed between naming its
  // temporary file and renaming it, left behind. Saves of one folder hold its
  // lock, so none of these belongs to a save still running.
  for (const std::string& n : plan.leftovers) ::unlink(n.c_str());
  const std::string stem = TemporaryStem(f.base);
  // One for each thread: saves on two threads (of two folders, unlocked one
  // from the other) draw their names without sharing it.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  char tail[32];
  std::snprintf(tail, sizeof tail, "%08x%08llx.tmp", static_cast<unsigned>(::getpid()),
                static_cast<unsigned long long>(rng() & 0xFFFFFFFFULL));
  const std::string tmp = f.dir + "/" + stem + tail;
  int error = 0;
  bool ok = true;
  const Unnamed unnamed = WriteUnnamedThenLink(f.dir, tmp, contents, exists ? &st : nullptr, error);
  if (unnamed == Unnamed::Failed) {
    reason = Reason(error);
    return false;
  }
  if (unnamed == Unnamed::Unsupported) {
    // No unnamed files here: write the named temporary directly.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      reason = Reason(errno);
      return false;
    }
    if (exists) TakeOverOwnerAndMode(fd, st);
    ok = WriteAllAndSync(fd, contents);
    if (!ok) error = errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      error = errno;
    }
  }
  if (ok && ::rename(tmp.c_str(), p.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    reason = Reason(error);
    return false;
  }
  // The new name itself is made lasting too.
  if (lock && lock->Folder() >= 0) {
    ::fsync(lock->Folder());
  } else if (const int dfd = ::open(f.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::vector<std::string> ProgramFiles(const std::string& ext) { return FolderFiles(ProgramFolder(), ext); }

std::vector<std::string> LevelChoices() {
  std::vector<std::string> choices = ProgramFiles(".ini");
  for (const std::string& name : FolderFiles(UserLevelsFolder(), ".ini")) choices.push_back(name + kOwnLevelMark);
  return choices;
}

std::string LevelFromChoice(const std::string& choice) {
  const std::string mark = kOwnLevelMark;
  if (choice.size() <= mark.size() || choice.compare(choice.size() - mark.size(), mark.size(), mark) != 0)
    return choice;
  const auto path = FindLevelFile(choice.substr(0, choice.size() - mark.size()), {UserLevelsFolder()});
  return path ? *path : choice;
}

std::vector<std::string> FolderFiles(const std::string& folder, const std::string& ext) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // Designers copy levels and tunes from machines where "FARM.INI" and "farm.ini" are one name.
    if (name.size() <= ext.size() || !EqualsNoCase(name.substr(name.size() - ext.size()), ext.c_str())) continue;
    if (EqualsNoCase(name, "settings.ini")) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
