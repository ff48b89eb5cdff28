// The editor's difficulty meter on a typical level (the campaign's level 5,
// a gunman's barn: twelve sprites, about 50 s a game): the whole table of
// four profiles by five seeds on the meter's worker threads, beside one
// skilled game alone, so the ratio shows what the threads buy. The table must
// come within 2 s; its label says how long it took against that.
//
//   build/bench/meter_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "editor/difficulty_meter.h"
#include "level/catalogue.h"
#include "platform/files.h"
#include "platform/qt/picture_file.h"

namespace {

const std::string kLevel = std::string(VARNOK_PROGRAM_DIR) + "/level5.ini";

const Catalogue& GamePictures() {
  static Catalogue c = [] {
    Catalogue k;
    std::string failed;
    if (!LoadCatalogue(k, VARNOK_PROGRAM_DIR, &failed, platform::DecodePicture)) std::abort();
    return k;
  }();
  return c;
}

std::string LevelText() {
  auto text = platform::ReadSmallFile(kLevel, platform::kMaxProfileFileBytes);
  if (!text) std::abort();
  return *text;
}

void BM_OneSkilledGame(benchmark::State& state) {
  const PlayedRun probe = RunLevel(kLevel, GamePictures(), {.Player = FindHumanProfile("skilled")});
  for (auto _ : state) {
    PlayedRun r = RunLevel(kLevel, GamePictures(), {.Player = FindHumanProfile("skilled"), .Seed = 1});
    benchmark::DoNotOptimize(r.Frames);
  }
  state.SetLabel(std::to_string(probe.Frames) + " frames");
}
BENCHMARK(BM_OneSkilledGame)->Unit(benchmark::kMillisecond);

void BM_MeterTableOfATypicalLevel(benchmark::State& state) {
  DifficultyMeter meter(GamePictures());
  const std::string text = LevelText();
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!meter.Start(text)) std::abort();
    while (meter.Running()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worstMs = std::max(worstMs, ms);
    benchmark::DoNotOptimize(meter.Table());
  }
  state.SetLabel("20 games; slowest table " + std::to_string(static_cast<int>(worstMs)) + " ms of the 2000 ms allowed" +
                 (worstMs <= 2000 ? "" : " (TOO SLOW)"));
}
BENCHMARK(BM_MeterTableOfATypicalLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);  // the picture files are read with Qt
  platform::InitProgramFolderFromExecutable(VARNOK_PROGRAM_DIR "/varnok");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
