// Level files on disk: loading a full editor-sized level file (all 41 sprite,
// 31 background and 21 colour sections, as the editor writes them) through the
// real loader, beside one plain read of the same file; the same with the file
// padded to 0.1, 0.4 and 1.6 MB, to see the load grow with the size at about
// one read; and the editor's save of that level into a new file and into the
// padded 1.6 MB file, with the number of times a save replaced the file and
// listed the folder; and the floor of that save, the same bytes written as
// safely and no more.
//
//   build/bench/load_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_model.h"
#include "editor/level_open.h"
#include "editor/level_save.h"
#include "level/catalogue.h"
#include "level/loader.h"
#include "platform/files.h"
#include "platform/qt/picture_file.h"

namespace {

const Catalogue& SizedPictures() {
  static Catalogue c = [] {
    Catalogue k;
    std::string failed;
    if (LoadCatalogue(k, VARNOK_PROGRAM_DIR, &failed, platform::ReadPictureFile)) return k;
    for (int i = 0; i < kSpritePictures; ++i) k.SetGamePicture(true, i, platform::Bitmap(35, 35, 0xFF804020u));
    for (int i = 0; i < kBGPictures; ++i)
      k.SetGamePicture(false, i, platform::Bitmap(kBGKinds[i].Picture.Width, kBGKinds[i].Picture.Height, 0xFF208040u));
    return k;
  }();
  return c;
}

// The file the editor writes into a new file: GEN, then for n = 0 to 40 the
// sprite section, for n <= 30 the background section, for n <= 20 the colour
// section; every slot but 0 in use.
std::string EditorSizedLevel() {
  std::string t =
      "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nDESC=Kill Wolves, save farm animals!\r\n\r\nNAME=Sheep On It\r\n"
      "MIDI=level1.mid\r\nNEXT=level2.ini\r\nCHEAT=\r\nCOLOR=0\r\nLVLTYPE=0\r\n";
  for (int n = 0; n <= 40; ++n) {
    const std::string s = std::to_string(n);
    if (n == 0) {
      t += "[SPRITE0]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N\r\n";
    } else {
      t += "[SPRITE" + s + "]\r\nTYPE=" + std::to_string(n % 18) + "\r\nLEFT=" + std::to_string(10 * n) + "\r\nTOP=" +
           std::to_string(5 * n) + "\r\nHP=3\r\nLIMITLEFT=40\r\nLIMITRIGHT=400\r\nLIMITTOP=0\r\nLIMITBOTTOM=0\r\n" +
           "SPEEDX=2\r\nSPEEDY=0\r\nSHOWHIDE=TRUE\r\nSHOW=4\r\nHIDE=2\r\nHIDDEN=FALSE\r\n";
    }
    if (n <= 30) {
      if (n == 0) t += "[BG0]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N\r\n";
      else t += "[BG" + s + "]\r\nTYPE=" + std::to_string(n % 5) + "\r\nLEFT=" + std::to_string(7 * n) + "\r\nTOP=" +
                std::to_string(9 * n) + "\r\nFORE=" + (n % 2 ? "T" : "F") + "\r\n";
    }
    if (n <= 20) {
      if (n == 0) t += "[COL0]\r\nVISIBLE=F\r\n";
      else t += "[COL" + s + "]\r\nCOLOR=16711680\r\nLEFT=" + std::to_string(3 * n) + "\r\nTOP=" + std::to_string(4 * n) +
                "\r\nWIDTH=50\r\nHEIGHT=30\r\nVISIBLE=T\r\n";
    }
  }
  return t;
}

std::string g_dir;
std::string g_path;

// The level followed by a section of filler lines, to size bytes in all.
std::string Padded(size_t size) {
  std::string t = EditorSizedLevel() + "[NOTES]\r\n";
  for (int i = 0; t.size() < size; ++i) t += "LINE" + std::to_string(i) + "=" + std::string(60, 'n') + "\r\n";
  return t;
}

std::string PaddedFile(size_t size) {
  const std::string path = g_dir + "/padded-" + std::to_string(size) + ".ini";
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << Padded(size);
  return path;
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

void Load(benchmark::State& state, const std::string& path) {
  LevelState S;
  const Catalogue& pictures = SizedPictures();
  for (auto _ : state) {
    LoadLevelState(S, pictures, path);
    benchmark::DoNotOptimize(S.Sprites(20).Left);
  }
  if (S.Sprites(20).Left != 200 || !S.BGs(30).Active || !S.Colors(20).Visible) state.SkipWithError("the level did not load");
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void PlainRead(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    auto data = platform::ReadSmallFile(path, platform::kMaxProfileFileBytes);
    benchmark::DoNotOptimize(data);
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_LoadEditorSizedLevel(benchmark::State& state) { Load(state, g_path); }
void BM_PlainReadOfTheLevelFile(benchmark::State& state) { PlainRead(state, g_path); }
void BM_LoadPaddedLevel(benchmark::State& state) { Load(state, PaddedFile(static_cast<size_t>(state.range(0)))); }
void BM_PlainReadOfThePaddedFile(benchmark::State& state) {
  PlainRead(state, PaddedFile(static_cast<size_t>(state.range(0))));
}

// The editor's File > Save of the full level: into a file that is not there
// yet, and over the padded file, each time as it was before the save.
void Save(benchmark::State& state, const std::string& before) {
  EditorModel m;
  m.LoadCanvas();
  ReadLevel(m, g_path);
  const std::string target = g_dir + "/saved.ini";
  FolderCounter folder;
  long long saves = 0, replaced = 0, listed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    if (!before.empty()) std::filesystem::copy_file(before, target);
    folder.Take();
    const long long r0 = folder.Replaces(), l0 = folder.Listings();
    state.ResumeTiming();
    if (!WriteLevel(m, target)) state.SkipWithError("the save failed");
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

// The editor's save of the full level into a new file against its floor,
// the same bytes written just as safely and nothing else (a temporary file
// in the folder, written and synced, renamed over the target, the folder
// synced), one after the other in each iteration so that both meet the same
// disk: the time is the editor's save, the label the median of the
// iterations' ratios.
void BM_EditorSaveAgainstItsFloor(benchmark::State& state) {
  EditorModel m;
  m.LoadCanvas();
  ReadLevel(m, g_path);
  const std::string target = g_dir + "/saved.ini", floor = g_dir + "/floor.ini", tmp = g_dir + "/floor.ini.tmp";
  if (!WriteLevel(m, floor)) state.SkipWithError("the save failed");
  const std::string bytes = platform::ReadSmallFile(floor, platform::kMaxProfileFileBytes).value_or("");
  std::vector<double> ratios;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    std::filesystem::remove(target);
    std::filesystem::remove(floor);
    const auto t0 = Clock::now();
    if (!WriteLevel(m, target)) state.SkipWithError("the save failed");
    const auto t1 = Clock::now();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(tmp.c_str(), floor.c_str()) != 0) {
      state.SkipWithError("the plain save failed");
      break;
    }
    const int dir = ::open(g_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
    const auto t2 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    ratios.push_back(std::chrono::duration<double>(t1 - t0) / std::chrono::duration<double>(t2 - t1));
  }
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  char label[64];
  std::snprintf(label, sizeof label, "%.2fx the floor", ratios[ratios.size() / 2]);
  state.SetLabel(label);
}

void BM_EditorSaveOfTheFullLevel(benchmark::State& state) { Save(state, ""); }
void BM_EditorSaveIntoThePadded1600KBFile(benchmark::State& state) {
  // The padded file holds another level: every value changes.
  const std::string other = g_dir + "/other-padded.ini";
  if (!std::filesystem::exists(other)) {
    std::string t = Padded(1600 * 1000);
    for (size_t at = 0; (at = t.find("=", at)) != std::string::npos && at < 20000; ++at) t.insert(at + 1, "9");
    std::ofstream(other, std::ios::binary) << t;
  }
  Save(state, other);
}

BENCHMARK(BM_LoadEditorSizedLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheLevelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPaddedLevel)->Arg(100 * 1000)->Arg(400 * 1000)->Arg(1600 * 1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfThePaddedFile)->Arg(100 * 1000)->Arg(400 * 1000)->Arg(1600 * 1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSaveOfTheFullLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSaveAgainstItsFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSaveIntoThePadded1600KBFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);  // decodes the picture files, when there are any
  std::string dir = (std::filesystem::temp_directory_path() / "varnok-load-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  g_dir = dir;
  g_path = dir + "/level.ini";
  std::ofstream(g_path, std::ios::binary) << EditorSizedLevel();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
