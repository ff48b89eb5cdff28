#include "platform/audio/audio_engine.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <pthread.h>
#include <soxr.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/audio/midi_file.h"
#include "platform/files.h"

namespace platform::audio {
namespace {

// The mixer works in blocks of this many frames, so that the end of a piece
// is seen within one block however much the caller asks for.
constexpr int kBlockFrames = 512;
// After this long without notes the synthesiser's reverb has died away and
// rendering it is skipped.
constexpr int64_t kQuietFramesBeforeSleep = 3 * kMixRate;
// A piece whose last tick has passed but whose notes still sound after this
// long (a note without its note-off) is taken as ended all the same.
constexpr int64_t kHangingNoteFrames = 2 * kMixRate;
constexpr size_t kMaxWaitingNotices = 64;
constexpr int kDummyBufferFrames = 1024;
// The synthesiser renders for the resampler what it asks for, at most this
// many frames at a time.
constexpr int kSynthStepMax = 1024;
// Music dropped from what was rendered ahead (a stop or a restart in
// mid-piece) fades out over this many frames (10 ms) while what the
// synthesiser now plays fades in.
constexpr int kMusicFadeFrames = kMixRate / 100;
// The output limiter: a full-scale effect over the music is turned down for a
// moment instead of clipped; anything under the ceiling passes untouched.
constexpr float kCeiling = 0.97f;
const float kLimiterRelease = std::exp(-1.0f / (0.08f * kMixRate));

struct Wave {
  std::vector<int16_t> Samples;  // interleaved stereo at kMixRate
};

// Decodes a wave file's bytes into the mixer's format; nullptr when it cannot.
std::shared_ptr<const Wave> DecodeWave(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &len)) return nullptr;
  if (len == 0 || !data) {  // a wave without a single sample (a cut download): silence
    SDL_FreeWAV(data);
    return std::make_shared<Wave>();
  }
  // What the sound would take once converted, reckoned before anything is
  // made: a header may claim any rate, and one sample a second turns a small
  // file into a buffer of gigabytes.
  const int inFrameBytes = int(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
  if (wavFormat.freq <= 0 || inFrameBytes <= 0 ||
      double(len / Uint32(inFrameBytes)) / wavFormat.freq > double(kMaxWaveSeconds)) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, kMixChannels, kMixRate);
  auto wave = std::make_shared<Wave>();
  if (built < 0) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  const int frameBytes = int(sizeof(int16_t)) * kMixChannels;
  if (built == 0) {
    wave->Samples.resize(len / sizeof(int16_t));
    // (an empty vector's data() may be null, which memcpy must not see)
    if (!wave->Samples.empty()) std::memcpy(wave->Samples.data(), data, wave->Samples.size() * sizeof(int16_t));
  } else {
    cvt.len = static_cast<int>(len);
    if (double(len) * cvt.len_mult > 4.0 * double(kMaxWaveFileBytes)) {
      SDL_FreeWAV(data);
      return nullptr;
    }
    std::vector<Uint8> buf(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult) + 16);
    std::memcpy(buf.data(), data, len);
    cvt.buf = buf.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
      SDL_FreeWAV(data);
      return nullptr;
    }
    const size_t frames = static_cast<size_t>(cvt.len_cvt / frameBytes);
    wave->Samples.resize(frames * kMixChannels);
    // Less than one frame after conversion (a very high rate, a cut file): nothing to copy.
    if (!wave->Samples.empty()) std::memcpy(wave->Samples.data(), buf.data(), wave->Samples.size() * sizeof(int16_t));
  }
  SDL_FreeWAV(data);
  wave->Samples.resize(wave->Samples.size() / kMixChannels * kMixChannels);
  return wave;
}

// The synthesiser reads a soundfont's samples with OpenMP worker threads,
// which then wait for work that never comes (spinning, under
// OMP_WAIT_POLICY=active). One thread reads the 6 MB soundfont faster than a
// team is started, and leaves no workers behind. The runtime is looked up, not
// linked: a synthesiser built without OpenMP has none.
class SingleThreadedLoad {
 public:
  SingleThreadedLoad() {
    set_ = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    auto get = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
    if (set_ && get) {
      old_ = get();
      set_(1);
    } else {
      set_ = nullptr;
    }
  }
  ~SingleThreadedLoad() {
    if (set_) set_(old_);
  }

 private:
  void (*set_)(int) = nullptr;
  int old_ = 1;
};

void SilenceLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace

std::string DefaultSoundFont() {
  for (const char* p : {kChosenSoundFont, "/usr/share/sounds/sf2/default-GM.sf2"}) {
    struct stat st;
    if (::stat(p, &st) == 0 && S_ISREG(st.st_mode)) return p;
  }
  return {};
}

struct AudioEngine::Impl {
  EngineOptions Options;
  AudioEngine* Owner = nullptr;

