// The editor's File > Save of the full editor-sized level, as the designer
// makes it on a named level (the checks before the write, then the write),
// against its floor: the same bytes saved just as safely and nothing else
// (a temporary file in the same folder, written and synced, renamed over the
// level's file, the folder synced).
//
// Both save into the same folder of the same file system, in rounds, with a
// third side: the floor with the kind of temporary file the editor makes
// (unnamed until written and synced, then linked and renamed), which this
// file system may make faster than a named one. The sides go in all six
// orders in turn, so that what drifts (the disk's cache, other work on the
// machine) meets all alike and none always follows the same other; before
// each side its file is put back as it was and the folder synced, so none
// pays for what came before it. The figure is the median of the rounds' ratios. Beside it, the
// system calls of one save and of one floor save, counted by tracing a child
// that makes just that save.
//
// Also the time of one File > Save into a new file and over a 1.6 MB file,
// with the times a save replaced the file and listed the folder, and the
// time of the save's writes into the file held in memory and of its text,
// and of the level laid out at once as a save makes it of a file in the
// level's layout (or of none): the editor's own work, without the disk.
//
//   build/bench/save_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor_model.h"
#include "editor/level_files.h"
#include "editor/level_open.h"
#include "editor/level_save.h"
#include "editor_level.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/seams.h"

namespace {

std::string g_dir;  // the program folder: the level, the saves and the floor's saves

// The designer answers Yes to every question a save asks (the full level
// places sprites past those the game plays, which Save asks about).
class YesDialogs : public platform::Dialogs {
 public:
  platform::MsgResult Message(const std::string&, const std::string&, platform::MsgIcon,
                              platform::MsgButtons) override {
    return platform::MsgResult::Yes;
  }
  std::string Input(const std::string&, const std::string&, const std::string&) override { return {}; }
};

std::string InFolder(const std::string& name) { return g_dir + "/" + name; }

bool WriteAll(int fd, const std::string& bytes) {
  for (size_t put = 0; put < bytes.size();) {
    const ssize_t w = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (w <= 0) return false;
    put += static_cast<size_t>(w);
  }
  return true;
}

bool SyncFolder() {
  const int dir = ::open(g_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool ok = dir >= 0 && ::fsync(dir) == 0;
  if (dir >= 0) ::close(dir);
  return ok;
}

// Puts path back as a save finds it, on disk and lasting: not there (empty
// before), or a new file holding before.
bool Restore(const std::string& path, const std::string& before) {
  ::unlink(path.c_str());
  if (!before.empty()) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && WriteAll(fd, before) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) return false;
  }
  return SyncFolder();
}

// The floor: bytes put in place of path as safely as the editor's save puts
// them, and nothing more.
bool FloorSave(const std::string& path, const std::string& bytes) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return SyncFolder();
}

