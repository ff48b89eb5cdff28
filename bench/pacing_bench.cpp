// Frame pacing of the real level window: runs frmLVL on a level with its own
// precise-timer loop for a few seconds and records when each frame started,
// as the game itself sees it (the LastTick of each frame) and to the
// microsecond. Prints the median and the 99th percentile of the time between
// frame starts.
//   pacing_bench [LEVELFILE] [SECONDS]
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level/catalogue.h"
#include "level/session.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "play/ui/frmLVL.h"
#include "platform/qt/picture_file.h"

namespace {

// The window's clock. Each time the window asks it the time, it looks whether
// a frame has started since the last question: the frame started at that
// last question, the one the loop pass ran on.
class WatchingClock final : public platform::Clock {
 public:
  int64_t NowMs() override {
    const auto now = std::chrono::steady_clock::now();
    if (game && game->S.LastTick != seenTick) {
      seenTick = game->S.LastTick;
      starts.push_back(lastAsked);
      ticks.push_back(seenTick);
    }
    lastAsked = now;
    return inner.NowMs();
  }
  const LevelPlay* game = nullptr;
  int64_t seenTick = 0;
  std::chrono::steady_clock::time_point lastAsked;
  std::vector<std::chrono::steady_clock::time_point> starts;
  std::vector<int64_t> ticks;

 private:
  platform::SteadyClock inner;
};

// Pictures of the real sizes in plain colours, for a build without the
// picture files.
void FillPlainCatalogue(Catalogue& c) {
  for (int i = 0; i < kSpritePictures; ++i) {
    const int w = i >= 17 ? 40 : 35, h = i >= 17 ? 33 : 35;
    c.SetGamePicture(true, i, platform::Bitmap(w, h, 0xFF000000u | static_cast<uint32_t>(0x101010 * (i + 1))));
  }
  for (int i = 0; i < kBGPictures; ++i)
    c.SetGamePicture(false, i, platform::Bitmap(kBGKinds[i].Picture.Width, kBGKinds[i].Picture.Height, 0xFF000000u | static_cast<uint32_t>(0x0F0F00 * (i + 1))));
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double rank = p * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(rank);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string level = argc > 1 ? argv[1] : std::string(VARNOK_PROGRAM_DIR) + "/level1.ini";
  if (!std::filesystem::exists(level))
    level = std::string(VARNOK_ASSETS_DIR) + "/../tests/fixtures/hardening/full_level.ini";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
  level = std::filesystem::absolute(level).string();

  QApplication app(argc, argv);
  const platform::ServiceScope folder({.programFolder = VARNOK_PROGRAM_DIR});
  std::string failed;
  const bool realPictures = LoadCatalogue(Pictures(), VARNOK_PROGRAM_DIR, &failed, platform::DecodePicture);
  if (!realPictures) FillPlainCatalogue(Pictures());
  platform::LoadBundledFonts(VARNOK_PROGRAM_DIR);
  platform::QtTextPainter text;
  const platform::ServiceScope textOutput({.text = &text});

  WatchingClock clock;
  frmLVL window(Pictures(), clock, platform::Navigation());
  clock.game = &window.Game();
  // The window plays the level the session's path names, as the loading
  // screen leaves it.
  Session().LevelPath = level;
  window.ShowForLevel();
  QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QApplication::quit);
  app.exec();

  std::vector<double> gaps, tickGaps;
  for (size_t i = 1; i < clock.starts.size(); ++i) {
    gaps.push_back(std::chrono::duration<double, std::milli>(clock.starts[i] - clock.starts[i - 1]).count());
    tickGaps.push_back(static_cast<double>(clock.ticks[i] - clock.ticks[i - 1]));
  }
  std::printf("level %s\n", level.c_str());
  std::printf("pictures %s\n", realPictures ? "real" : "plain (picture files missing)");
  std::printf("frames %zu\n", clock.starts.size());
  std::printf("pacing_median_ms %.2f\n", Percentile(gaps, 0.5));
  std::printf("pacing_p99_ms %.2f\n", Percentile(gaps, 0.99));
  std::printf("pacing_max_ms %.2f\n", gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()));
  std::printf("tick_median_ms %.0f\n", Percentile(tickGaps, 0.5));
  std::printf("tick_p99_ms %.0f\n", Percentile(tickGaps, 0.99));
  // No frames is a broken measurement, never a figure: say so and fail.
  if (gaps.empty()) {
    std::fprintf(stderr, "pacing_bench: %zu frames in %.1f s; the level %s\n", clock.starts.size(), seconds,
                 window.Game().S.Running ? "ran but stepped no frames" : "never ran (was it loaded?)");
    return 1;
  }
  return 0;
}