  // The device. Every call into the synthesiser and every change of the
  // mixer's state happens under this lock, which the device's callback holds
  // while it mixes.
  mutable std::mutex Lock;
  // Those waiting for the lock while the thread that renders ahead holds it:
  // it steps aside after each block, so that nobody waits for a whole burst.
  mutable std::atomic<int> Waiters{0};
  std::unique_lock<std::mutex> Turn() const {
    std::unique_lock<std::mutex> lock(Lock, std::try_to_lock);
    if (!lock) {
      Waiters.fetch_add(1);
      lock.lock();
      Waiters.fetch_sub(1);
    }
    return lock;
  }
  bool SdlAudio = false;
  SDL_AudioDeviceID Device = 0;
  std::string Driver;
  int DeviceFrames = 0;

  // Something done once on another thread, that others wait for.
  struct Latch {
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    bool Done = false;
    void Wait() const {
      std::unique_lock<std::mutex> lock(Lock);
      Changed.wait(lock, [this] { return Done; });
    }
    void Set() {
      {
        std::lock_guard<std::mutex> lock(Lock);
        Done = true;
      }
      Changed.notify_all();
    }
  };
  // The device is opened off the start path too: the fields above are the
  // opener's until DeviceOpened is set, and read by the others only after.
  std::thread Opener;
  Latch DeviceOpened;
  void WaitUntilDeviceOpen() const { DeviceOpened.Wait(); }

  // The soundfont's read: Synth is set (under Lock) once it is done, and
  // Ready then says so to whoever waits for it.
  std::thread Loader;
  Latch SynthReady;
  void WaitUntilReady() const { SynthReady.Wait(); }
  void SetReady() { SynthReady.Set(); }

  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
  std::vector<float> Mix = std::vector<float>(kBlockFrames * kMixChannels);
  // The synthesiser's own rate, and the resampler to the mixer's when they differ.
  int SynthRate = kMixRate;
  soxr_t Resampler = nullptr;
  std::vector<float> SynthBlock;
  static size_t SynthInput(void* impl, soxr_in_t* frames, size_t wanted);
  void RenderSynth(float* mix, int frames);
  int64_t QuietFrames = 0;

  // Music rendered ahead of the output: a ring of frames at the mixer's
  // rate, taken by the mixer in order. MusicMade counts every frame of music
  // made (less what was dropped), MusicHeard every one the mixer has taken.
  int Lead = 0;
  std::vector<float> Ahead;
  size_t AheadCap = 0, AheadStart = 0, AheadCount = 0;  // in frames
  int64_t MusicMade = 0, MusicHeard = 0;
  std::vector<float> AheadBlock;
  void PushAhead(const float* from, size_t frames);
  void TakeAhead(float* to, size_t frames);
  // Renders frames of music into to: the synthesiser, asleep or not, and the
  // watch over the piece it plays.
  void RenderMusic(float* to, int frames);
  // The piece's end as the synthesiser saw it, where the output will reach
  // it: the play ends, and its notice is posted, when the mixer gets there.
  struct EndMark {
    int64_t At;
    int Flags;
  };
  std::optional<EndMark> End;
  // Rendering ahead runs while the synthesiser plays a piece whose end it
  // has not reached: from there on the music is rendered as it is heard, so
  // that its release rings as ever and a replay starts at once.
  bool RenderingAhead() const { return Lead > 0 && Sequencing && !End; }
  // Renders whole blocks ahead until frames are queued or it must stop.
  void FillAhead(size_t frames);
  // What was rendered ahead is dropped (the music stops or restarts): its
  // first few milliseconds become a tail that fades out.
  void DropAhead();
  std::vector<float> Tail, NextTail;
  int TailLength = 0, TailAt = 0;
  float TailWeight(int k) const { return float(TailLength - k) / float(TailLength + 1); }
  // Fades into the first frames of into what is left of the tail, from
  // TailAt on; returns how many frames it took.
  int BlendTail(float* into, int frames) const;
  // The thread that renders ahead while a device plays; it is idle only
  // when it exists, so waking it without one does nothing.
  std::thread Renderer;
  std::condition_variable RenderWanted;
  bool RendererIdle = false;
  bool Quit = false;
  void RenderAheadLoop();
  // The ring is down to half its lead while a piece is rendered ahead.
  bool RefillWanted() const { return RenderingAhead() && AheadCount * 2 <= size_t(Lead); }
  void WakeRenderer() {
    if (RendererIdle && RefillWanted()) RenderWanted.notify_one();
  }
  float Limit = 0;  // the limiter's envelope

