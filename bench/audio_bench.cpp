// The audio engine's two numbers that a player feels:
//  - latency: from PlayWav to the first sound of the effect in the device's
//    buffer, at the device's buffer size (goal: under 25 ms);
//  - CPU: the whole process's share of one core while a level's music plays
//    on the device (goal: under 2 %), and the mixer's own cost per second.
// Runs on the sound card, or on SDL's dummy driver (same pacing) without one.
//
//   audio_bench [--trials N] [--seconds S] [--buffer FRAMES] [--lead FRAMES] [--soundfont PATH]
//   audio_bench --compare [SOUNDFONT...]
//
// --compare measures what chooses the synthesiser: for each soundfont its
// read time, the memory it takes and the mixer's cost on two pieces; then the
// mixer's cost under each setting of reverb, chorus and polyphony.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"

using namespace platform::audio;
using Clock = std::chrono::steady_clock;

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string gSoundFont = DefaultSoundFont();
int gLead = EngineOptions{}.MusicLeadFrames;  // --lead

EngineOptions Options() {
  EngineOptions o;
  o.SoundFont = gSoundFont;
  o.MusicLeadFrames = gLead;
  return o;
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
  double mean, p50, p95, max;
};

Stats Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  return {sum / double(v.size()), v[v.size() / 2], v[size_t(double(v.size()) * 0.95)], v.back()};
}

// The engine on the sound card. Without one, the dummy driver would run a long
// buffer of its own; the disk driver, writing to nowhere, keeps the game's
// buffer size and paces the mixer as a card would.
std::unique_ptr<AudioEngine> OnDevice(const EngineOptions& o) {
  auto engine = std::make_unique<AudioEngine>(o);
  if (engine->DriverName() != "dummy") return engine;
  engine.reset();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  engine = std::make_unique<AudioEngine>(o);
  // The device opens on the engine's own thread: the driver's name waits for
  // it, so the variables are read before they go.
  (void)engine->DriverName();
  unsetenv("SDL_AUDIODRIVER");
  return engine;
}

void Latency(int trials, int bufferFrames) {
  EngineOptions o = Options();
  o.BufferFrames = bufferFrames;
  o.SoundFont.clear();  // effects only: the path PlayWav takes
  auto device = OnDevice(o);
  AudioEngine& engine = *device;
  const std::string shot = std::string(VARNOK_ASSETS_DIR) + "/gundead.wav";
  const double bufferMs = 1000.0 * engine.DeviceBufferFrames() / kMixRate;
  // The first play decodes the file; later ones come from the cache.
  auto t0 = Clock::now();
  engine.PlayWave("gundead", shot);
  const double firstCall = Ms(Clock::now() - t0);
  std::vector<double> call, toBuffer;
  std::mt19937 rng(7);
  for (int i = 0; i < trials; ++i) {
    // Start at a random point of the device's cycle, as a click would.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 30000)(rng)));
    t0 = Clock::now();
    engine.PlayWave("gundead", shot);
    call.push_back(Ms(Clock::now() - t0));
    // Read after the call: a block mixed while it waited for the lock holds no shot.
    const int64_t before = engine.FramesRendered();
    // The effect starts at the first frame of the next mixed block; the shot's
    // first non-zero sample is its second frame.
    while (engine.FramesRendered() == before) std::this_thread::yield();
    toBuffer.push_back(Ms(Clock::now() - t0) + 1000.0 / kMixRate);
  }
  const Stats c = Summarise(call), b = Summarise(toBuffer);
  std::printf("latency  driver=%s buffer=%d frames (%.1f ms)\n", engine.DriverName().c_str(),
              engine.DeviceBufferFrames(), bufferMs);
  std::printf("  first PlayWav (decode)        %7.3f ms\n", firstCall);
  std::printf("  PlayWav call (cached)         mean %6.3f  p95 %6.3f  max %6.3f ms\n", c.mean, c.p95, c.max);
  std::printf("  PlayWav -> sound in buffer    mean %6.2f  p50 %6.2f  p95 %6.2f  max %6.2f ms\n", b.mean, b.p50,
              b.p95, b.max);
  std::printf("  + one buffer of playout       mean %6.2f  max %6.2f ms  (goal < 25 ms)\n", b.mean + bufferMs,
              b.max + bufferMs);
}