// The floor with the temporary file the editor's save makes: unnamed until
// it is written and synced, then linked under a temporary name and renamed.
// Where the system has no unnamed files it is the floor itself.
bool UnnamedFloorSave(const std::string& path, const std::string& bytes) {
  const int fd = ::open(g_dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return FloorSave(path, bytes);
  const std::string tmp = path + ".tmp", self = "/proc/self/fd/" + std::to_string(fd);
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0 &&
                       ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0;
  ::close(fd);
  if (!written || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return SyncFolder();
}

// --- System calls of one save, counted by tracing a child that makes it ----

struct Calls {
  int total = 0, opens = 0, stats = 0, listings = 0, folderReads = 0, reads = 0, writes = 0, syncs = 0,
      names = 0, locks = 0, closes = 0, other = 0;
  // No commas: the table's reading of the benchmarks' CSV cuts at them.
  std::string Text() const {
    char t[256];
    std::snprintf(t, sizeof t,
                  "%d calls (%d open %d stat %d listing %d folder read %d read %d write %d sync %d rename/link/unlink "
                  "%d lock %d close %d other)",
                  total, opens, stats, listings, folderReads, reads, writes, syncs, names, locks, closes, other);
    return t;
  }
};

bool In(long nr, std::initializer_list<long> set) { return std::find(set.begin(), set.end(), nr) != set.end(); }

void Count(Calls& c, long nr, long fd, std::set<long>& listed) {
  ++c.total;
  if (In(nr, {
#ifdef SYS_open
                 SYS_open, SYS_creat,
#endif
                 SYS_openat, 437 /* openat2 */}))
    ++c.opens;
  else if (In(nr, {
#ifdef SYS_stat
                      SYS_stat, SYS_lstat, SYS_access, SYS_readlink,
#endif
                      SYS_fstat, SYS_newfstatat, SYS_statx, SYS_faccessat, 439 /* faccessat2 */, SYS_readlinkat}))
    ++c.stats;
  else if (nr == SYS_getdents64) {
    ++c.folderReads;
    // The reads of one opened folder are one listing.
    if (listed.insert(fd).second) ++c.listings;
  } else if (In(nr, {SYS_read, SYS_pread64, SYS_readv}))
    ++c.reads;
  else if (In(nr, {SYS_write, SYS_pwrite64, SYS_writev}))
    ++c.writes;
  else if (In(nr, {SYS_fsync, SYS_fdatasync, SYS_sync_file_range, SYS_syncfs, SYS_sync}))
    ++c.syncs;
  else if (In(nr, {
#ifdef SYS_rename
                      SYS_rename, SYS_link, SYS_unlink,
#endif
                      SYS_renameat, SYS_renameat2, SYS_linkat, SYS_unlinkat}))
    ++c.names;
  else if (In(nr, {SYS_flock, SYS_fcntl}))
    ++c.locks;
  else if (nr == SYS_close) {
    ++c.closes;
    listed.erase(fd);
  } else {
    ++c.other;
  }
}

// The calls body makes after setup, in a child traced from here; nullopt
// where the system does not let a process trace its child.
std::optional<Calls> CountCalls(const std::function<bool()>& setup, const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(2);
    ::raise(SIGSTOP);
    if (!setup()) ::_exit(1);
    ::syscall(SYS_getppid);  // the marks around what is counted
    const bool ok = body();
    ::syscall(SYS_getppid);
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
  }
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  Calls c;
  std::set<long> listed;
  int marks = 0, pass = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, pass) != 0) break;
    pass = 0;
    if (::waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass = WSTOPSIG(status);  // a signal of its own: it gets it
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0 || info.op != PTRACE_SYSCALL_INFO_ENTRY)
      continue;
    const long nr = static_cast<long>(info.entry.nr);
    if (nr == SYS_getppid) ++marks;
    else if (marks == 1) Count(c, nr, static_cast<long>(info.entry.args[0]), listed);
  }
  ::kill(child, SIGKILL);
  while (::waitpid(child, &status, 0) == child && !WIFEXITED(status) && !WIFSIGNALED(status)) {
  }
  if (marks != 2 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return c;
}

// --- The editor with the full level open, as the designer saves it ---------

struct Editor {
  EditorModel m;
  YesDialogs yes;
  platform::ServiceScope services{{.dialogs = &yes, .programFolder = g_dir}};
  explicit Editor(const std::string& name) {
    std::ofstream(InFolder("level.ini"), std::ios::binary) << bench::EditorSizedLevel();
    OpenLevelFile(m, "level.ini");
    m.FileName = name;  // saved under this name with File > Save
  }
  bool Save() { return SaveLevelAsked(m); }
};

