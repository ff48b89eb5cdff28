// Loading a full editor-sized level file (all 41 sprite, 31 background and 21
// colour sections, as the editor writes them) through the real loader: every
// value read on its own from the file, nothing cached.
//
//   build/bench/load_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "level/catalogue.h"
#include "level/loader.h"
#include "level/session.h"
#include "platform/qt/picture_file.h"

namespace {

const Catalogue& SizedPictures() {
  static Catalogue c = [] {
    Catalogue k;
    std::string failed;
    if (LoadCatalogue(k, VARNOK_PROGRAM_DIR, &failed, platform::ReadPictureFile)) return k;
    for (int i = 0; i < kSpritePictures; ++i) k.SetGamePicture(true, i, platform::Bitmap(35, 35, 0xFF804020u));
    const int bg[5][2] = {{90, 160}, {225, 169}, {20, 8}, {34, 21}, {35, 31}};
    for (int i = 0; i < kBGPictures; ++i) k.SetGamePicture(false, i, platform::Bitmap(bg[i][0], bg[i][1], 0xFF208040u));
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

std::string g_path;

void BM_LoadEditorSizedLevel(benchmark::State& state) {
  LevelState S;
  const Catalogue& pictures = SizedPictures();
  for (auto _ : state) {
    Session().CurrentLevelFile = g_path;
    LoadLevelState(S, pictures, g_path);
    benchmark::DoNotOptimize(S.Sprites(20).Left);
  }
  if (S.Sprites(20).Left != 200 || !S.BGs(30).Active || !S.Colors(20).Visible) state.SkipWithError("the level did not load");
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(g_path));
}

BENCHMARK(BM_LoadEditorSizedLevel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);  // decodes the picture files, when there are any
  std::string dir = (std::filesystem::temp_directory_path() / "varnok-load-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  g_path = dir + "/level.ini";
  std::ofstream(g_path, std::ios::binary) << EditorSizedLevel();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