void CpuWhileMusicPlays(const std::string& piece, double seconds, int bufferFrames) {
  EngineOptions o = Options();
  o.BufferFrames = bufferFrames;
  auto device = OnDevice(o);
  AudioEngine& engine = *device;
  if (!engine.HasInstruments()) {
    std::printf("cpu      no soundfont: skipped\n");
    return;
  }
  const std::string path = std::string(VARNOK_ASSETS_DIR) + "/" + piece;
  if (engine.Open(path) != kMusicOk || engine.PlayFromStart(true) != kMusicOk) {
    std::printf("cpu      %s cannot be played\n", piece.c_str());
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past the start
  const double cpu0 = CpuSeconds();
  const auto t0 = Clock::now();
  const int64_t frames0 = engine.FramesRendered(), heard0 = engine.MusicFramesHeard();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = CpuSeconds() - cpu0;
  // The music thread feeds the mixer in every frame once the soundfont is
  // read (a piece that ended, its silence): what the mixer found missing was
  // the thread's lateness, heard as a gap.
  const int64_t mixed = engine.FramesRendered() - frames0, late = mixed - (engine.MusicFramesHeard() - heard0);
  std::printf("cpu      %-10s on %-6s %5.1f s: process %.2f %% of a core (%.1f s of audio mixed, music %.1f s ahead, "
              "%.1f ms of it late)\n",
              piece.c_str(), engine.DriverName().c_str(), wall, 100.0 * cpu / wall, double(mixed) / kMixRate,
              double(gLead) / kMixRate, 1000.0 * double(late) / kMixRate);
}

void CpuIdle(double seconds, int bufferFrames) {
  EngineOptions o = Options();
  o.BufferFrames = bufferFrames;
  auto device = OnDevice(o);
  AudioEngine& engine = *device;
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // the synthesiser goes to sleep
  const double cpu0 = CpuSeconds();
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  std::printf("cpu      no music, device %s open, %.1f s: process %.2f %% of a core\n", engine.DriverName().c_str(), wall,
              100.0 * (CpuSeconds() - cpu0) / wall);
}

// The mixer's share of one core at real time, rendering seconds of piece.
double MixerPercent(const EngineOptions& base, const std::string& piece, double seconds) {
  EngineOptions o = base;
  o.OpenDevice = false;
  AudioEngine engine(o);
  if (!engine.HasInstruments()) return -1;
  if (engine.Open(std::string(VARNOK_ASSETS_DIR) + "/" + piece) != kMusicOk) return -1;
  engine.PlayFromStart(false);
  std::vector<int16_t> buf(512 * kMixChannels);
  const int blocks = int(seconds * kMixRate / 512);
  const double cpu0 = CpuSeconds();
  for (int i = 0; i < blocks; ++i) engine.Render(buf.data(), 512);
  return 100.0 * (CpuSeconds() - cpu0) / (double(blocks) * 512 / kMixRate);
}

void Compare(std::vector<std::string> fonts) {
  if (fonts.empty())
    fonts = {kChosenSoundFont, "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3",
             "/usr/share/sounds/sf3/MuseScore_General_Full.sf3"};
  const char* pieces[] = {"farm1.mid", "farm5.mid", "farm9.mid"};
  std::printf("| soundfont | file | start-up waits | read (own thread) | memory | mixer farm1 | farm5 | farm9 |\n"
              "|---|---|---|---|---|---|---|---|\n");
  for (const std::string& f : fonts) {
    struct stat st;
    if (::stat(f.c_str(), &st) != 0) {
      std::printf("| %s | missing | | | | | | |\n", f.c_str());
      continue;
    }
    EngineOptions o;
    o.OpenDevice = false;
    o.SoundFont = f;
    const double before = ResidentMb();
    const auto t0 = Clock::now();
    double readMs, memory, waitMs;
    {
      AudioEngine engine(o);
      waitMs = Ms(Clock::now() - t0);
      if (!engine.HasInstruments()) {
        std::printf("| %s | cannot be read | | | | | | |\n", f.c_str());
        continue;
      }
      readMs = Ms(Clock::now() - t0);
      memory = ResidentMb() - before;
    }
    std::printf("| %s | %.1f MB | %.2f ms | %.0f ms | %.0f MB |", f.c_str(), double(st.st_size) / 1e6, waitMs, readMs,
                memory);
    for (const char* p : pieces) std::printf(" %.2f %% |", MixerPercent(o, p, 60));
    std::printf("\n");
  }
  struct Setting {
    const char* name;
    bool reverb, chorus;
    int polyphony, interpolation, rate;
  };
  const Setting settings[] = {
      {"44.1 kHz, reverb, chorus, 128 voices, 4th order", true, true, 128, 4, 44100},
      {"32 kHz, reverb, chorus, 128 voices, 4th order", true, true, 128, 4, 32000},
      {"22.05 kHz, reverb, chorus, 128 voices, 4th order", true, true, 128, 4, 22050},
      {"32 kHz, reverb, no chorus, 128 voices, 4th order", true, false, 128, 4, 32000},
      {"32 kHz, no reverb, no chorus, 128 voices, 4th order", false, false, 128, 4, 32000},
      {"32 kHz, reverb, chorus, 64 voices, 4th order", true, true, 64, 4, 32000},
      {"32 kHz, reverb, chorus, 128 voices, linear", true, true, 128, 1, 32000},
  };
  std::printf("\n| settings (%s) | mixer farm1 | farm5 | farm9 |\n|---|---|---|---|\n", gSoundFont.c_str());
  for (const Setting& st : settings) {
    EngineOptions o = Options();
    o.Reverb = st.reverb, o.Chorus = st.chorus, o.Polyphony = st.polyphony, o.Interpolation = st.interpolation;
    o.SynthRate = st.rate;
    std::printf("| %s |", st.name);
    for (const char* p : pieces) std::printf(" %.2f %% |", MixerPercent(o, p, 60));
    std::printf("\n");
  }
}

void MixerCost(const std::string& piece, double seconds) {
  EngineOptions o = Options();
  o.OpenDevice = false;
  AudioEngine engine(o);
  if (!engine.HasInstruments()) return;
  if (engine.Open(std::string(VARNOK_ASSETS_DIR) + "/" + piece) != kMusicOk) return;
  engine.PlayFromStart(false);
  std::vector<int16_t> buf(512 * kMixChannels);
  const int blocks = int(seconds * kMixRate / 512);
  const double cpu0 = CpuSeconds();
  const auto t0 = Clock::now();
  for (int i = 0; i < blocks; ++i) engine.Render(buf.data(), 512);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = CpuSeconds() - cpu0;
  const double audio = double(blocks) * 512 / kMixRate;
  std::printf("mixer    %-10s %.0f s of audio in %.3f s (cpu %.3f s): %.2f %% of a core at real time\n",
              piece.c_str(), audio, wall, cpu, 100.0 * cpu / audio);
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 200, buffer = EngineOptions{}.BufferFrames;
  double seconds = 10;
  if (argc > 1 && std::string(argv[1]) == "--compare") {
    Compare(std::vector<std::string>(argv + 2, argv + argc));
    return 0;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--soundfont") gSoundFont = argv[i + 1];
    if (a == "--trials") trials = std::atoi(argv[i + 1]);
    else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (a == "--buffer") buffer = std::atoi(argv[i + 1]);
    else if (a == "--lead") gLead = std::atoi(argv[i + 1]);
  }
  const char* omp = std::getenv("OMP_WAIT_POLICY");
  std::printf("OMP_WAIT_POLICY=%s\n", omp ? omp : "(unset)");
  Latency(trials, buffer);
  for (const char* piece : {"farm1.mid", "farm5.mid"}) MixerCost(piece, 60);
  for (const char* piece : {"farm1.mid", "farm5.mid"}) CpuWhileMusicPlays(piece, seconds, buffer);
  CpuIdle(seconds / 2, buffer);
  return 0;
}