// The same level with every value changed: what the file held before the
// save, in a save over the level's file.
std::string OtherVersion(std::string t) {
  for (size_t at = 0; (at = t.find('=', at)) != std::string::npos; ++at) t.insert(at + 1, "9");
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// One round per iteration: the editor's save, the floor's and the floor's
// with the editor's kind of temporary file, in all six orders in turn. The
// time is the editor's save; the label the median of the rounds' ratios,
// their quartiles, the sides' median times and the calls of one save and of
// one floor save.
void SaveAgainstFloor(benchmark::State& state, bool overOld) {
  Editor e("saved.ini");
  const std::string target = InFolder("saved.ini"), floor = InFolder("floor.ini");
  const std::string before = overOld ? OtherVersion(bench::EditorSizedLevel()) : std::string();
  // The bytes the editor's save writes here, which the floor writes too.
  if (!Restore(target, before) || !e.Save()) {
    state.SkipWithError("the editor's save failed");
    return;
  }
  const std::string bytes = platform::ReadSmallFile(target, platform::kMaxProfileFileBytes).value_or("");
  using Clock = std::chrono::steady_clock;
  auto timed = [](const std::function<bool()>& save, double& seconds) {
    const auto t0 = Clock::now();
    const bool ok = save();
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return ok;
  };
  const std::string unnamed = InFolder("unnamed.ini");
  // One round: the three sides in one of their six orders, every order in
  // turn, so that each side comes first, second and third, and after each of
  // the others, as often as the rest.
  static constexpr size_t kOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  double t[3] = {0, 0, 0};
  auto round = [&](size_t n) {
    const std::function<bool()> side[3] = {
        [&] { return Restore(target, before) && timed([&] { return e.Save(); }, t[0]); },
        [&] { return Restore(floor, before) && timed([&] { return FloorSave(floor, bytes); }, t[1]); },
        [&] { return Restore(unnamed, before) && timed([&] { return UnnamedFloorSave(unnamed, bytes); }, t[2]); },
    };
    for (const size_t k : kOrders[n % 6])
      if (!side[k]()) return false;
    return true;
  };
  for (size_t i = 0; i < 12; ++i)  // the disk and the caches warmed alike
    if (!round(i)) {
      state.SkipWithError("a save failed");
      return;
    }
  std::vector<double> ratios, unnamedRatios, saves, floors, unnamedFloors;
  for (auto _ : state) {
    if (!round(ratios.size())) {
      state.SkipWithError("a save failed");
      return;
    }
    state.SetIterationTime(t[0]);
    ratios.push_back(t[0] / t[1]);
    unnamedRatios.push_back(t[0] / t[2]);
    saves.push_back(t[0]);
    floors.push_back(t[1]);
    unnamedFloors.push_back(t[2]);
  }
  if (platform::ReadSmallFile(target, platform::kMaxProfileFileBytes) != bytes ||
      platform::ReadSmallFile(floor, platform::kMaxProfileFileBytes) != bytes ||
      platform::ReadSmallFile(unnamed, platform::kMaxProfileFileBytes) != bytes) {
    state.SkipWithError("the sides did not write the same bytes");
    return;
  }
  const auto saveCalls = CountCalls([&] { return Restore(target, before); }, [&] { return e.Save(); });
  const auto floorCalls = CountCalls([&] { return Restore(floor, before); }, [&] { return FloorSave(floor, bytes); });
  char label[1000];
  std::snprintf(label, sizeof label,
                "%.2fx the floor (median of %zu rounds; quartiles %.2fx to %.2fx; %.3f ms against %.3f ms); %.2fx the "
                "floor with an unnamed temporary file as the editor's (quartiles %.2fx to %.2fx; %.3f ms); calls: save "
                "%s; floor %s",
                Median(ratios), ratios.size(), Quantile(ratios, 0.25), Quantile(ratios, 0.75), 1e3 * Median(saves),
                1e3 * Median(floors), Median(unnamedRatios), Quantile(unnamedRatios, 0.25),
                Quantile(unnamedRatios, 0.75), 1e3 * Median(unnamedFloors), saveCalls ? saveCalls->Text().c_str() : "n/a",
                floorCalls ? floorCalls->Text().c_str() : "n/a");
  state.SetLabel(label);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// Counts, in the benchmark's folder, the files renamed (one for each
// replace; the temporary names differ, so the system does not merge these
// events as it merges equal ones) and the listings of the folder itself: a
// listing opens the folder and then reads it, so a read of the folder that
// follows an open of it is one listing (the reads of one listing come
// together and are merged; opening it to lock or to sync it reads nothing).
class FolderCounter {
 public:
  FolderCounter() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, g_dir.c_str(), IN_MOVED_FROM | IN_OPEN | IN_ACCESS);
  }
  ~FolderCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Reads what happened since the last call.
  void Take() {
    alignas(inotify_event) char buf[65536];
    for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buf, sizeof buf)) > 0;)
      for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
        const auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->mask & IN_MOVED_FROM) ++replaces_;
        if (e->len != 0) continue;  // a file in the folder, not the folder
        if ((e->mask & IN_ACCESS) && lastSelf_ == IN_OPEN) ++listings_;
        lastSelf_ = e->mask & (IN_OPEN | IN_ACCESS);
      }
  }
  long long Replaces() const { return replaces_; }
  long long Listings() const { return listings_; }

 private:
  int fd_;
  long long replaces_ = 0, listings_ = 0;
  uint32_t lastSelf_ = 0;
};

// File > Save of the full level, each time over the file as it was before.
void Save(benchmark::State& state, const std::string& before) {
  Editor e("saved.ini");
  const std::string target = InFolder("saved.ini");
  FolderCounter folder;
  long long saves = 0, replaced = 0, listed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!Restore(target, before)) state.SkipWithError("the file could not be put back");
    folder.Take();
    const long long r0 = folder.Replaces(), l0 = folder.Listings();
    state.ResumeTiming();
    if (!e.Save()) state.SkipWithError("the save failed");
    state.PauseTiming();
    folder.Take();
    replaced += folder.Replaces() - r0;
    listed += folder.Listings() - l0;
    ++saves;
    state.ResumeTiming();
  }
  // A label, not a counter: the CSV output wants the same counters in every line.
  char label[80];
  std::snprintf(label, sizeof label, "%.0f replaces; %.1f folder listings per save",
                saves ? static_cast<double>(replaced) / static_cast<double>(saves) : 0.0,
                saves ? static_cast<double>(listed) / static_cast<double>(saves) : 0.0);
  state.SetLabel(label);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(target));
}