  // Effects: the cache belongs to the caller's thread; the current effect and
  // the ones fading out to the mixer. The cache keeps every wave that plays,
  // so the mixer never frees one.
  struct Voice {
    std::shared_ptr<const Wave> Sound;  // null: free
    double Pos = 0;                     // in frames
    double Step = 1;                    // frames of the wave per frame played
    float Gain = 1;                     // this play's level
    int FadeLeft = 0;                   // while fading: frames to go
  };
  std::mutex CacheLock;
  std::map<std::string, std::shared_ptr<const Wave>> Cache;
  Voice Effect;
  std::array<Voice, 4> Fading;
  std::minstd_rand Rng;
  // The player's levels: set from any thread, ramped to by the mixer over a
  // block. The effects are mixed apart first, so that each has its own level.
  std::atomic<float> MusicLevel{1}, EffectsLevel{1};
  float MusicNow = 1, EffectsNow = 1;
  std::vector<float> EffectsMix = std::vector<float>(kBlockFrames * kMixChannels);
  void FadeOut(Voice& v);
  // Adds v into mix; false once it has played or faded to its end.
  bool MixVoice(Voice& v, float* mix, int frames, bool fading);

  // Music.
  std::string OpenBytes;
  bool IsOpen = false;
  fluid_player_t* Player = nullptr;
  bool Playing = false;     // the play is heard: it has not ended, failed or been stopped
  bool Notify = false;
  bool Sequencing = false;  // the synthesiser plays it, and has not seen its end
  bool Loaded = false;  // the sequencer has read the piece and started its clock
  int64_t OpenTicks = 0;  // the open piece's length as we parsed it
  int64_t Overtime = 0;
  // The sequencer's length of the playing piece, asked once its clock runs:
  // the library walks every event of every track to answer, and the piece
  // cannot change under a play. -1: not asked yet.
  int PlayerTicks = -1;
  int Plays = 0;
  std::deque<int> Notices;
  std::function<void()> NoticeHook;

  std::atomic<int64_t> Rendered{0};

  void StartSynth();
  void OpenSdlDevice();
  void Post(int flags) {
    if (Notices.size() >= kMaxWaitingNotices) return;
    try {
      Notices.push_back(flags);
      if (NoticeHook) NoticeHook();
    } catch (const std::bad_alloc&) {
      // No room for the notice: the music plays on unrepeated rather than
      // the mixer's thread ending the program.
    }
  }
  // Ends the current play: its pending notice reports flags.
  void EndPlay(int flags) {
    if (Playing && Notify) Post(flags);
    Playing = false;
    Notify = false;
    Sequencing = false;
    End.reset();
  }
  // The synthesiser has reached the end of the piece (or found it cannot
  // play it); the output gets there once what was rendered ahead is heard.
  void SequenceEnded(int flags) {
    Sequencing = false;
    End = EndMark{MusicMade, flags};
  }
  void DropPlayer();
  void ResetChannels();
  void RenderBlock(int16_t* out, int frames);
  void WatchMusic(int frames);
  bool AnyNoteHeld();
  std::vector<fluid_voice_t*> Voices;
};

void AudioEngine::Impl::StartSynth() {
  if (Options.SoundFont.empty()) return;
  // The synthesiser library fills its shared tables when the first synth is
  // made, without a guard, and the soundfont load's thread count is the
  // process's: engines starting side by side (the sound table renders ten at
  // once) take turns here.
  static std::mutex starting;
  std::lock_guard<std::mutex> turn(starting);
  SilenceLibraryLog();
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return;
  const int rate = std::clamp(Options.SynthRate > 0 ? Options.SynthRate : kMixRate, 22050, kMixRate);
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  fluid_settings_setnum(settings, "synth.gain", Options.Gain);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  // Our pieces need under 100 voices; a cap keeps a heavy foreign file from
  // taking the processor.
  fluid_settings_setint(settings, "synth.polyphony", Options.Polyphony);
  fluid_settings_setint(settings, "synth.reverb.active", Options.Reverb ? 1 : 0);
  fluid_settings_setint(settings, "synth.chorus.active", Options.Chorus ? 1 : 0);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // The sequencer's clock is the count of rendered samples, never the wall.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  // We reset the channels ourselves when a play starts; the player's own
  // reset at the end would cut the last notes' release.
  fluid_settings_setint(settings, "player.reset-synth", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  SingleThreadedLoad oneThread;
  if (synth && fluid_synth_sfload(synth, Options.SoundFont.c_str(), 1) == FLUID_FAILED) {
    delete_fluid_synth(synth);
    synth = nullptr;
  }
  if (!synth) {
    delete_fluid_settings(settings);
    return;
  }
  fluid_synth_set_interp_method(synth, -1, Options.Interpolation);
  soxr_t resampler = nullptr;
  if (rate != kMixRate) {
    // A resampler whose output does not hang on how its input is cut up:
    // flat to 14 kHz, its images 140 dB down.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    resampler = soxr_create(rate, kMixRate, kMixChannels, &error, &io, &quality, &runtime);
    if (error || !resampler || soxr_set_input_fn(resampler, &Impl::SynthInput, this, kSynthStepMax)) {
      // no resampler to be had: the synthesiser cannot be heard at its rate
      if (resampler) soxr_delete(resampler);
      delete_fluid_synth(synth);
      delete_fluid_settings(settings);
      return;
    }
  }
  std::lock_guard<std::mutex> lock(Lock);
  SynthRate = rate;
  Resampler = resampler;
  SynthBlock.assign(static_cast<size_t>(kSynthStepMax) * kMixChannels, 0.0f);
  // Room for every voice the synthesiser can hold: the mixer allocates nothing.
  Voices.assign(static_cast<size_t>(std::max(fluid_synth_get_polyphony(synth), 1)) + 1, nullptr);
  Settings = settings;
  Synth = synth;
}

extern "C" void VarnokAudioCallback(void* userdata, Uint8* stream, int len) {
  auto* engine = static_cast<AudioEngine*>(userdata);
  engine->Render(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t) * kMixChannels));
}

