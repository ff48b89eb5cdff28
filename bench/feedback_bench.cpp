// The level window's feedback effects: what painting them over a frame costs,
// on a quiet frame and on a busy one (a boss struck, a kill, an animal saved,
// a miss and an attack all at once), at one and at two device pixels a scene
// pixel, set against putting the frame itself on the same surface.
//
//   build/bench/feedback_bench
//
// Needs the program's own pictures in build/varnok/pictures.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "level/catalogue.h"
#include "platform/qt/picture_file.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "play/headless_host.h"
#include "play/level_play.h"
#include "play/ui/feedback_layer.h"

namespace {

struct Scene {
  Catalogue pictures;
  HeadlessHost host;
  std::unique_ptr<LevelPlay> game;
  std::unique_ptr<play_ui::FeedbackLayer> layer;
  int64_t clock = 1000;

  void Frame() {
    clock = std::max<int64_t>(clock, game->NextFrameAt());
    game->GameLoopPass(clock);
  }
};

std::string Sprite(int slot, int kind, int left, int top, int hp, bool attacks = false) {
  return "[SPRITE" + std::to_string(slot) + "]\r\nTYPE=" + std::to_string(kind) + "\r\nLEFT=" + std::to_string(left) +
         "\r\nTOP=" + std::to_string(top) + "\r\nHP=" + std::to_string(hp) +
         "\r\nLIMITLEFT=0\r\nLIMITRIGHT=490\r\nLIMITTOP=0\r\nLIMITBOTTOM=390\r\nSPEEDX=0\r\nSPEEDY=0\r\nSHOWHIDE=" +
         (attacks ? "TRUE\r\nSHOW=1\r\nHIDE=9" : "FALSE\r\nSHOW=N\r\nHIDE=N") + "\r\nHIDDEN=FALSE\r\n";
}

// busy: the frame in which the effects of five kinds are all on screen.
Scene& TheScene(bool busy) {
  static Scene scenes[2];
  Scene& s = scenes[busy ? 1 : 0];
  if (s.game) return s;
  std::string failed;
  if (!LoadCatalogue(s.pictures, VARNOK_PROGRAM_DIR, &failed, platform::DecodePicture)) {
    std::fprintf(stderr, "feedback_bench: the program's pictures are missing (%s)\n", failed.c_str());
    std::exit(1);
  }
  const std::string folder = (std::filesystem::temp_directory_path() / "varnok-feedback-bench.ini").string();
  std::ofstream(folder, std::ios::binary)
      << "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNAME=Bench\r\nMIDI=\r\nNEXT=end\r\n"
      << Sprite(1, 7, 100, 100, 9) << Sprite(2, 6, 250, 100, 1) << Sprite(3, 0, 100, 250, 1)
      << Sprite(4, 13, 350, 250, 1, true) << Sprite(5, 6, 400, 50, 1);
  s.game = std::make_unique<LevelPlay>(s.pictures, s.host);
  s.layer = std::make_unique<play_ui::FeedbackLayer>(s.pictures);
  s.game->Activate(folder);
  if (busy) {
    // Everything lands in the frame the howler hides (29): its attack, and
    // the presses of that frame's event step.
    for (int i = 0; i < 28; ++i) s.Frame();
    s.Frame();
    s.game->MouseDown(1, 0, 110, 120);  // the boss struck
    s.game->MouseDown(1, 0, 260, 110);  // a kill
    s.game->MouseDown(2, 0, 110, 260);  // a pig saved
    s.game->MouseDown(1, 0, 30, 370);   // a miss
  } else {
    s.Frame();
  }
  return s;
}

// The window's surface at k device pixels a scene pixel: either the frame
// put on it enlarged, or the effects painted over it (alone, so that the
// figure is the layer's own cost).
void Present(benchmark::State& state, bool busy, bool effects) {
  const int k = static_cast<int>(state.range(0));
  Scene& s = TheScene(busy);
  const platform::Bitmap& img = s.game->Image;
  const QImage frame(reinterpret_cast<const uchar*>(img.pixels.data()), img.width, img.height, img.width * 4,
                     QImage::Format_RGB32);
  QImage surface(img.width * k, img.height * k, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&surface);
    p.drawImage(QRect(0, 0, surface.width(), surface.height()), frame);
  }
  if (busy && effects && s.game->Feedback.Recent().size() < 5) state.SkipWithError("the effects did not come");
  for (auto _ : state) {
    QPainter p(&surface);
    if (effects) {
      p.setWorldTransform(QTransform::fromScale(k, k));
      s.layer->Paint(p, *s.game);
    } else {
      p.drawImage(QRect(0, 0, surface.width(), surface.height()), frame);
    }
    p.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

void BM_PresentFrameOnly(benchmark::State& state) { Present(state, true, false); }
void BM_FeedbackLayerQuietFrame(benchmark::State& state) { Present(state, false, true); }
void BM_FeedbackLayerBusyFrame(benchmark::State& state) { Present(state, true, true); }

BENCHMARK(BM_PresentFrameOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedbackLayerQuietFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedbackLayerBusyFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  platform::LoadBundledFonts(VARNOK_PROGRAM_DIR);
  platform::QtTextPainter text;
  const platform::ServiceScope services({.text = &text});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