// The calls of one File > Save over the level's file when NEXT and MIDI
// name no file: Save looks for each without regard to case, as the game
// would, and asks whether to save anyway.
void BM_EditorSaveCallsWithNamesMissing(benchmark::State& state) {
  Editor e("saved.ini");
  e.m.ThePalette().txtNextLVL = "level9.ini";
  e.m.ThePalette().txtMidi = "level9.mid";
  const std::string target = InFolder("saved.ini"), before = OtherVersion(bench::EditorSizedLevel());
  // The folder as a designer's is when Save is chosen: not changed in the last instant.
  auto settled = [&] {
    const bool ok = Restore(target, before);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ok;
  };
  for (auto _ : state)
    if (!settled() || !e.Save()) state.SkipWithError("the save failed");
  const auto calls = CountCalls(settled, [&] { return e.Save(); });
  state.SetLabel("calls: save " + (calls ? calls->Text() : std::string("n/a")));
}

// A save's own work on the file held in memory, without the disk: the file
// read as a save reads it (locked), then the text textOf gives of it.
template <typename TextOf>
void InMemory(benchmark::State& state, const std::string& before, TextOf textOf) {
  Editor e("saved.ini");
  const std::string target = InFolder("in_memory.ini");
  if (!Restore(target, before)) state.SkipWithError("the file could not be put back");
  using platform::ProfileFile;
  std::unique_ptr<ProfileFile> file;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    file.reset();
    file = std::make_unique<ProfileFile>(target, ProfileFile::Values::Cut, ProfileFile::Locked{});
    state.ResumeTiming();
    const std::optional<std::string> text = textOf(e, *file);
    if (!text) {
      state.SkipWithError("the file is not in the level's layout");
      break;
    }
    bytes = text->size();
    benchmark::DoNotOptimize(text->data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

// The editor's writes of the full level into the file held in memory, as a
// save makes them, and the text they give.
void WritesInMemory(benchmark::State& state, const std::string& before) {
  InMemory(state, before, [](Editor& e, platform::ProfileFile& file) -> std::optional<std::string> {
    WriteLevelInto(e.m, file);
    return file.Text();
  });
}

// The same as a save makes it of a file that holds the level in the
// editor's layout (or of none): the level's text laid out at once, and the
// file's text after it from one walk over the file read.
void LaidOutInMemory(benchmark::State& state, const std::string& before) {
  InMemory(state, before, [](Editor& e, platform::ProfileFile& file) {
    platform::ProfileLayout layout;
    WriteLevelInto(e.m, layout);
    return file.TextAfter(layout);
  });
}

void BM_EditorSaveOfTheFullLevel(benchmark::State& state) { Save(state, ""); }
void BM_EditorLevelLaidOutInMemory_NewFile(benchmark::State& state) { LaidOutInMemory(state, ""); }
void BM_EditorLevelLaidOutInMemory_OverTheOldFile(benchmark::State& state) {
  LaidOutInMemory(state, OtherVersion(bench::EditorSizedLevel()));
}
void BM_EditorWritesOfTheFullLevelInMemory_NewFile(benchmark::State& state) { WritesInMemory(state, ""); }
void BM_EditorWritesOfTheFullLevelInMemory_OverTheOldFile(benchmark::State& state) {
  WritesInMemory(state, OtherVersion(bench::EditorSizedLevel()));
}
void BM_EditorSaveIntoThePadded1600KBFile(benchmark::State& state) {
  // The padded file holds another level: every value changes.
  std::string t = bench::Padded(1600 * 1000);
  for (size_t at = 0; (at = t.find('=', at)) != std::string::npos && at < 20000; ++at) t.insert(at + 1, "9");
  Save(state, t);
}
void BM_EditorSaveAgainstItsFloor_NewFile(benchmark::State& state) { SaveAgainstFloor(state, false); }
void BM_EditorSaveAgainstItsFloor_OverTheOldFile(benchmark::State& state) { SaveAgainstFloor(state, true); }

constexpr int kRounds = 420;  // 70 times each order

BENCHMARK(BM_EditorSaveOfTheFullLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorWritesOfTheFullLevelInMemory_NewFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorWritesOfTheFullLevelInMemory_OverTheOldFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorLevelLaidOutInMemory_NewFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorLevelLaidOutInMemory_OverTheOldFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorSaveIntoThePadded1600KBFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSaveCallsWithNamesMissing)->Iterations(1);
BENCHMARK(BM_EditorSaveAgainstItsFloor_NewFile)->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSaveAgainstItsFloor_OverTheOldFile)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string dir = (std::filesystem::temp_directory_path() / "varnok-save-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  g_dir = dir;
  // The player's own levels, where Save also looks for a NEXT, are a folder of the benchmark's.
  setenv("XDG_DATA_HOME", InFolder("own").c_str(), 1);
  std::filesystem::create_directories(InFolder("own/varnok/levels"));
  // The files the level names are there, as in a campaign's folder: Save
  // asks nothing about them.
  std::ofstream(InFolder("level2.ini"), std::ios::binary) << bench::EditorSizedLevel();
  std::ofstream(InFolder("level1.mid"), std::ios::binary) << "MThd";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