void AudioEngine::Impl::OpenSdlDevice() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Varnok");
  auto tryOpen = [this]() -> bool {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SdlAudio = true;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver sleeps whole milliseconds per buffer, and a little
    // more; with a long buffer the error is small and silent music keeps
    // time. Nobody hears its latency.
    const bool dummy = driver && std::strcmp(driver, "dummy") == 0;
    want.samples = static_cast<Uint16>(dummy ? kDummyBufferFrames : std::clamp(Options.BufferFrames, 64, 8192));
    want.callback = VarnokAudioCallback;
    want.userdata = Owner;
    // No changes allowed: SDL converts to whatever the card takes.
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (Device == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SdlAudio = false;
      return false;
    }
    DeviceFrames = have.samples;
    const char* d = SDL_GetCurrentAudioDriver();
    Driver = d ? d : "";
    return true;
  };
  if (tryOpen()) return;
  // No sound card: the dummy driver keeps the callback, and so the music's
  // timing, running without a sound.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  tryOpen();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

void AudioEngine::Impl::DropPlayer() {
  if (!Player) return;
  delete_fluid_player(Player);
  Player = nullptr;
  if (!Synth) return;
  // Let what sounds die away with its own release instead of cutting it.
  for (int ch = 0; ch < 16; ++ch) {
    fluid_synth_cc(Synth, ch, 64, 0);
    fluid_synth_cc(Synth, ch, 66, 0);
  }
  fluid_synth_all_notes_off(Synth, -1);
}

void AudioEngine::Impl::ResetChannels() {
  if (!Synth) return;
  if (fluid_synth_get_active_voice_count(Synth) == 0) {
    // The reset puts every channel back to the library's own interpolation.
    fluid_synth_system_reset(Synth);
    fluid_synth_set_interp_method(Synth, -1, Options.Interpolation);
    return;
  }
  // Notes of the previous piece still fade: set the channels back to their
  // start without silencing those.
  for (int ch = 0; ch < 16; ++ch) {
    fluid_synth_cc(Synth, ch, 121, 0);
    fluid_synth_cc(Synth, ch, 7, 100);
    fluid_synth_cc(Synth, ch, 10, 64);
    fluid_synth_cc(Synth, ch, 91, 40);
    fluid_synth_cc(Synth, ch, 93, 0);
    if (ch != 9) {
      fluid_synth_cc(Synth, ch, 0, 0);
      fluid_synth_cc(Synth, ch, 32, 0);
    }
    fluid_synth_program_change(Synth, ch, 0);
  }
}

extern "C" int VarnokTickCallback(void* data, int /*tick*/) {
  *static_cast<bool*>(data) = true;
  return FLUID_OK;
}

bool AudioEngine::Impl::AnyNoteHeld() {
  std::fill(Voices.begin(), Voices.end(), nullptr);
  fluid_synth_get_voicelist(Synth, Voices.data(), static_cast<int>(Voices.size()), -1);
  for (fluid_voice_t* v : Voices) {
    if (!v) break;
    if (fluid_voice_is_on(v) || fluid_voice_is_sustained(v) || fluid_voice_is_sostenuto(v)) return true;
  }
  return false;
}

void AudioEngine::Impl::WatchMusic(int frames) {
  if (!Sequencing || !Player) return;
  if (!Loaded) {
    // The sequencer stopped before its clock ever ran: it could not read the piece.
    if (fluid_player_get_status(Player) == FLUID_PLAYER_DONE) SequenceEnded(kNoticeFailure);
    return;
  }
  if (PlayerTicks < 0) PlayerTicks = fluid_player_get_total_ticks(Player);
  const int total = PlayerTicks;
  if (total == 0 && OpenTicks > 0) {
    // Its clock runs, but over nothing: it dropped the piece it was given.
    SequenceEnded(kNoticeFailure);
    return;
  }
  if (fluid_player_get_current_tick(Player) < total) return;
  // Past the last tick: the piece has ended once no note is held any more.
  // Notes in their release ring on into whatever comes next.
  Overtime += frames;
  if (!AnyNoteHeld() || Overtime >= kHangingNoteFrames) {
    fluid_synth_all_notes_off(Synth, -1);
    SequenceEnded(kNoticeSuccessful);
  }
}

