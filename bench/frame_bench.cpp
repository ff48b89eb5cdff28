// Whole frames of level play: every drawing step, movement and hiding, on a
// crowded level and on a typical one, set against one plain clear-and-copy of
// the same off-screen image (the least any frame must do to be shown). A
// frame keeps the layers under the sprites while nothing they show changes:
// the worst level is timed both in such steady frames and with a new hole
// in every frame, which draws everything again.
//
//   build/bench/frame_bench
//
// The pictures are the program's own when build/varnok/pictures holds them,
// otherwise shaped stand-ins of the same sizes.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_levels.h"
#include "level/catalogue.h"
#include "platform/bitmap.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "play/headless_host.h"
#include "play/level_play.h"
#include "platform/qt/picture_file.h"

namespace {

// A game picture of the given size, opaque inside an ellipse, so that the
// masked draw has both covered and see-through pixels.
platform::Bitmap Shape(int w, int h, uint32_t colour) {
  platform::Bitmap b(w, h, 0x00000000u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      if (dx * dx + dy * dy <= 0.25) b.At(x, y) = colour;
    }
  return b;
}

const Catalogue& BenchPictures(bool* real) {
  static Catalogue c;
  static bool loaded = false, isReal = false;
  if (!loaded) {
    std::string failed;
    isReal = LoadCatalogue(c, VARNOK_PROGRAM_DIR, &failed, platform::DecodePicture);
    if (!isReal) {
      c = Catalogue();
      for (int i = 0; i < kSpritePictures; ++i) {
        const bool dog = i >= 17, raider = (i >= 6 && i <= 9) || (i >= 13 && i <= 16);
        c.SetGamePicture(true, i, Shape(dog ? 40 : 35, dog ? 33 : raider ? 34 : 35, 0xFF806040u + 0x000811u * i));
      }
      for (int i = 0; i < kBGPictures; ++i)
        c.SetGamePicture(false, i, Shape(kBGKinds[i].Picture.Width, kBGKinds[i].Picture.Height, 0xFF000000u | (0x30A020u + 0x200000u * i)));
    }
    loaded = true;
  }
  if (real) *real = isReal;
  return c;
}

std::string Folder() {
  static std::string dir;
  if (dir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "varnok-frame-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
  }
  return dir;
}

// One of the benchmarks' levels, written to a file.
std::string WriteLevel(const std::string& name, bench::LevelKind kind) {
  const std::string path = Folder() + "/" + name;
  std::ofstream(path, std::ios::binary) << bench::LevelText(kind);
  return path;
}

struct Level {
  HeadlessHost host;
  LevelPlay game;
  int64_t clock = 1000;
  Level(const std::string& path, int holes, int splats) : game(BenchPictures(nullptr), host) {
    game.Activate(path);
    for (int i = 1; i <= holes; ++i) {
      LevelBG& h = game.S.Holes(static_cast<size_t>(i));
      h.Active = kTrue;
      h.Left = 40 + 60 * i;
      h.Top = 350;
    }
    for (int i = 1; i <= splats; ++i) {
      LevelBG& s = game.S.Splats(static_cast<size_t>(i));
      s.Active = kTrue;
      s.Left = 30 * i;
      s.Top = 40 + 25 * i;
    }
  }
  // One whole frame as the loop runs it.
  void Frame() {
    clock = std::max<int64_t>(clock, game.NextFrameAt());
    game.GameLoopPass(clock);
    host.EventStep();
    host.Refresh();
  }
};

void BM_CrowdedFrame(benchmark::State& state) {
  Level level(WriteLevel("crowded.ini", bench::LevelKind::Crowded), 3, 10);
  for (auto _ : state) {
    level.Frame();
    benchmark::DoNotOptimize(level.game.Image.pixels.data());
  }
  if (!level.game.S.Running) state.SkipWithError("the crowded level stopped");
}

// The most a frame can draw: 40 barns in front of 20 sprites, 20 coloured
// areas the size of the window, every hole and splat; in steady frames.
void BM_WorstFrame(benchmark::State& state) {
  Level level(WriteLevel("worst.ini", bench::LevelKind::Worst), 3, 10);
  for (auto _ : state) {
    level.Frame();
    benchmark::DoNotOptimize(level.game.Image.pixels.data());
  }
  if (!level.game.S.Running) state.SkipWithError("the worst level stopped");
}

// The worst level again, with a new hole in every frame (a player shooting
// at nothing as fast as frames come): each frame is rebuilt, every layer
// drawn again instead of kept.
void BM_WorstFrameNewHole(benchmark::State& state) {
  Level level(WriteLevel("worst.ini", bench::LevelKind::Worst), 3, 10);
  for (auto _ : state) {
    LevelBG& hole = level.game.S.Holes(1);
    hole.Left = hole.Left == 100 ? 101 : 100;
    level.Frame();
    benchmark::DoNotOptimize(level.game.Image.pixels.data());
  }
  if (!level.game.S.Running) state.SkipWithError("the worst level stopped");
}

// The first level as it ships, in a steady frame: its walkers take a step
// and the status text is drawn again; nothing else changes.
void BM_Level1Frame(benchmark::State& state) {
  const std::string path = std::string(VARNOK_PROGRAM_DIR) + "/level1.ini";
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("level1.ini is not built");
    return;
  }
  Level level(path, 0, 0);
  for (auto _ : state) {
    level.Frame();
    benchmark::DoNotOptimize(level.game.Image.pixels.data());
  }
  if (!level.game.S.Running) state.SkipWithError("level 1 stopped");
}

