// Prints the sound table: every effect and piece of the game, rendered
// through its audio engine, with its length and loudness (EBU R 128).
//
//   varnok-sound-table [--assets DIR] [--soundfont PATH] [--check] [--wave FILE.wav...]
//
// --check also measures each piece's tune against its backing, lists every way
// the mix misses its measures, and fails when it does. --wave measures renders (16-bit stereo at the mixer's rate) instead of
// the game's sounds.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "loudness.h"

namespace {

// A render of the mixer's own format (16-bit stereo at its rate), of any length.
std::optional<std::vector<int16_t>> ReadWave(const std::string& path) {
  SDL_AudioSpec wav;
  Uint8* data = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &data, &len)) return std::nullopt;
  std::optional<std::vector<int16_t>> out;
  if (wav.format == AUDIO_S16SYS && wav.channels == platform::audio::kMixChannels &&
      wav.freq == platform::audio::kMixRate) {
    const auto* s = reinterpret_cast<const int16_t*>(data);
    out.emplace(s, s + len / sizeof(int16_t));
  }
  SDL_FreeWAV(data);
  if (!out) std::fprintf(stderr, "%s: not 16-bit stereo at the mixer's rate\n", path.c_str());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = VARNOK_ASSETS_DIR;
  platform::audio::EngineOptions options;
  bool check = false;
  std::vector<std::string> waves;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc) assets = argv[++i];
    else if (a == "--soundfont" && i + 1 < argc) options.SoundFont = argv[++i];
    else if (a == "--check") check = true;
    else if (a == "--wave") {
      while (i + 1 < argc) waves.push_back(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--assets DIR] [--soundfont PATH] [--check] [--wave FILE.wav...]\n", argv[0]);
      return 2;
    }
  }
  if (!waves.empty()) {
    loudness::Table t;
    for (const std::string& w : waves)
      if (auto s = ReadWave(w)) t.Pieces.push_back({w, loudness::MeasureStereo(*s)});
    std::fputs(loudness::Format(t).c_str(), stdout);
    return 0;
  }
  const loudness::Table t = loudness::MeasureGame(assets, options);
  std::fputs(loudness::Format(t).c_str(), stdout);
  std::printf("\nSoundfont: %s. Music middle %.1f LUFS.\n", t.SoundFont.c_str(), loudness::PiecesMiddle(t));
  if (!check) return 0;
  auto faults = loudness::Faults(t);
  std::printf("\n| Piece | Tune alone | The rest | Tune over the rest | 3 s windows it leads | Tune heard at | Energy over 5 kHz |\n"
              "|---|---|---|---|---|---|---|\n");
  for (const loudness::TuneBalance& b : loudness::MeasureTunes(assets, options)) {
    std::printf("| %s | %.1f LUFS | %.1f LUFS | %+.1f LU | %.0f %% | %.1f s | %.1f %% |\n", b.Name.c_str(), b.Tune, b.Rest,
                b.Tune - b.Rest, 100 * b.WindowsOver, b.ThemeAt, 100 * b.Air);
    for (const std::string& f : loudness::TuneFaults(b)) faults.push_back(f);
  }
  std::printf("\n| Rapid fire over | Mix over the music | True peak | Music ducked at most | Back after the last shot |\n"
              "|---|---|---|---|---|\n");
  std::vector<std::future<std::optional<loudness::RapidFire>>> fire;
  for (const loudness::Row& piece : t.Pieces)
    fire.push_back(std::async(std::launch::async, [&, piece] {
      return loudness::MeasureRapidFire(assets, piece.Name, piece.M.Integrated, options);
    }));
  for (auto& job : fire)
    if (auto r = job.get()) {
      std::printf("| %s | %+.1f LU | %.1f dBTP | %.1f dB | %.2f s |\n", r->Name.c_str(), r->Over, r->TruePeak,
                  r->DeepestDuck, r->BackAfter);
      for (const std::string& f : loudness::RapidFireFaults(*r)) faults.push_back(f);
    }
  for (const std::string& f : faults) std::printf("MISS %s\n", f.c_str());
  return faults.empty() ? 0 : 1;
}