size_t AudioEngine::Impl::SynthInput(void* impl, soxr_in_t* frames, size_t wanted) {
  Impl& m = *static_cast<Impl*>(impl);
  const int step = static_cast<int>(std::clamp<size_t>(wanted, 1, kSynthStepMax));
  float* in = m.SynthBlock.data();
  fluid_synth_write_float(m.Synth, step, in, 0, kMixChannels, in, 1, kMixChannels);
  *frames = in;
  return size_t(step);
}

void AudioEngine::Impl::RenderSynth(float* mix, int frames) {
  if (!Resampler) {
    fluid_synth_write_float(Synth, frames, mix, 0, kMixChannels, mix, 1, kMixChannels);
    return;
  }
  // The resampler asks the synthesiser for what it lacks as it goes.
  const size_t got = soxr_output(Resampler, mix, size_t(frames));
  std::fill(mix + got * kMixChannels, mix + size_t(frames) * kMixChannels, 0.0f);
}

void AudioEngine::Impl::FadeOut(Voice& v) {
  // One that has not been heard yet goes without a sound.
  if (!v.Sound || v.Pos == 0) {
    v = Voice{};
    return;
  }
  // The slot nearest the end of its fade makes room when all are taken.
  Voice* slot = &Fading[0];
  for (Voice& f : Fading) {
    if (!f.Sound) {
      slot = &f;
      break;
    }
    if (f.FadeLeft < slot->FadeLeft) slot = &f;
  }
  *slot = std::move(v);
  slot->FadeLeft = kEffectFadeFrames;
  v = Voice{};
}

bool AudioEngine::Impl::MixVoice(Voice& v, float* mix, int frames, bool fading) {
  const std::vector<int16_t>& s = v.Sound->Samples;
  const size_t length = s.size() / kMixChannels;
  constexpr float kScale = 1.0f / 32768.0f;
  for (int i = 0; i < frames; ++i) {
    if (fading && v.FadeLeft <= 0) return false;
    const size_t at = static_cast<size_t>(v.Pos);
    if (at >= length) return false;
    const float gain = v.Gain * (fading ? kScale * float(v.FadeLeft--) / float(kEffectFadeFrames) : kScale);
    const float frac = float(v.Pos - double(at));
    for (int c = 0; c < kMixChannels; ++c) {
      float x = float(s[at * kMixChannels + c]);
      if (frac != 0.0f) {
        const float next = at + 1 < length ? float(s[(at + 1) * kMixChannels + c]) : 0.0f;
        x += (next - x) * frac;
      }
      mix[size_t(i) * kMixChannels + c] += x * gain;
    }
    v.Pos += v.Step;
  }
  return static_cast<size_t>(v.Pos) < length;
}

void AudioEngine::Impl::RenderMusic(float* to, int frames) {
  MusicMade += frames;
  const bool synthAwake = Synth && (Player || QuietFrames < kQuietFramesBeforeSleep);
  if (synthAwake) {
    RenderSynth(to, frames);
    if (!Sequencing && fluid_synth_get_active_voice_count(Synth) == 0)
      QuietFrames += frames;
    else
      QuietFrames = 0;
  } else {
    std::fill(to, to + size_t(frames) * kMixChannels, 0.0f);
  }
  WatchMusic(frames);
}

void AudioEngine::Impl::PushAhead(const float* from, size_t frames) {
  const size_t at = (AheadStart + AheadCount) % AheadCap;
  const size_t first = std::min(frames, AheadCap - at);
  std::copy(from, from + first * kMixChannels, Ahead.begin() + std::ptrdiff_t(at * kMixChannels));
  std::copy(from + first * kMixChannels, from + frames * kMixChannels, Ahead.begin());
  AheadCount += frames;
}

void AudioEngine::Impl::TakeAhead(float* to, size_t frames) {
  const size_t first = std::min(frames, AheadCap - AheadStart);
  const float* ring = Ahead.data();
  std::copy(ring + AheadStart * kMixChannels, ring + (AheadStart + first) * kMixChannels, to);
  std::copy(ring, ring + (frames - first) * kMixChannels, to + first * kMixChannels);
  AheadStart = (AheadStart + frames) % AheadCap;
  AheadCount -= frames;
}

void AudioEngine::Impl::FillAhead(size_t frames) {
  frames = std::min(frames, size_t(Lead));
  while (AheadCount < frames && RenderingAhead()) {
    RenderMusic(AheadBlock.data(), kBlockFrames);
    PushAhead(AheadBlock.data(), kBlockFrames);
  }
}