void BM_TypicalFrame(benchmark::State& state) {
  Level level(WriteLevel("typical.ini", bench::LevelKind::Typical), 1, 2);
  for (auto _ : state) {
    level.Frame();
    benchmark::DoNotOptimize(level.game.Image.pixels.data());
  }
  if (!level.game.S.Running) state.SkipWithError("the typical level stopped");
}

// The status text alone: the one step that goes through the window system's painter.
void BM_StatusText(benchmark::State& state) {
  Level level(WriteLevel("text.ini", bench::LevelKind::Typical), 0, 0);
  for (auto _ : state) {
    level.game.DrawText();
    benchmark::DoNotOptimize(level.game.Image.pixels.data());
  }
}

// The floor: clear the off-screen image and copy it once, as a refresh would.
void BM_ClearAndCopy(benchmark::State& state) {
  platform::Bitmap image(494, 396), screen(494, 396);
  for (auto _ : state) {
    platform::Clear(image, platform::FromWinColor(kLevelBackground));
    screen.pixels = image.pixels;
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}

BENCHMARK(BM_WorstFrame);
BENCHMARK(BM_WorstFrameNewHole);
BENCHMARK(BM_CrowdedFrame);
BENCHMARK(BM_Level1Frame);
BENCHMARK(BM_TypicalFrame);
BENCHMARK(BM_StatusText);
BENCHMARK(BM_ClearAndCopy);

// Prints each frame's time as a multiple of the clear-and-copy.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // One time per benchmark: the run itself, or the median of repetitions.
    for (const Run& r : runs)
      if (!r.error_occurred && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
        perIteration_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Summary() const {
    auto it = perIteration_.find("BM_ClearAndCopy");
    if (it == perIteration_.end() || it->second <= 0) return;
    for (const char* name : {"BM_WorstFrame", "BM_WorstFrameNewHole", "BM_CrowdedFrame", "BM_Level1Frame",
                             "BM_TypicalFrame", "BM_StatusText"}) {
      auto f = perIteration_.find(name);
      if (f != perIteration_.end())
        std::printf("%-20s %8.1f us a frame = %5.1f x one clear-and-copy (%.1f us)\n", name, f->second / 1000.0,
                    f->second / it->second, it->second / 1000.0);
    }
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  platform::LoadBundledFonts(VARNOK_PROGRAM_DIR);
  platform::QtTextPainter text;
  const platform::ServiceScope services({.text = &text});
  bool real = false;
  BenchPictures(&real);
  std::printf("pictures: %s\n", real ? "the program's own" : "stand-ins of the same sizes (no picture files built)");
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Summary();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
