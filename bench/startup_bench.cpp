// Start-up to a visible start-up window: fonts, the picture catalogue, the
// navigator's start-up window built, shown and exposed. The goal is under
// half a second. Runs headless (offscreen) unless a display is asked for.
//   startup_bench [--benchmark_...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "frontend/frmIntro.h"
#include "level/catalogue.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/picture_file.h"
#include "platform/seams.h"

namespace {

void StartUpToVisibleTitleWindow(benchmark::State& state) {
  for (auto _ : state) {
    QFontDatabase::removeAllApplicationFonts();
    platform::LoadBundledFonts(VARNOK_PROGRAM_DIR);
    Catalogue pictures;
    std::string failed;
    if (!LoadCatalogue(pictures, VARNOK_PROGRAM_DIR, &failed, platform::DecodePicture)) {
      state.SkipWithError(("the pictures are not in the program folder: " + failed).c_str());
      break;
    }
    auto intro = std::make_unique<frmIntro>(pictures, platform::Navigation(), frontend::Timers::Driven);
    intro->show();
    while (!intro->windowHandle() || !intro->windowHandle()->isExposed()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    state.PauseTiming();
    intro.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["goal_ms"] = 500;
}
BENCHMARK(StartUpToVisibleTitleWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const auto t0 = std::chrono::steady_clock::now();
  QApplication app(argc, argv);
  const double appMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // The application object is made once per process; its cost adds to the figure below.
  std::printf("application object: %.1f ms\n", appMs);
  const platform::ServiceScope folder({.programFolder = VARNOK_PROGRAM_DIR});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