int AudioEngine::Impl::BlendTail(float* into, int frames) const {
  const int n = std::max(0, std::min(frames, TailLength - TailAt));
  for (int k = 0; k < n; ++k) {
    const float w = TailWeight(TailAt + k);
    for (int c = 0; c < kMixChannels; ++c) {
      float& x = into[size_t(k) * kMixChannels + c];
      x = x * (1.0f - w) + Tail[size_t(TailAt + k) * kMixChannels + c] * w;
    }
  }
  return n;
}

void AudioEngine::Impl::DropAhead() {
  if (AheadCount == 0) return;
  const int n = static_cast<int>(std::min<size_t>(AheadCount, kMusicFadeFrames));
  TakeAhead(NextTail.data(), size_t(n));
  // A fade still under way goes on inside the new tail: the tail holds what
  // would have been heard.
  BlendTail(NextTail.data(), n);
  Tail.swap(NextTail);
  TailLength = n;
  TailAt = 0;
  MusicMade -= static_cast<int64_t>(AheadCount);
  AheadCount = 0;
  AheadStart = 0;
}

void AudioEngine::Impl::RenderAheadLoop() {
  pthread_setname_np(pthread_self(), "VarnokMusic");
  std::unique_lock<std::mutex> lock(Lock);
  while (!Quit) {
    if (RenderingAhead() && AheadCount < size_t(Lead)) {
      FillAhead(AheadCount + kBlockFrames);
      if (Waiters.load() > 0) {
        lock.unlock();
        while (Waiters.load() > 0) std::this_thread::yield();
        lock.lock();
      }
      continue;
    }
    RendererIdle = true;
    RenderWanted.wait(lock, [this] { return Quit || RefillWanted(); });
    RendererIdle = false;
  }
}

void AudioEngine::Impl::RenderBlock(int16_t* out, int frames) {
  float* mix = Mix.data();
  const size_t samples = static_cast<size_t>(frames) * kMixChannels;
  // The music: what was rendered ahead, then (the piece has ended, or none
  // plays) what the synthesiser makes now.
  int have = 0;
  while (have < frames) {
    if (AheadCount > 0) {
      const int n = static_cast<int>(std::min<size_t>(AheadCount, size_t(frames - have)));
      TakeAhead(mix + size_t(have) * kMixChannels, size_t(n));
      have += n;
    } else if (RenderingAhead()) {
      // Run dry: the blocks this one lacks, here and now. Without a thread
      // to render ahead, this is where it is done, as far as it goes.
      FillAhead(Renderer.joinable() ? size_t(frames - have) : size_t(Lead));
    } else {
      RenderMusic(mix + size_t(have) * kMixChannels, frames - have);
      have = frames;
    }
  }
  MusicHeard += frames;
  if (End && MusicHeard >= End->At) EndPlay(End->Flags);
  WakeRenderer();
  TailAt += BlendTail(mix, frames);
  float* fx = EffectsMix.data();
  std::fill(fx, fx + samples, 0.0f);
  if (Effect.Sound && !MixVoice(Effect, fx, frames, false)) Effect = Voice{};
  for (Voice& v : Fading)
    if (v.Sound && !MixVoice(v, fx, frames, true)) v = Voice{};
  // The levels move to what the player set over this block, never in a step.
  const float musicTo = MusicLevel.load(std::memory_order_relaxed);
  const float effectsTo = EffectsLevel.load(std::memory_order_relaxed);
  const float musicStep = (musicTo - MusicNow) / float(frames), effectsStep = (effectsTo - EffectsNow) / float(frames);
  for (size_t i = 0; i < samples; i += kMixChannels) {
    MusicNow += musicStep;
    EffectsNow += effectsStep;
    for (int c = 0; c < kMixChannels; ++c) mix[i + c] = mix[i + c] * MusicNow + fx[i + c] * EffectsNow;
  }
  MusicNow = musicTo;
  EffectsNow = effectsTo;
  for (size_t i = 0; i < samples; i += kMixChannels) {
    const float peak = std::max(std::fabs(mix[i]), std::fabs(mix[i + 1]));
    Limit = std::max(peak, Limit * kLimiterRelease);
    const float gain = Limit > kCeiling ? kCeiling / Limit * 32767.0f : 32767.0f;
    for (int c = 0; c < kMixChannels; ++c)
      out[i + c] = static_cast<int16_t>(std::lrint(std::clamp(mix[i + c] * gain, -32768.0f, 32767.0f)));
  }
}

