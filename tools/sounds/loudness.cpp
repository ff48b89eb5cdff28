/*
 * Plays the game's sounds through an offline audio engine into blocks of 16-bit stereo, measures
 * those samples and turns the numbers into a table and a list of missed marks. MeasureGame fills a
 * Table from RenderEffect, RenderPiece and MeasureStereo, which Format prints and Faults judges
 * against the constants in the header. MeasureTunes splits each level's MIDI file in two and
 * compares the halves over time; MeasureRapidFire needs the piece's loudness beforehand, so it
 * runs after MeasureGame. The jobs run in parallel share no engine or meter, and what cannot be
 * rendered is left out of the results.
 */
#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>

#include <unistd.h>

#include "platform/audio/midi_file.h"
#include "platform/files.h"

namespace loudness {

using namespace platform::audio;

namespace {

// A linear amplitude in decibels: 1.0 gives 0 and 0.5 about -6. Zero has no logarithm, so it gets
// the -70 that an unset Measure also holds.
double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -70.0; }

std::string Fixed(double v, int decimals = 1) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

}  // namespace

// Feeds the samples to one meter and reads the results off it at the end. A result that fails or
// is not finite, as for silence, leaves its field at -70, so later arithmetic never meets an
// infinity.
Measure MeasureStereo(const std::vector<int16_t>& samples) {
  Measure m;
  const size_t frames = samples.size() / kMixChannels;
  // Taken before any padding below, so the length shown is the sound's own.
  m.Seconds = double(frames) / kMixRate;
  ebur128_state* st = ebur128_init(kMixChannels, kMixRate, EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK);
  if (!st) return m;
  // Momentary loudness every 100 ms; the loudest is the effect's loudness.
  const size_t hop = kMixRate / 10;
  // Small hops are needed because the meter only tells the loudness of the latest 400 ms; fed all
  // at once, it would give the end of the sound alone. The last hop may be shorter.
  for (size_t at = 0; at < frames; at += hop) {
    const size_t n = std::min(hop, frames - at);
    ebur128_add_frames_short(st, samples.data() + at * kMixChannels, n);
    double momentary;
    // Until 400 ms have gone in, the window is partly empty and would read too low, so those early
    // values are passed over.
    if (at + n >= size_t(kMixRate * 4 / 10) && ebur128_loudness_momentary(st, &momentary) == EBUR128_SUCCESS &&
        std::isfinite(momentary))
      m.LoudestMoment = std::max(m.LoudestMoment, momentary);
  }
  // A sound shorter than 400 ms: measured as it is, padded with silence.
  if (frames < size_t(kMixRate * 4 / 10)) {
    // A 250 ms sound gets 150 ms of zeros, just enough to fill one window. This also completes the
    // first block of the integrated measure, which would otherwise have nothing to work on.
    std::vector<int16_t> pad(size_t(kMixRate * 4 / 10 - frames) * kMixChannels, 0);
    ebur128_add_frames_short(st, pad.data(), pad.size() / kMixChannels);
    double momentary;
    if (ebur128_loudness_momentary(st, &momentary) == EBUR128_SUCCESS && std::isfinite(momentary))
      m.LoudestMoment = momentary;
  }
  double integrated;
  if (ebur128_loudness_global(st, &integrated) == EBUR128_SUCCESS && std::isfinite(integrated)) m.Integrated = integrated;
  double peak = 0;
  // The meter gives a linear peak for each channel; the higher one counts, and it is turned into
  // decibels once, after the loop.
  for (unsigned c = 0; c < kMixChannels; ++c) {
    double p;
    if (ebur128_true_peak(st, c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
  }
  m.TruePeak = Db(peak);
  ebur128_destroy(&st);
  return m;
}

bool IsAnimalCry(const std::string& name) { return name == "pig" || name == "cow" || name == "sheep" || name == "dog"; }

// Runs a copy of the samples through the filter, measures both and returns the drop: -10 before
// and -12.5 after gives 2.5. Each side uses its own loudest 400 ms, which need not be the same
// moment.
double HighPassLoss(const std::vector<int16_t>& samples) {
  // RBJ high-pass at 300 Hz, Butterworth: what a small speaker leaves of a sound.
  const double w0 = 2 * M_PI * 300.0 / kMixRate, alpha = std::sin(w0) / (2 * M_SQRT1_2), c = std::cos(w0);
  // Coefficients are divided by a0 here, so the loop needs no division. The third input
  // coefficient equals b0 in a high-pass, which is why b0 appears twice in the sum below.
  const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  std::vector<int16_t> out(samples.size());
  for (int ch = 0; ch < kMixChannels; ++ch) {
    // The filter's memory starts afresh for each channel; carried over, the end of the left would
    // ring into the start of the right.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = size_t(ch); i < samples.size(); i += kMixChannels) {
      const double x = samples[i];
      const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      // The filter can overshoot the 16-bit range, and without the clamp the cast would not keep a
      // loud peak a loud peak.
      out[i] = static_cast<int16_t>(std::lrint(std::clamp(y, -32768.0, 32767.0)));
    }
  }
  return MeasureStereo(samples).LoudestMoment - MeasureStereo(out).LoudestMoment;
}

// Renders with no device, as fast as the engine can go, and with both spreads at zero so that the
// measure does not depend on a variation in pitch or gain.
std::optional<std::vector<int16_t>> RenderEffect(const std::string& path) {
  EngineOptions o;
  o.OpenDevice = false;
  o.SoundFont.clear();
  o.PitchSpread = 0;
  o.GainSpreadDb = 0;
  AudioEngine engine(o);
  engine.PlayWave("effect", path);
  // Asked straight after PlayWave, this is how a file that could not be started is told apart from
  // one that has ended.
  if (!engine.EffectIsPlaying()) return std::nullopt;
  std::vector<int16_t> out, block(size_t(kMixRate / 40) * kMixChannels);
  while (engine.EffectIsPlaying()) {
    engine.Render(block.data(), kMixRate / 40);
    out.insert(out.end(), block.begin(), block.end());
  }
  // The last block runs on past the effect's end: silence, which the
  // measures ignore, but not its length.
  while (out.size() >= kMixChannels && out[out.size() - 1] == 0 && out[out.size() - 2] == 0) out.resize(out.size() - 2);
  // Frames were cut only where both samples are zero, so the count stays even. A wholly silent
  // effect comes back empty, not as nullopt.
  return out;
}

// Keeps the caller's soundfont and other options, since they shape how a piece sounds; only the
// device is forced off.
std::optional<std::vector<int16_t>> RenderPiece(const std::string& path, const EngineOptions& options) {
  EngineOptions o = options;
  o.OpenDevice = false;
  AudioEngine engine(o);
  if (engine.Open(path) != kMusicOk || engine.PlayFromStart(true) != kMusicOk) return std::nullopt;
  std::vector<int16_t> out, block(size_t(kMixRate / 40) * kMixChannels);
  int flags = 0;
  // The engine's notice ends the loop. A piece still going after 600 s is cut there and returned
  // as far as it got.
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
  for (const char* name : kEffectNames)
    if (auto s = RenderEffect(file(std::string(name) + ".wav"))) {
      Row r{name, MeasureStereo(*s)};
      // Set after MeasureStereo, which leaves this field at 0; stingers, intro and pieces keep
      // that 0, and Format leaves their column blank.
      r.M.HighPassLoss = HighPassLoss(*s);
      t.Effects.push_back(r);
    }
  for (const char* name : kStingerNames)
    if (auto s = RenderEffect(file(std::string(name) + ".wav"))) t.Stingers.push_back({name, MeasureStereo(*s)});
  // When this fails, Intro keeps its empty Name, which Faults and Format take to mean absent.
  // Title works the same way.
  if (auto s = RenderEffect(file("intromusic.wav"))) t.Intro = {"intromusic", MeasureStereo(*s)};
  auto title = std::async(std::launch::async, [&]() -> std::optional<Row> {
    if (auto s = RenderPiece(file("title.mid"), options)) return Row{"title.mid", MeasureStereo(*s)};
    return std::nullopt;
  });
  // The pieces side by side, each on an engine of its own.
  std::vector<std::future<std::optional<Row>>> pieces;
  // The level is captured by value because the loop goes on changing it while the jobs run. The
  // rest is captured by reference, which holds because each job is waited for before the function
  // returns.
  for (int level = 1; level <= 10; ++level)
    pieces.push_back(std::async(std::launch::async, [&, level]() -> std::optional<Row> {
      const std::string name = "farm" + std::to_string(level) + ".mid";
      if (auto s = RenderPiece(file(name), options)) return Row{name, MeasureStereo(*s)};
      return std::nullopt;
    }));
  // Collected in the order they were started, so the rows follow the levels whichever job finishes
  // first.
  for (auto& p : pieces)
    if (auto row = p.get()) t.Pieces.push_back(*row);
  if (auto row = title.get()) t.Title = *row;
  return t;
}

// Cuts the file into its track chunks, deals them into two piles by name and puts a corrected
// header before each pile. Nothing inside a track is changed.
std::optional<std::pair<std::string, std::string>> SplitTune(const std::string& midi) {
  // Reads a big-endian number: the bytes 00 00 01 2C give 300. The cast to uint8_t keeps bytes
  // from 0x80 up from turning negative where char is signed.
  auto be = [&](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | uint8_t(midi[at + i]);
    return v;
  };
  if (midi.size() < 14 || midi.compare(0, 4, "MThd") != 0) return std::nullopt;
  std::vector<std::string> chunks;
  // A chunk is 8 bytes of tag and length, then its data: with length 300 at offset 14, the next
  // starts at 322. Fewer than 8 bytes left over at the end are ignored.
  for (size_t at = 14; at + 8 <= midi.size();) {
    const size_t length = be(at + 4, 4);
    // A chunk of another kind, or one that claims more bytes than remain, rejects the whole file.
    if (midi.compare(at, 4, "MTrk") != 0 || at + 8 + length > midi.size()) return std::nullopt;
    chunks.push_back(midi.substr(at, 8 + length));
    at += 8 + length;
  }
  if (chunks.size() < 2) return std::nullopt;
  // A track's name is its first event: delta 0, meta 0x03, a one-byte length.
  auto isTune = [](const std::string& c) {
    const std::string tag = "Tune: ";
    // Offsets count from the chunk's start: 8 bytes of tag and length, then delta, 0xFF, type and
    // text length, so the text begins at 12. The size test comes first and keeps the indexing in
    // range.
    return c.size() > 12 + tag.size() && c[8] == 0 && uint8_t(c[9]) == 0xFF && c[10] == 3 &&
           c.compare(12, tag.size(), tag) == 0;
  };
  // Both halves begin with the first track, so they keep the same tempo and can be compared second
  // by second. That is why both counts start at 1.
  std::string tune = chunks[0], rest = chunks[0];
  int tunes = 1, rests = 1;
  // The conditional bumps the matching count and yields the string to append to. Of five tracks
  // with two tunes, the counts end at 3 and 4.
  for (size_t i = 1; i < chunks.size(); ++i) (isTune(chunks[i]) ? (++tunes, tune) : (++rests, rest)) += chunks[i];
  if (tunes == 1) return std::nullopt;
  auto file = [&](const std::string& body, int tracks) {
    std::string h = midi.substr(0, 14);
    // Bytes 10 and 11 of the header hold the number of tracks, high byte first. They must match
    // what follows; format and time division are kept from the source.
    h[10] = char(tracks >> 8), h[11] = char(tracks & 0xFF);
    return h + body;
  };
  return std::make_pair(file(tune, tunes), file(rest, rests));
}

// Squares and sums the samples before and after the filter, both channels together, and returns
// the ratio, so the overall level cancels out. Silence gives 0.
double AirShare(const std::vector<int16_t>& samples) {
  // Two RBJ high-pass sections at 5 kHz (24 dB an octave, Butterworth).
  const double w0 = 2 * M_PI * 5000.0 / kMixRate, c = std::cos(w0);
  double energy = 0, air = 0;
  for (int ch = 0; ch < kMixChannels; ++ch) {
    struct Section {
      double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The order matters: each older value is taken over before the newer one overwrites it.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
      }
    };
    auto make = [&](double q) {
      const double alpha = std::sin(w0) / (2 * q), a0 = 1 + alpha;
      return Section{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
    };
    // These two Q values make the pair in series a fourth-order Butterworth; two sections of equal
    // Q would sag at the corner. Made anew for each channel, so no memory carries over.
    Section s1 = make(0.5412), s2 = make(1.3066);
    for (size_t i = size_t(ch); i < samples.size(); i += kMixChannels) {
      const double x = samples[i];
      const double y = s2.Step(s1.Step(x));
      energy += x * x;
      air += y * y;
    }
  }
  return energy > 0 ? air / energy : 0;
}

namespace {

// Short-term (3 s) loudness every second, and momentary (400 ms) every 100 ms.
struct Course {
  // The index is the time: Momentary[m] ends at (m + 1) / 10 s, and ShortTerm[w] at w + 3 s.
  std::vector<double> ShortTerm, Momentary;
  double Integrated = -70;
};

Course CourseOf(const std::vector<int16_t>& samples) {
  Course k;
  ebur128_state* st = ebur128_init(kMixChannels, kMixRate, EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_M);
  if (!st) return k;
  const size_t frames = samples.size() / kMixChannels, hop = kMixRate / 10;
  for (size_t at = 0, n = 0; at < frames; at += hop, ++n) {
    const size_t take = std::min(hop, frames - at);
    ebur128_add_frames_short(st, samples.data() + at * kMixChannels, take);
    double v;
    // A silent or failed reading is stored as -70, not skipped, or the later entries would slip to
    // an earlier time.
    k.Momentary.push_back(ebur128_loudness_momentary(st, &v) == EBUR128_SUCCESS && std::isfinite(v) ? v : -70);
    // Every tenth hop is a whole second, but the first two are left out because the 3 s window is
    // not yet full; the first entry comes at hop 30.
    if ((n + 1) % 10 == 0 && at + take >= size_t(3 * kMixRate))
      k.ShortTerm.push_back(ebur128_loudness_shortterm(st, &v) == EBUR128_SUCCESS && std::isfinite(v) ? v : -70);
  }
  double v;
  if (ebur128_loudness_global(st, &v) == EBUR128_SUCCESS && std::isfinite(v)) k.Integrated = v;
  ebur128_destroy(&st);
  return k;
}

}  // namespace

// For each level, renders the tune alone, the backing alone and the piece as a whole. A level
// whose file cannot be read or split gives no entry.
std::vector<TuneBalance> MeasureTunes(const std::string& assetsDir, const EngineOptions& options) {
  auto one = [&](int level) -> std::optional<TuneBalance> {
    const std::string name = "farm" + std::to_string(level) + ".mid";
    auto bytes = platform::ReadSmallFile((std::filesystem::path(assetsDir) / name).string(), kMaxMidiFileBytes);
    if (!bytes) return std::nullopt;
    const auto halves = SplitTune(*bytes);
    if (!halves) return std::nullopt;
    TuneBalance b{name};
    // Process id and level keep parallel jobs, and two runs at once, from writing over each
    // other's file.
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("varnok-tune-" + std::to_string(::getpid()) + "-" + std::to_string(level) + ".mid");
    Course courses[2];
    int i = 0;
    // Both halves use the same scratch file in turn, so each must be rendered before the next is
    // written. A half that cannot be rendered leaves its Course empty at -70.
    for (const std::string* part : {&halves->first, &halves->second}) {
      if (FILE* f = std::fopen(scratch.c_str(), "wb")) {
        std::fwrite(part->data(), 1, part->size(), f);
        std::fclose(f);
      }
      if (auto s = RenderPiece(scratch.string(), options)) courses[i] = CourseOf(*s);
      ++i;
    }
    std::filesystem::remove(scratch);
    // Taken from the untouched piece, since neither half has the full mix's spectrum.
    if (auto s = RenderPiece((std::filesystem::path(assetsDir) / name).string(), options)) b.Air = AirShare(*s);
    const Course &tune = courses[0], &rest = courses[1];
    b.Tune = tune.Integrated;
    b.Rest = rest.Integrated;
    int sounding = 0, over = 0;
    for (size_t w = 0; w < tune.ShortTerm.size(); ++w) {
      // Rests in the tune do not count against it: with the tune at -20 integrated, a window under
      // -30 is left out of both counts.
      if (tune.ShortTerm[w] < tune.Integrated - kTuneSounds) continue;
      ++sounding;
      // The backing may end before the tune; from there on it counts as silent. A tune at -18 over
      // a backing at -22 leads by 4 and counts.
      const double backing = w < rest.ShortTerm.size() ? rest.ShortTerm[w] : -70;
      over += tune.ShortTerm[w] - backing >= kTuneOverRest;
    }
    // With no window sounding the share is 0, which TuneFaults reports.
    b.WindowsOver = sounding ? double(over) / sounding : 0;
    // Stops at the first match: m = 12 ends at 1.3 s and so began at 0.9 s. The first three
    // entries would give a time below zero, hence the max. Without a match ThemeAt stays -1.
    for (size_t m = 0; m < tune.Momentary.size(); ++m)
      if (tune.Momentary[m] >= tune.Integrated - kTuneSounds) {
        // The block ends at (m + 1) tenths; the 400 ms it closes began 0.4 s before.
        b.ThemeAt = std::max(0.0, (double(m) + 1) / 10 - 0.4);
        break;
      }
    return b;
  };
  std::vector<std::future<std::optional<TuneBalance>>> jobs;
  for (int level = 1; level <= 10; ++level) jobs.push_back(std::async(std::launch::async, one, level));
  std::vector<TuneBalance> out;
  for (auto& j : jobs)
    if (auto b = j.get()) out.push_back(*b);
  return out;
}

// The marks are tested independently, so one piece can give several lines; a value exactly on its
// mark passes.
std::vector<std::string> TuneFaults(const TuneBalance& b) {
  std::vector<std::string> f;
  if (b.Tune - b.Rest < kTuneOverRest)
    f.push_back(b.Name + ": the tune is " + Fixed(b.Tune - b.Rest) + " LU over the rest, not " + Fixed(kTuneOverRest, 0));
  if (b.WindowsOver < kTuneWindowsOver)
    f.push_back(b.Name + ": the tune leads in " + Fixed(100 * b.WindowsOver, 0) + " % of its 3 s windows, not " +
                Fixed(100 * kTuneWindowsOver, 0));
  // -1 stands for never heard and would slip under the upper limit, so it is tested by itself.
  if (b.ThemeAt < 0 || b.ThemeAt > kThemeWithinSeconds)
    f.push_back(b.Name + ": the tune is first heard at " + Fixed(b.ThemeAt) + " s, not within " +
                Fixed(kThemeWithinSeconds, 0));
  if (b.Air < kLeastAir)
    f.push_back(b.Name + ": " + Fixed(100 * b.Air) + " % of its energy over 5 kHz, not " + Fixed(100 * kLeastAir, 0));
  return f;
}

// Plays one piece and fires effects into the same engine, so the mix and the ducking are measured
// together. Returns nullopt when the piece cannot be started.
std::optional<RapidFire> MeasureRapidFire(const std::string& assetsDir, const std::string& piece, double musicLufs,
                                          const EngineOptions& options) {
  EngineOptions o = options;
  o.OpenDevice = false;
  // The spreads are left as the options give them here, unlike in RenderEffect, so the seed is
  // fixed to keep runs comparable.
  o.Seed = 1;
  const auto file = [&](const std::string& name) { return (std::filesystem::path(assetsDir) / name).string(); };
  AudioEngine mix(o);
  if (mix.Open(file(piece)) != kMusicOk || mix.PlayFromStart(false) != kMusicOk) return std::nullopt;
  const int step = kMixRate / 5;  // five shots a second
  std::vector<int16_t> block(size_t(step) * kMixChannels), heard;
  // A hundred steps of 0.2 s: the first 20 s are rendered and thrown away.
  for (int i = 0; i < 20 * 5; ++i) mix.Render(block.data(), step);
  const char* shots[] = {"hit", "miss", "hit", "kill", "miss"};
  // Seven places against five shots, so the same shot from the same place returns only after 35 of
  // the 50.
  const double pans[] = {-0.6, -0.3, 0.0, 0.3, 0.6, 0.15, -0.45};
  RapidFire r{piece};
  for (int i = 0; i < 10 * 5; ++i) {
    platform::EffectPlacement at;
    at.Pan = pans[i % 7];
    // The shot is asked before its step is rendered, so each block holds the start of its own
    // shot.
    mix.PlayEffect(shots[i % 5], file(std::string(shots[i % 5]) + ".wav"), at);
    mix.Render(block.data(), step);
    heard.insert(heard.end(), block.begin(), block.end());
    r.DeepestDuck = std::max(r.DeepestDuck, mix.MusicDuckDb());
  }
  // Covers just the ten seconds of firing; the blocks rendered below for the music's return are
  // not in it.
  const Measure m = MeasureStereo(heard);
  r.Over = m.Integrated - musicLufs;
  r.TruePeak = m.TruePeak;
  // After the last shot: how long until the music is back within 1 dB.
  const int hundredth = kMixRate / 100;
  std::vector<int16_t> small(size_t(hundredth) * kMixChannels);
  // Looks every 10 ms for up to 5 s. Back at i = 30 means 0.2 + 0.3 = 0.5 s; if the music never
  // returns in that time, BackAfter stays -1.
  for (int i = 1; i <= 500; ++i) {
    mix.Render(small.data(), hundredth);
    if (mix.MusicDuckDb() <= 1.0) {
      r.BackAfter = double(step) / kMixRate + i / 100.0;  // the last shot was asked a step before
      break;
    }
  }
  return r;
}

std::vector<std::string> RapidFireFaults(const RapidFire& r) {
  std::vector<std::string> f;
  if (r.Over > kMostRapidFireOverMusic)
    f.push_back(r.Name + ": rapid fire " + Fixed(r.Over) + " LU over the music, more than " +
                Fixed(kMostRapidFireOverMusic, 0));
  if (r.TruePeak > kMaxTruePeak) f.push_back(r.Name + ": rapid fire's true peak " + Fixed(r.TruePeak) + " dBTP");
  // A negative value means the music did not come back while it was watched, which the upper limit
  // alone would let pass.
  if (r.BackAfter < 0 || r.BackAfter > kMostDuckReturnSeconds)
    f.push_back(r.Name + ": the music back " + Fixed(r.BackAfter, 2) + " s after the last shot, not within " +
                Fixed(kMostDuckReturnSeconds, 0));
  return f;
}

// Half-way between the extremes, not the mean: -18, -17 and -14 give -16. One stray piece
// therefore moves the mark for the others.
double PiecesMiddle(const Table& t) {
  if (t.Pieces.empty()) return -70;
  auto [lo, hi] = std::minmax_element(t.Pieces.begin(), t.Pieces.end(),
                                      [](const Row& a, const Row& b) { return a.M.Integrated < b.M.Integrated; });
  return (lo->M.Integrated + hi->M.Integrated) / 2;
}

// Judges the table alone and renders nothing. Limits are inclusive, and one sound can give several
// lines.
std::vector<std::string> Faults(const Table& t) {
  std::vector<std::string> f;
  const double middle = PiecesMiddle(t);
  for (const Row& r : t.Effects) {
    // Effects are judged by their loudest 400 ms, as they are short: -11.2 is 1.2 from the target
    // of -10 and misses.
    if (std::fabs(r.M.LoudestMoment - kEffectTarget) > kEffectTolerance)
      f.push_back(r.Name + ": loudest 400 ms at " + Fixed(r.M.LoudestMoment) + " LUFS, not " + Fixed(kEffectTarget, 0) +
                  " ± " + Fixed(kEffectTolerance, 0));
    if (r.M.TruePeak > kMaxTruePeak) f.push_back(r.Name + ": true peak " + Fixed(r.M.TruePeak) + " dBTP");
    if (IsAnimalCry(r.Name) && r.M.HighPassLoss > kMostAnimalHighPassLoss)
      f.push_back(r.Name + ": loses " + Fixed(r.M.HighPassLoss) + " LU through a 300 Hz high-pass, more than " +
                  Fixed(kMostAnimalHighPassLoss, 0));
    const double over = r.M.LoudestMoment - middle;
    // With the middle at -18, an effect at -10 is 8 over and passes. Without pieces the middle is
    // a mere -70, so the comparison is skipped.
    if (!t.Pieces.empty() && (over < kEffectsOverMusicMin || over > kEffectsOverMusicMax))
      f.push_back(r.Name + ": " + Fixed(over) + " LU over the music, not " + Fixed(kEffectsOverMusicMin, 0) + " to " +
                  Fixed(kEffectsOverMusicMax, 0));
  }
  for (const Row& r : t.Pieces)
    if (std::fabs(r.M.Integrated - middle) > kPieceSpread)
      f.push_back(r.Name + ": " + Fixed(r.M.Integrated) + " LUFS, more than " + Fixed(kPieceSpread) +
                  " LU from the pieces' " + Fixed(middle));
  for (const Row& r : t.Stingers) {
    // Stingers are compared by integrated loudness, the measure the pieces' middle is made of.
    const double over = r.M.Integrated - middle;
    if (!t.Pieces.empty() && (over < kStingerOverMusicMin || over > kStingerOverMusicMax))
      f.push_back(r.Name + ": " + Fixed(over) + " LU over the music, not " + Fixed(kStingerOverMusicMin, 0) + " to " +
                  Fixed(kStingerOverMusicMax, 0));
    if (r.M.TruePeak > kMaxTruePeak) f.push_back(r.Name + ": true peak " + Fixed(r.M.TruePeak) + " dBTP");
  }
  if (!t.Title.Name.empty()) {
    // Subtracted the other way round from the stingers, so a quieter title is positive: middle -18
    // and title -24 give 6.
    const double under = middle - t.Title.M.Integrated;
    if (!t.Pieces.empty() && (under < kTitleUnderMusicMin || under > kTitleUnderMusicMax))
      f.push_back("title.mid: " + Fixed(under) + " LU under the music, not " + Fixed(kTitleUnderMusicMin, 0) + " to " +
                  Fixed(kTitleUnderMusicMax, 0));
    if (t.Title.M.TruePeak > kMaxTruePeak) f.push_back("title.mid: true peak " + Fixed(t.Title.M.TruePeak) + " dBTP");
  }
  if (!t.Intro.Name.empty()) {
    if (std::fabs(t.Intro.M.Integrated - middle) > kIntroSpread)
      f.push_back("intromusic: " + Fixed(t.Intro.M.Integrated) + " LUFS, more than " + Fixed(kIntroSpread, 0) +
                  " LU from the pieces' " + Fixed(middle));
    if (t.Intro.M.TruePeak > kMaxTruePeak) f.push_back("intromusic: true peak " + Fixed(t.Intro.M.TruePeak) + " dBTP");
  }
  return f;
}

std::string Format(const Table& t) {
  std::string s =
      "| Sound | Length | Loudness | Loudest 400 ms | True peak | Lost through 300 Hz |\n|---|---|---|---|---|---|\n";
  // The flag picks the columns: music shows its integrated loudness and tenths of a second,
  // effects the high-pass loss and hundredths. The column that does not apply stays empty, so each
  // row keeps six cells.
  auto row = [&](const Row& r, bool music) {
    s += "| " + r.Name + " | " + Fixed(r.M.Seconds, music ? 1 : 2) + " s | " +
         (music ? Fixed(r.M.Integrated) + " LUFS" : std::string("")) + " | " + Fixed(r.M.LoudestMoment) + " LUFS | " +
         Fixed(r.M.TruePeak) + " dBTP | " + (music ? std::string("") : Fixed(r.M.HighPassLoss) + " LU") + " |\n";
  };
  for (const Row& r : t.Effects) row(r, false);
  for (const Row& r : t.Stingers) row(r, true);
  if (!t.Intro.Name.empty()) row(t.Intro, true);
  if (!t.Title.Name.empty()) row(t.Title, true);
  for (const Row& r : t.Pieces) row(r, true);
  return s;
}

}  // namespace loudness
