// Level files on disk: loading a full editor-sized level file (all 41 sprite,
// 31 background and 21 colour sections, as the editor writes them) through the
// real loader, beside one plain read of the same file; the same with the file
// padded to 0.1, 0.4 and 1.6 MB, to see the load grow with the size at about
// one read. The editor's saves of the same level are in save_bench.
//
//   build/bench/load_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "level/catalogue.h"
#include "level/loader.h"
#include "platform/files.h"
#include "platform/qt/picture_file.h"

#include "editor_level.h"

namespace {

const Catalogue& SizedPictures() {
  static Catalogue c = [] {
    Catalogue k;
    std::string failed;
    if (LoadCatalogue(k, VARNOK_PROGRAM_DIR, &failed, platform::DecodePicture)) return k;
    for (int i = 0; i < kSpritePictures; ++i) k.SetGamePicture(true, i, platform::Bitmap(35, 35, 0xFF804020u));
    for (int i = 0; i < kBGPictures; ++i)
      k.SetGamePicture(false, i, platform::Bitmap(kBGKinds[i].Picture.Width, kBGKinds[i].Picture.Height, 0xFF208040u));
    return k;
  }();
  return c;
}

using bench::EditorSizedLevel;
using bench::Padded;

std::string g_dir;
std::string g_path;

std::string PaddedFile(size_t size) {
  const std::string path = g_dir + "/padded-" + std::to_string(size) + ".ini";
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << Padded(size);
  return path;
}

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

BENCHMARK(BM_LoadEditorSizedLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheLevelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPaddedLevel)->Arg(100 * 1000)->Arg(400 * 1000)->Arg(1600 * 1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfThePaddedFile)->Arg(100 * 1000)->Arg(400 * 1000)->Arg(1600 * 1000)->Unit(benchmark::kMillisecond);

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