AudioEngine::AudioEngine(const EngineOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->Options = options;
  impl_->Owner = this;
  if (options.MusicLeadFrames > 0 && !options.SoundFont.empty()) {
    Impl& m = *impl_;
    m.Lead = (std::min(options.MusicLeadFrames, 10 * kMixRate) + kBlockFrames - 1) / kBlockFrames * kBlockFrames;
    // Room for the lead and the block that passes it.
    m.AheadCap = size_t(m.Lead) + kBlockFrames;
    m.Ahead.assign(m.AheadCap * kMixChannels, 0.0f);
    m.AheadBlock.assign(size_t(kBlockFrames) * kMixChannels, 0.0f);
    m.Tail.assign(size_t(kMusicFadeFrames) * kMixChannels, 0.0f);
    m.NextTail = m.Tail;
  }
  impl_->Rng.seed(options.Seed ? options.Seed : std::random_device{}());
  if (options.SoundFont.empty()) {
    impl_->SetReady();
  } else {
    Impl* m = impl_.get();
    try {
      impl_->Loader = std::thread([m] {
        m->StartSynth();
        m->SetReady();
      });
    } catch (const std::system_error&) {  // no thread to be had: read it here
      m->StartSynth();
      m->SetReady();
    }
  }
  if (options.OpenDevice && impl_->Lead > 0) {
    Impl* m = impl_.get();
    try {
      impl_->Renderer = std::thread([m] { m->RenderAheadLoop(); });
    } catch (const std::system_error&) {
      // No thread to be had: the mixer renders the music block by block.
    }
  }
  if (options.OpenDevice) {
    Impl* m = impl_.get();
    auto open = [m] {
      m->OpenSdlDevice();
      if (m->Device) SDL_PauseAudioDevice(m->Device, 0);
      m->DeviceOpened.Set();
    };
    try {
      impl_->Opener = std::thread(open);
    } catch (const std::system_error&) {  // no thread to be had: open it here
      open();
    }
  } else {
    impl_->DeviceOpened.Set();
  }
}

AudioEngine::~AudioEngine() {
  if (impl_->Opener.joinable()) impl_->Opener.join();
  if (impl_->Loader.joinable()) impl_->Loader.join();
  if (impl_->Device) SDL_CloseAudioDevice(impl_->Device);  // the callback has stopped when this returns
  if (impl_->Renderer.joinable()) {
    {
      std::lock_guard<std::mutex> lock(impl_->Lock);
      impl_->Quit = true;
    }
    impl_->RenderWanted.notify_all();
    impl_->Renderer.join();
  }
  if (impl_->Resampler) soxr_delete(impl_->Resampler);
  if (impl_->SdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  {
    std::lock_guard<std::mutex> lock(impl_->Lock);
    if (impl_->Player) delete_fluid_player(impl_->Player);
    impl_->Player = nullptr;
  }
  if (impl_->Synth) delete_fluid_synth(impl_->Synth);
  if (impl_->Settings) delete_fluid_settings(impl_->Settings);
}

void AudioEngine::PlayWave(const std::string& name, const std::string& path) {
  Impl& m = *impl_;
  // The wave's converters and the device's opening share the audio library's
  // set-up; the opening, begun at start-up, has long been done by now.
  m.WaitUntilDeviceOpen();
  std::shared_ptr<const Wave> wave;
  try {
    const std::string resolved = ResolvePath(path);
    std::lock_guard<std::mutex> cache(m.CacheLock);
    auto it = m.Cache.find(resolved);
    if (it != m.Cache.end()) {
      wave = it->second;
    } else if (auto bytes = ReadSmallFile(resolved, kMaxWaveFileBytes)) {
      wave = DecodeWave(*bytes);
      if (wave) m.Cache.emplace(resolved, wave);
    }
  } catch (const std::bad_alloc&) {
    wave = nullptr;  // no room to decode it: played as a file that cannot be played
  }
  const auto& varied = m.Options.VariedEffects;
  const bool vary = (m.Options.PitchSpread > 0 || m.Options.GainSpreadDb > 0) &&
                    std::find(varied.begin(), varied.end(), name) != varied.end();
  const auto lock = m.Turn();
  m.FadeOut(m.Effect);
  if (wave && !wave->Samples.empty()) {
    m.Effect.Sound = std::move(wave);
    if (vary) {
      m.Effect.Step = 1.0 + std::uniform_real_distribution<double>(-m.Options.PitchSpread, m.Options.PitchSpread)(m.Rng);
      const double db =
          std::uniform_real_distribution<double>(-m.Options.GainSpreadDb, m.Options.GainSpreadDb)(m.Rng);
      m.Effect.Gain = static_cast<float>(std::pow(10.0, db / 20.0));
    }
  }
}

void AudioEngine::SetMixLevels(const MixLevels& levels) {
  auto level = [](double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0); };
  impl_->MusicLevel.store(level(levels.Music), std::memory_order_relaxed);
  impl_->EffectsLevel.store(level(levels.Effects), std::memory_order_relaxed);
}

