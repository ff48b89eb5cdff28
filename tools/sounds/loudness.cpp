#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace loudness {

using namespace platform::audio;

namespace {

double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -70.0; }

std::string Fixed(double v, int decimals = 1) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

}  // namespace

Measure MeasureStereo(const std::vector<int16_t>& samples) {
  Measure m;
  const size_t frames = samples.size() / kMixChannels;
  m.Seconds = double(frames) / kMixRate;
  ebur128_state* st = ebur128_init(kMixChannels, kMixRate, EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK);
  if (!st) return m;
  // Momentary loudness every 100 ms; the loudest is the effect's loudness.
  const size_t hop = kMixRate / 10;
  for (size_t at = 0; at < frames; at += hop) {
    const size_t n = std::min(hop, frames - at);
    ebur128_add_frames_short(st, samples.data() + at * kMixChannels, n);
    double momentary;
    if (at + n >= size_t(kMixRate * 4 / 10) && ebur128_loudness_momentary(st, &momentary) == EBUR128_SUCCESS &&
        std::isfinite(momentary))
      m.LoudestMoment = std::max(m.LoudestMoment, momentary);
  }
  // A sound shorter than 400 ms: measured as it is, padded with silence.
  if (frames < size_t(kMixRate * 4 / 10)) {
    std::vector<int16_t> pad(size_t(kMixRate * 4 / 10 - frames) * kMixChannels, 0);
    ebur128_add_frames_short(st, pad.data(), pad.size() / kMixChannels);
    double momentary;
    if (ebur128_loudness_momentary(st, &momentary) == EBUR128_SUCCESS && std::isfinite(momentary))
      m.LoudestMoment = momentary;
  }
  double integrated;
  if (ebur128_loudness_global(st, &integrated) == EBUR128_SUCCESS && std::isfinite(integrated)) m.Integrated = integrated;
  double peak = 0;
  for (unsigned c = 0; c < kMixChannels; ++c) {
    double p;
    if (ebur128_true_peak(st, c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
  }
  m.TruePeak = Db(peak);
  ebur128_destroy(&st);
  return m;
}

std::optional<std::vector<int16_t>> RenderEffect(const std::string& path) {
  EngineOptions o;
  o.OpenDevice = false;
  o.SoundFont.clear();
  o.PitchSpread = 0;
  AudioEngine engine(o);
  engine.PlayWave("effect", path);
  if (!engine.EffectIsPlaying()) return std::nullopt;
  std::vector<int16_t> out, block(size_t(kMixRate / 40) * kMixChannels);
  while (engine.EffectIsPlaying()) {
    engine.Render(block.data(), kMixRate / 40);
    out.insert(out.end(), block.begin(), block.end());
  }
  // The last block runs on past the effect's end: silence, which the
  // measures ignore, but not its length.
  while (out.size() >= kMixChannels && out[out.size() - 1] == 0 && out[out.size() - 2] == 0) out.resize(out.size() - 2);
  return out;
}

std::optional<std::vector<int16_t>> RenderPiece(const std::string& path, const EngineOptions& options) {
  EngineOptions o = options;
  o.OpenDevice = false;
  AudioEngine engine(o);
  if (engine.Open(path) != kMusicOk || engine.PlayFromStart(true) != kMusicOk) return std::nullopt;
  std::vector<int16_t> out, block(size_t(kMixRate / 40) * kMixChannels);
  int flags = 0;
  while (!engine.TakeNotice(flags) && engine.FramesRendered() < int64_t(600) * kMixRate) {
    engine.Render(block.data(), kMixRate / 40);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

Table MeasureGame(const std::string& assetsDir, const EngineOptions& options) {
  Table t;
  t.SoundFont = options.SoundFont;
  auto file = [&](const std::string& name) { return (std::filesystem::path(assetsDir) / name).string(); };
  for (const char* name : {"gundead", "howl", "pig", "cow", "sheep", "dog", "horn"})
    if (auto s = RenderEffect(file(std::string(name) + ".wav"))) t.Effects.push_back({name, MeasureStereo(*s)});
  if (auto s = RenderEffect(file("intromusic.wav"))) t.Intro = {"intromusic", MeasureStereo(*s)};
  for (int level = 1; level <= 10; ++level) {
    const std::string name = "farm" + std::to_string(level) + ".mid";
    if (auto s = RenderPiece(file(name), options)) t.Pieces.push_back({name, MeasureStereo(*s)});
  }
  return t;
}

double PiecesMiddle(const Table& t) {
  if (t.Pieces.empty()) return -70;
  auto [lo, hi] = std::minmax_element(t.Pieces.begin(), t.Pieces.end(),
                                      [](const Row& a, const Row& b) { return a.M.Integrated < b.M.Integrated; });
  return (lo->M.Integrated + hi->M.Integrated) / 2;
}

std::vector<std::string> Faults(const Table& t) {
  std::vector<std::string> f;
  const double middle = PiecesMiddle(t);
  for (const Row& r : t.Effects) {
    if (std::fabs(r.M.LoudestMoment - kEffectTarget) > kEffectTolerance)
      f.push_back(r.Name + ": loudest 400 ms at " + Fixed(r.M.LoudestMoment) + " LUFS, not " + Fixed(kEffectTarget, 0) +
                  " ± " + Fixed(kEffectTolerance, 0));
    if (r.M.TruePeak > kMaxTruePeak) f.push_back(r.Name + ": true peak " + Fixed(r.M.TruePeak) + " dBTP");
    const double over = r.M.LoudestMoment - middle;
    if (!t.Pieces.empty() && (over < kEffectsOverMusicMin || over > kEffectsOverMusicMax))
      f.push_back(r.Name + ": " + Fixed(over) + " LU over the music, not " + Fixed(kEffectsOverMusicMin, 0) + " to " +
                  Fixed(kEffectsOverMusicMax, 0));
  }
  for (const Row& r : t.Pieces)
    if (std::fabs(r.M.Integrated - middle) > kPieceSpread)
      f.push_back(r.Name + ": " + Fixed(r.M.Integrated) + " LUFS, more than " + Fixed(kPieceSpread) +
                  " LU from the pieces' " + Fixed(middle));
  if (!t.Intro.Name.empty()) {
    if (std::fabs(t.Intro.M.Integrated - middle) > kIntroSpread)
      f.push_back("intromusic: " + Fixed(t.Intro.M.Integrated) + " LUFS, more than " + Fixed(kIntroSpread, 0) +
                  " LU from the pieces' " + Fixed(middle));
    if (t.Intro.M.TruePeak > kMaxTruePeak) f.push_back("intromusic: true peak " + Fixed(t.Intro.M.TruePeak) + " dBTP");
  }
  return f;
}

std::string Format(const Table& t) {
  std::string s = "| Sound | Length | Loudness | Loudest 400 ms | True peak |\n|---|---|---|---|---|\n";
  auto row = [&](const Row& r, bool music) {
    s += "| " + r.Name + " | " + Fixed(r.M.Seconds, music ? 1 : 2) + " s | " +
         (music ? Fixed(r.M.Integrated) + " LUFS" : std::string("")) + " | " + Fixed(r.M.LoudestMoment) + " LUFS | " +
         Fixed(r.M.TruePeak) + " dBTP |\n";
  };
  for (const Row& r : t.Effects) row(r, false);
  if (!t.Intro.Name.empty()) row(t.Intro, true);
  for (const Row& r : t.Pieces) row(r, true);
  return s;
}

}  // namespace loudness