int32_t AudioEngine::StopAll() {
  const auto lock = impl_->Turn();
  // A normal end still waiting speaks of music that is now gone: restarting
  // it would start nothing or the wrong piece.
  auto& q = impl_->Notices;
  q.erase(std::remove(q.begin(), q.end(), int(kNoticeSuccessful)), q.end());
  impl_->EndPlay(kNoticeAborted);
  impl_->DropAhead();
  impl_->DropPlayer();
  impl_->OpenBytes.clear();
  impl_->IsOpen = false;
  return kMusicOk;
}

int32_t AudioEngine::Open(const std::string& path) {
  StopAll();
  impl_->WaitUntilReady();
  impl_->WaitUntilDeviceOpen();
  if (!impl_->Synth || (impl_->Options.OpenDevice && !impl_->Device)) return kMusicNoDevice;
  const std::string resolved = ResolvePath(path);
  if (!IsRegularFile(resolved)) return kMusicFileNotFound;
  struct stat st;
  if (::stat(resolved.c_str(), &st) == 0 && st.st_size > kMaxMidiFileBytes) return kMusicFileTooBig;
  try {
    auto bytes = ReadSmallFile(resolved, kMaxMidiFileBytes);
    if (!bytes) return kMusicFileNotFound;
    const auto info = ParseMidi(*bytes);
    if (!info) return kMusicNotMidi;
    const auto lock = impl_->Turn();
    impl_->OpenTicks = info->TotalTicks;
    impl_->OpenBytes = std::move(*bytes);
    impl_->IsOpen = true;
    return kMusicOk;
  } catch (const std::bad_alloc&) {
    return kMusicFileTooBig;  // no room to hold it: the game plays on without it
  }
}

int32_t AudioEngine::PlayFromStart(bool notify) {
  const auto lock = impl_->Turn();
  Impl& m = *impl_;
  if (!m.IsOpen) return kMusicNotOpen;
  m.EndPlay(kNoticeSuperseded);
  m.DropAhead();
  m.DropPlayer();
  m.ResetChannels();
  m.Player = new_fluid_player(m.Synth);
  if (!m.Player) return kMusicCannotStart;
  m.Loaded = false;
  m.Overtime = 0;
  m.PlayerTicks = -1;
  fluid_player_set_tick_callback(m.Player, VarnokTickCallback, &m.Loaded);
  if (fluid_player_add_mem(m.Player, m.OpenBytes.data(), m.OpenBytes.size()) != FLUID_OK ||
      fluid_player_play(m.Player) != FLUID_OK) {
    delete_fluid_player(m.Player);
    m.Player = nullptr;
    return kMusicCannotStart;
  }
  m.Playing = true;
  m.Sequencing = true;
  m.Notify = notify;
  m.QuietFrames = 0;
  ++m.Plays;
  m.WakeRenderer();
  return kMusicOk;
}

bool AudioEngine::TakeNotice(int& flags) {
  const auto lock = impl_->Turn();
  if (impl_->Notices.empty()) return false;
  flags = impl_->Notices.front();
  impl_->Notices.pop_front();
  return true;
}

void AudioEngine::SetNoticeHook(std::function<void()> hook) {
  const auto lock = impl_->Turn();
  impl_->NoticeHook = std::move(hook);
}

void AudioEngine::Render(int16_t* out, int frames) {
  const auto lock = impl_->Turn();
  int done = 0;
  while (done < frames) {
    const int n = std::min(kBlockFrames, frames - done);
    impl_->RenderBlock(out + static_cast<size_t>(done) * kMixChannels, n);
    done += n;
  }
  impl_->Rendered.fetch_add(frames, std::memory_order_relaxed);
}

bool AudioEngine::HasDevice() const {
  impl_->WaitUntilDeviceOpen();
  return impl_->Device != 0;
}
std::string AudioEngine::DriverName() const {
  impl_->WaitUntilDeviceOpen();
  return impl_->Driver;
}
bool AudioEngine::HasInstruments() const {
  impl_->WaitUntilReady();
  return impl_->Synth != nullptr;
}
int AudioEngine::DeviceBufferFrames() const {
  impl_->WaitUntilDeviceOpen();
  return impl_->DeviceFrames;
}

bool AudioEngine::IsOpen() const {
  const auto lock = impl_->Turn();
  return impl_->IsOpen;
}
bool AudioEngine::IsPlaying() const {
  const auto lock = impl_->Turn();
  return impl_->Playing;
}
bool AudioEngine::EffectIsPlaying() const {
  const auto lock = impl_->Turn();
  return impl_->Effect.Sound != nullptr;
}
int64_t AudioEngine::FramesRendered() const { return impl_->Rendered.load(std::memory_order_relaxed); }
int AudioEngine::PlaysStarted() const {
  const auto lock = impl_->Turn();
  return impl_->Plays;
}

}  // namespace platform::audio
