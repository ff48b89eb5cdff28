#include "platform/audio/audio_engine.h"
#include "platform/audio/synth_settings.h"

#include <SDL.h>
#include <fluidsynth.h>
#include <pthread.h>
#include <semaphore.h>
#include <soxr.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <malloc.h>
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

#include <boost/lockfree/spsc_queue.hpp>

#include "platform/audio/effect_mixer.h"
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
// The most music frames on their way to the device's callback (the largest
// buffer a card is asked for and a block more), and the most effects.
constexpr int kMaxQueueFrames = 8192 + 2 * kBlockFrames;
constexpr size_t kEffectQueueLength = 64;
constexpr uint64_t kNoEnd = ~uint64_t(0);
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
constexpr float kCeiling = kLimiterCeiling;
// The effects' power (of full scale, over a third of a second) at which the
// music starts to give way, and the effects themselves are levelled: one
// effect at its loudest stands about at -13 dB.
constexpr float kDuckFromDb = -18, kLevelFromDb = -16.5;
const float kLimiterRelease = std::exp(-1.0f / (0.08f * kMixRate));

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
  // A wave whose two sides came out the same (every mono file) is kept as
  // one: the same samples heard, in half the memory.
  bool same = true;
  for (size_t i = 0; same && i < wave->Samples.size(); i += kMixChannels) same = wave->Samples[i] == wave->Samples[i + 1];
  if (same && !wave->Samples.empty()) {
    for (size_t i = 0; i < wave->Samples.size() / kMixChannels; ++i) wave->Samples[i] = wave->Samples[i * kMixChannels];
    wave->Samples.resize(wave->Samples.size() / kMixChannels);
    wave->Samples.shrink_to_fit();
    wave->Channels = 1;
  }
  return wave;
}


}  // namespace

std::string DefaultSoundFont() {
  for (const char* p : {kChosenSoundFont, "/usr/share/sounds/sf2/default-GM.sf2"}) {
    struct stat st;
    if (::stat(p, &st) == 0 && S_ISREG(st.st_mode)) return p;
  }
  return {};
}

fluid_synth_t* NewSynthesiser(const EngineOptions& options, fluid_settings_t** settings) {
  *settings = nullptr;
  if (options.SoundFont.empty()) return nullptr;
  // The soundfont is read by a synthesiser of its own, the least one can be,
  // and handed to the one that plays: the reading's passing pieces are freed
  // before the player's voices and effects are made, which then take their
  // place instead of standing beside them at the load's peak.
  EngineOptions least = options;
  least.Polyphony = 1;
  least.Reverb = least.Chorus = false;
  fluid_settings_t* readerSettings = NewSynthSettings(least);
  fluid_synth_t* reader = readerSettings ? new_fluid_synth(readerSettings) : nullptr;
  fluid_sfont_t* font = nullptr;
  if (reader) {
    SingleThreadedLoad oneThread;
    const int id = fluid_synth_sfload(reader, options.SoundFont.c_str(), 0);
    if (id != FLUID_FAILED) font = fluid_synth_get_sfont_by_id(reader, id);
  }
  // The reading's passing pieces go back to the system before the player's
  // own are made, which fault in only the pages they use.
  malloc_trim(0);
  // The reader owns the soundfont until the player has taken it.
  fluid_settings_t* own = font ? NewSynthSettings(options) : nullptr;
  fluid_synth_t* synth = own ? new_fluid_synth(own) : nullptr;
  if (synth) {
    // Taken as a load of it is (the first number, every channel's program
    // chosen again from it).
    fluid_synth_remove_sfont(reader, font);
    if (fluid_synth_add_sfont(synth, font) == FLUID_FAILED) {
      fluid_synth_add_sfont(reader, font);
      delete_fluid_synth(synth);
      synth = nullptr;
    }
  }
  if (reader) delete_fluid_synth(reader);
  if (readerSettings) delete_fluid_settings(readerSettings);
  if (!synth) {
    if (own) delete_fluid_settings(own);
    return nullptr;
  }
  *settings = own;
  return synth;
}

struct AudioEngine::Impl {
  EngineOptions Options;

  bool SdlAudio = false;
  SDL_AudioDeviceID Device = 0;
  std::string Driver;
  int DeviceFrames = 0;

  // Something done once on another thread, that others wait for or look at.
  struct Latch {
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    bool Done = false;
    void Wait() const {
      std::unique_lock<std::mutex> lock(Lock);
      Changed.wait(lock, [this] { return Done; });
    }
    bool IsSet() const {
      std::lock_guard<std::mutex> lock(Lock);
      return Done;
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

  // The soundfont's read: the synthesiser's fields below are the loader's
  // until SynthReady is set.
  std::thread Loader;
  Latch SynthReady;
  void WaitUntilReady() const { SynthReady.Wait(); }

  // ---- The music side: the synthesiser, the music rendered ahead and the
  // watch over the piece. With a device the music thread alone touches it;
  // without one, whoever holds Side (the owner's Render and the music calls).
  std::mutex Side;
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
  // The synthesiser's own rate, and the resampler to the mixer's when they differ.
  int SynthRate = kMixRate;
  soxr_t Resampler = nullptr;
  std::vector<float> SynthBlock;
  static size_t SynthInput(void* impl, soxr_in_t* frames, size_t wanted);
  void RenderSynth(float* mix, int frames);
  int64_t QuietFrames = 0;

  // Music rendered ahead of the output: a ring of frames at the mixer's
  // rate, taken in order. MusicMade counts every frame of music made (less
  // what was dropped), MusicHeard every one the mixer has taken.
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

  fluid_player_t* Player = nullptr;
  bool Sequencing = false;  // the synthesiser plays a piece, and has not seen its end
  uint32_t SequenceSerial = 0;  // which play that is
  bool Loaded = false;  // the sequencer has read the piece and started its clock
  int64_t SequenceTicks = 0;  // its length as we parsed it
  int64_t Overtime = 0;
  // The sequencer's length of the playing piece, asked once its clock runs:
  // the library walks every event of every track to answer, and the piece
  // cannot change under a play. -1: not asked yet.
  int PlayerTicks = -1;
  void SequenceEnded(int flags) {
    Sequencing = false;
    End = EndMark{MusicMade, flags};
  }
  // A play or a stop, as the music side carries it out.
  struct PlayOrder {
    std::shared_ptr<const std::string> Bytes;
    int64_t Ticks = 0;
    uint32_t Serial = 0;
  };
  void StopMusic();
  int32_t StartMusic(const PlayOrder& order);
  void DropPlayer();
  void ResetChannels();
  void WatchMusic(int frames);
  bool AnyNoteHeld();
  std::vector<fluid_voice_t*> Voices;
  // Without a device: the music of one block of the mix, as the owner renders it.
  void MusicBlock(float* mix, int frames);

  // ---- What the callers see, and the orders on their way to the music
  // thread. Control is held for a few steps at a time, never while rendering,
  // and never by the device's callback.
  mutable std::mutex Control;
  std::condition_variable OrderTaken;
  struct Order {
    bool Play = false;  // false: stop
    PlayOrder What;
  };
  std::vector<Order> Orders;
  uint64_t OrdersGiven = 0, OrdersTaken = 0;
  bool IsOpen = false;
  std::shared_ptr<const std::string> OpenBytes;
  int64_t OpenTicks = 0;
  double OpenSeconds = 0;
  bool Playing = false;  // the play is heard: it has not ended, failed or been stopped
  bool Notify = false;
  uint32_t Serial = 0;  // of the latest play
  int Plays = 0;
  std::deque<int> Notices;
  std::function<void()> NoticeHook;
  bool Quit = false;
  void Post(int flags) {
    if (Notices.size() >= kMaxWaitingNotices) return;
    try {
      Notices.push_back(flags);
      if (NoticeHook) NoticeHook();
    } catch (const std::bad_alloc&) {
      // No room for the notice: the music plays on unrepeated rather than
      // the music's thread ending the program.
    }
  }
  // Ends the current play (Control held): its pending notice reports flags.
  void EndPlay(int flags) {
    if (Playing && Notify) Post(flags);
    Playing = false;
    Notify = false;
  }
  // The play serial has ended, as the output heard it.
  void PlayEnded(uint32_t serial, int flags) {
    std::lock_guard<std::mutex> lock(Control);
    if (serial == Serial) EndPlay(flags);
  }
  // Hands a stop or a play to the music thread and waits until it has been
  // carried out (a play whose soundfont is still being read: until it is put
  // by to start once it is there).
  void Give(Order order);

  // ---- With a device: the music thread and what passes between it and the
  // device's callback, none of it behind a lock.
  std::thread MusicThread;
  sem_t Wake;  // posted by the callback, the callers and the loader; the music thread waits on it
  bool WakeMade = false;
  void WakeMusic() {
    if (WakeMade) sem_post(&Wake);
  }
  void MusicLoop();
  // Music frames on their way to the callback: the music thread pushes, the
  // callback pops. Held short (QueueFrames) so that a change is soon heard.
  boost::lockfree::spsc_queue<float> Queue{size_t(kMaxQueueFrames) * kMixChannels};
  int QueueFrames = 0;
  int64_t Pushed = 0;                   // music frames pushed, by the music thread
  std::atomic<int64_t> Heard{0};        // music frames the callback has taken
  std::atomic<int64_t> ChangeHeardAt{-1};  // where the latest play or stop is heard from
  std::atomic<int64_t> EndHeardAt{-1};     // where the latest end was found reached
  std::atomic<int64_t> EndSeenAt{-1};      // the callback's: where it found EndReached, handed with it
  // The end the output is to reach (play serial and frame, packed), and the
  // one the callback has found it reached; kNoEnd for none.
  std::atomic<uint64_t> EndAt{kNoEnd}, EndReached{kNoEnd};
  static uint64_t EndKey(uint32_t serial, int64_t at) {
    return (uint64_t(serial & 0xFFFFFF) << 40) | (uint64_t(at) & ((uint64_t(1) << 40) - 1));
  }
  static int64_t EndFrame(uint64_t key) { return int64_t(key & ((uint64_t(1) << 40) - 1)); }
  uint64_t PublishedEnd = kNoEnd;
  void PublishEnd();
  bool SynthSeen = false;  // the music thread has seen the soundfont's read done
  std::optional<PlayOrder> PendingPlay;  // a play that waits for the soundfont
  bool Bursting = false;  // rendering ahead, from half the lead until it is full
  void CarryOut(std::vector<Order>& orders);
  void TakeReachedEnd();
  // Keeps the queue to the callback full; true while rendering ahead wants
  // another block straight away.
  bool FeedQueue();
  std::vector<float> Chunk = std::vector<float>(size_t(kBlockFrames) * kMixChannels);

  // ---- The mixer, on the device's callback (or the owner's Render).
  std::vector<float> Mix = std::vector<float>(size_t(kBlockFrames) * kMixChannels);
  EffectMixer Effects;
  // The player's levels: set from any thread, ramped to by the mixer over a
  // block. The effects are mixed apart first, so that each has its own level.
  std::atomic<float> MusicLevel{1}, EffectsLevel{1};
  float MusicNow = 1, EffectsNow = 1;
  std::vector<float> EffectsMix = std::vector<float>(size_t(kBlockFrames) * kMixChannels);
  float Limit = 0;  // the limiter's envelope
  // The effects' power, followed slowly up (one shot hardly moves it) and
  // quicker down (the music is back soon after the last): the music ducks
  // under it, and dense effects are levelled by it.
  float EffectsDense = 0;
  float DuckNow = 1, LevelNow = 1, LevelDbNow = 0;
  std::atomic<float> DuckHeard{1};
  std::atomic<bool> Ducking{true};
  // Effects asked for, on their way to the callback.
  boost::lockfree::spsc_queue<EffectStart, boost::lockfree::capacity<kEffectQueueLength>> EffectQueue;
  std::atomic<bool> EffectSounding{false};
  void DeviceRender(int16_t* out, int frames);
  // Adds the effects and turns the block into the output's samples.
  void FinishBlock(float* mix, int16_t* out, int frames);

  // Effects: the cache belongs to the callers; it keeps every wave that
  // plays, so the mixer never frees one.
  std::mutex CacheLock;
  std::map<std::string, std::shared_ptr<const Wave>> Cache;
  std::mutex Asking;  // the callers of PlayWave take turns: one producer for the effect queue
  std::minstd_rand Rng;

  std::atomic<int64_t> Rendered{0};

  void StartSynth();
  void OpenSdlDevice();
};

void AudioEngine::Impl::StartSynth() {
  if (Options.SoundFont.empty()) return;
  // The synthesiser library fills its shared tables when the first synth is
  // made, without a guard, and the soundfont load's thread count is the
  // process's: engines starting side by side (the sound table renders ten at
  // once) take turns here.
  static std::mutex starting;
  std::lock_guard<std::mutex> turn(starting);
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = NewSynthesiser(Options, &settings);
  if (!synth) return;
  const int rate = SynthesiserRate(Options);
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
  std::lock_guard<std::mutex> lock(Side);
  SynthRate = rate;
  Resampler = resampler;
  SynthBlock.assign(static_cast<size_t>(kSynthStepMax) * kMixChannels, 0.0f);
  // Room for every voice the synthesiser can hold: the mixer allocates nothing.
  Voices.assign(static_cast<size_t>(std::max(fluid_synth_get_polyphony(synth), 1)) + 1, nullptr);
  Settings = settings;
  Synth = synth;
}

extern "C" void VarnokAudioCallback(void* userdata, Uint8* stream, int len) {
  static_cast<AudioEngine::Impl*>(userdata)->DeviceRender(reinterpret_cast<int16_t*>(stream),
                                                         len / int(sizeof(int16_t) * kMixChannels));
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
    want.userdata = this;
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
  if (total == 0 && SequenceTicks > 0) {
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

void AudioEngine::Impl::StopMusic() {
  Sequencing = false;
  End.reset();
  DropAhead();
  DropPlayer();
}

int32_t AudioEngine::Impl::StartMusic(const PlayOrder& order) {
  Sequencing = false;
  End.reset();
  DropAhead();
  DropPlayer();
  ResetChannels();
  Player = new_fluid_player(Synth);
  if (!Player) return kMusicCannotStart;
  Loaded = false;
  Overtime = 0;
  PlayerTicks = -1;
  SequenceTicks = order.Ticks;
  fluid_player_set_tick_callback(Player, VarnokTickCallback, &Loaded);
  if (fluid_player_add_mem(Player, order.Bytes->data(), order.Bytes->size()) != FLUID_OK ||
      fluid_player_play(Player) != FLUID_OK) {
    delete_fluid_player(Player);
    Player = nullptr;
    return kMusicCannotStart;
  }
  Sequencing = true;
  SequenceSerial = order.Serial;
  QuietFrames = 0;
  return kMusicOk;
}

void AudioEngine::Impl::MusicBlock(float* mix, int frames) {
  // The music: what was rendered ahead, then (the piece has ended, or none
  // plays) what the synthesiser makes now.
  int have = 0;
  while (have < frames) {
    if (AheadCount > 0) {
      const int n = static_cast<int>(std::min<size_t>(AheadCount, size_t(frames - have)));
      TakeAhead(mix + size_t(have) * kMixChannels, size_t(n));
      have += n;
    } else if (RenderingAhead()) {
      FillAhead(size_t(Lead));  // run dry: rendered here, as far as it goes
    } else {
      RenderMusic(mix + size_t(have) * kMixChannels, frames - have);
      have = frames;
    }
  }
  MusicHeard += frames;
  if (End && MusicHeard >= End->At) {
    const int flags = End->Flags;
    End.reset();
    EndHeardAt.store(MusicHeard, std::memory_order_relaxed);
    PlayEnded(SequenceSerial, flags);
  }
  TailAt += BlendTail(mix, frames);
}

void AudioEngine::Impl::FinishBlock(float* mix, int16_t* out, int frames) {
  const size_t samples = static_cast<size_t>(frames) * kMixChannels;
  float* fx = EffectsMix.data();
  std::fill(fx, fx + samples, 0.0f);
  Effects.MixInto(fx, frames);
  // The levels move to what the player set over this block, never in a step.
  const float musicTo = MusicLevel.load(std::memory_order_relaxed);
  const float effectsTo = EffectsLevel.load(std::memory_order_relaxed);
  const float musicStep = (musicTo - MusicNow) / float(frames), effectsStep = (effectsTo - EffectsNow) / float(frames);
  // The effects' power in this block, as the player hears them.
  double power = 0;
  for (size_t i = 0; i < samples; ++i) power += double(fx[i]) * fx[i];
  power = power / double(samples) * double(effectsTo) * effectsTo;
  const float blockSeconds = float(frames) / float(kMixRate);
  auto follow = [&](float& env, float attackS, float releaseS) {
    const float tau = float(power) > env ? attackS : releaseS;
    env += (float(power) - env) * (1.0f - std::exp(-blockSeconds / tau));
  };
  // Over a third of a second: one effect hardly moves it, a run of them does.
  follow(EffectsDense, 0.3f, 0.15f);
  auto db = [](float p) { return p > 1e-12f ? 10.0f * std::log10(p) : -120.0f; };
  const float dense = db(EffectsDense);
  // Under dense effects the music gives way: by what they stand over kDuckFromDb, up to kMostDuckDb.
  const float duckDb =
      Ducking.load(std::memory_order_relaxed) ? std::clamp(dense - kDuckFromDb, 0.0f, float(kMostDuckDb)) : 0.0f;
  // And dense effects are held at about what one effect comes to: turned
  // down by all they stand over kLevelFromDb, up to 12 dB.
  const float levelDb = Effects.Voices() >= 2 ? std::clamp(dense - kLevelFromDb, 0.0f, 12.0f) : LevelDbNow;
  LevelDbNow = levelDb;
  const float duckTo = std::pow(10.0f, -duckDb / 20.0f), levelTo = std::pow(10.0f, -levelDb / 20.0f);
  const float duckStep = (duckTo - DuckNow) / float(frames), levelStep = (levelTo - LevelNow) / float(frames);
  for (size_t i = 0; i < samples; i += kMixChannels) {
    MusicNow += musicStep;
    EffectsNow += effectsStep;
    DuckNow += duckStep;
    LevelNow += levelStep;
    const float music = MusicNow * DuckNow, effects = EffectsNow * LevelNow;
    for (int c = 0; c < kMixChannels; ++c) mix[i + c] = mix[i + c] * music + fx[i + c] * effects;
  }
  MusicNow = musicTo;
  EffectsNow = effectsTo;
  DuckNow = duckTo;
  LevelNow = levelTo;
  DuckHeard.store(duckTo, std::memory_order_relaxed);
  for (size_t i = 0; i < samples; i += kMixChannels) {
    const float peak = std::max(std::fabs(mix[i]), std::fabs(mix[i + 1]));
    Limit = std::max(peak, Limit * kLimiterRelease);
    const float gain = Limit > kCeiling ? kCeiling / Limit * 32767.0f : 32767.0f;
    for (int c = 0; c < kMixChannels; ++c)
      out[i + c] = static_cast<int16_t>(std::lrint(std::clamp(mix[i + c] * gain, -32768.0f, 32767.0f)));
  }
}

void AudioEngine::Impl::DeviceRender(int16_t* out, int frames) {
  EffectStart start;
  while (EffectQueue.pop(start)) Effects.Start(start);
  int done = 0;
  while (done < frames) {
    const int n = std::min(kBlockFrames, frames - done);
    float* mix = Mix.data();
    // What the music thread has not made in time is silence; the music goes
    // on from where it was when it comes.
    const size_t got = Queue.pop(mix, size_t(n) * kMixChannels);
    std::fill(mix + got, mix + size_t(n) * kMixChannels, 0.0f);
    const int64_t heard = Heard.load(std::memory_order_relaxed) + int64_t(got / kMixChannels);
    Heard.store(heard, std::memory_order_release);
    const uint64_t end = EndAt.load(std::memory_order_acquire);
    if (end != kNoEnd && EndFrame(end) <= heard && EndReached.load(std::memory_order_relaxed) != end) {
      EndSeenAt.store(heard, std::memory_order_relaxed);
      EndReached.store(end, std::memory_order_release);
      WakeMusic();
    }
    FinishBlock(mix, out + size_t(done) * kMixChannels, n);
    done += n;
  }
  EffectSounding.store(Effects.EffectIsPlaying(), std::memory_order_relaxed);
  Rendered.fetch_add(frames, std::memory_order_relaxed);
  WakeMusic();  // to fill the queue up again
}

void AudioEngine::Impl::PublishEnd() {
  const uint64_t key = End ? EndKey(SequenceSerial, End->At) : kNoEnd;
  if (key == PublishedEnd) return;
  PublishedEnd = key;
  EndAt.store(key, std::memory_order_release);
}

void AudioEngine::Impl::TakeReachedEnd() {
  const uint64_t reached = EndReached.exchange(kNoEnd, std::memory_order_acq_rel);
  if (reached == kNoEnd || !End || reached != EndKey(SequenceSerial, End->At)) return;
  const int flags = End->Flags;
  End.reset();
  PublishEnd();
  EndHeardAt.store(EndSeenAt.load(std::memory_order_relaxed), std::memory_order_relaxed);
  PlayEnded(SequenceSerial, flags);
}

void AudioEngine::Impl::CarryOut(std::vector<Order>& orders) {
  for (Order& order : orders) {
    if (!order.Play) {
      PendingPlay.reset();
      StopMusic();
    } else if (!SynthSeen) {
      PendingPlay = std::move(order.What);  // started once the soundfont is read
      continue;
    } else if (!Synth || StartMusic(order.What) != kMusicOk) {
      PlayEnded(order.What.Serial, kNoticeFailure);
    }
    PublishEnd();
    ChangeHeardAt.store(Pushed, std::memory_order_relaxed);
  }
}

bool AudioEngine::Impl::FeedQueue() {
  // (Until the soundfont is read there is no music, and the callback's
  // silence is none of it.)
  while (SynthSeen && QueueFrames > 0 && Pushed + kBlockFrames - Heard.load(std::memory_order_acquire) <= QueueFrames) {
    float* chunk = Chunk.data();
    int n = kBlockFrames;
    if (AheadCount == 0 && RenderingAhead()) FillAhead(kBlockFrames);  // run dry
    if (AheadCount > 0) {
      n = static_cast<int>(std::min<size_t>(AheadCount, kBlockFrames));
      TakeAhead(chunk, size_t(n));
    } else {
      RenderMusic(chunk, n);
    }
    TailAt += BlendTail(chunk, n);
    Queue.push(chunk, size_t(n) * kMixChannels);  // there is room: only this thread pushes
    Pushed += n;
    PublishEnd();
  }
  // Rendering ahead goes in bursts, from half the lead until it is full, a
  // block at a time so that orders and the queue are seen to in between.
  if (!SynthSeen || !RenderingAhead()) {
    Bursting = false;
    return false;
  }
  if (!Bursting && AheadCount * 2 <= size_t(Lead)) Bursting = true;
  if (Bursting && AheadCount < size_t(Lead)) {
    FillAhead(AheadCount + kBlockFrames);
    PublishEnd();
    return true;
  }
  Bursting = false;
  return false;
}

void AudioEngine::Impl::MusicLoop() {
  pthread_setname_np(pthread_self(), "VarnokMusic");
  std::vector<Order> orders;
  bool deviceSeen = false;
  for (;;) {
    uint64_t given = 0;
    {
      std::lock_guard<std::mutex> lock(Control);
      if (Quit) return;
      orders.swap(Orders);
      given = OrdersGiven;
    }
    if (!SynthSeen && SynthReady.IsSet()) SynthSeen = true;
    if (SynthSeen && PendingPlay) {
      std::vector<Order> waiting(1, Order{true, std::move(*PendingPlay)});
      PendingPlay.reset();
      CarryOut(waiting);
    }
    CarryOut(orders);
    orders.clear();
    {
      std::lock_guard<std::mutex> lock(Control);
      OrdersTaken = given;
    }
    OrderTaken.notify_all();
    if (!deviceSeen && DeviceOpened.IsSet()) deviceSeen = true;
    TakeReachedEnd();
    if (deviceSeen && FeedQueue()) continue;
    while (sem_wait(&Wake) != 0 && errno == EINTR) {
    }
  }
}

void AudioEngine::Impl::Give(Order order) {
  std::unique_lock<std::mutex> lock(Control);
  Orders.push_back(std::move(order));
  const uint64_t mine = ++OrdersGiven;
  lock.unlock();
  WakeMusic();
  lock.lock();
  OrderTaken.wait(lock, [&] { return OrdersTaken >= mine; });
}

AudioEngine::AudioEngine(const EngineOptions& options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.Options = options;
  if (options.MusicLeadFrames > 0 && !options.SoundFont.empty()) {
    m.Lead = (std::min(options.MusicLeadFrames, 10 * kMixRate) + kBlockFrames - 1) / kBlockFrames * kBlockFrames;
    // Room for the lead and the block that passes it.
    m.AheadCap = size_t(m.Lead) + kBlockFrames;
    m.Ahead.assign(m.AheadCap * kMixChannels, 0.0f);
    m.AheadBlock.assign(size_t(kBlockFrames) * kMixChannels, 0.0f);
    m.Tail.assign(size_t(kMusicFadeFrames) * kMixChannels, 0.0f);
    m.NextTail = m.Tail;
  }
  m.Rng.seed(options.Seed ? options.Seed : std::random_device{}());
  if (options.OpenDevice) m.WakeMade = sem_init(&m.Wake, 0, 0) == 0;
  Impl* p = &m;
  auto load = [p] {
    p->StartSynth();
    // What the reader synthesiser and its settings held goes back to the
    // system too (the reading's passing pieces went before the player was made).
    malloc_trim(0);
    p->SynthReady.Set();
    p->WakeMusic();
  };
  if (options.SoundFont.empty()) {
    m.SynthReady.Set();
  } else {
    try {
      m.Loader = std::thread(load);
    } catch (const std::system_error&) {  // no thread to be had: read it here
      load();
    }
  }
  if (options.OpenDevice && m.WakeMade) {
    try {
      m.MusicThread = std::thread([p] { p->MusicLoop(); });
    } catch (const std::system_error&) {
      // No thread to be had: effects play, and the music cannot be opened.
    }
  }
  if (options.OpenDevice) {
    auto open = [p] {
      p->OpenSdlDevice();
      // The queue holds a device buffer and a block more: the music thread
      // has a block's time to fill it again after each callback.
      const int buffer = (std::max(p->DeviceFrames, kBlockFrames) + kBlockFrames - 1) / kBlockFrames * kBlockFrames;
      p->QueueFrames = p->Device ? std::min(buffer + kBlockFrames, kMaxQueueFrames) : 0;
      if (p->Device) SDL_PauseAudioDevice(p->Device, 0);
      p->DeviceOpened.Set();
      p->WakeMusic();
    };
    try {
      m.Opener = std::thread(open);
    } catch (const std::system_error&) {  // no thread to be had: open it here
      open();
    }
  } else {
    m.DeviceOpened.Set();
  }
}

AudioEngine::~AudioEngine() {
  Impl& m = *impl_;
  if (m.Opener.joinable()) m.Opener.join();
  if (m.Loader.joinable()) m.Loader.join();
  if (m.Device) SDL_CloseAudioDevice(m.Device);  // the callback has stopped when this returns
  if (m.MusicThread.joinable()) {
    {
      std::lock_guard<std::mutex> lock(m.Control);
      m.Quit = true;
    }
    m.WakeMusic();
    m.MusicThread.join();
  }
  if (m.WakeMade) sem_destroy(&m.Wake);
  if (m.Resampler) soxr_delete(m.Resampler);
  if (m.SdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (m.Player) delete_fluid_player(m.Player);
  m.Player = nullptr;
  if (m.Synth) delete_fluid_synth(m.Synth);
  if (m.Settings) delete_fluid_settings(m.Settings);
}

void AudioEngine::PlayWave(const std::string& name, const std::string& path) { Ask(name, path, EffectStart{}); }

void AudioEngine::PlayEffect(const std::string& name, const std::string& path, const EffectPlacement& at) {
  EffectStart start;
  start.Alone = false;
  start.Priority = at.Priority;
  start.Pan = static_cast<float>(std::isfinite(at.Pan) ? std::clamp(at.Pan, -1.0, 1.0) : 0.0);
  start.DelayFrames = static_cast<int>(std::clamp<int64_t>(int64_t(at.DelayMs) * kMixRate / 1000, 0, 10 * kMixRate));
  Ask(name, path, start);
}

double AudioEngine::MusicDuckDb() const {
  const float g = impl_->DuckHeard.load(std::memory_order_relaxed);
  return g > 0 ? -20.0 * std::log10(double(g)) : 120.0;
}

void AudioEngine::Ask(const std::string& name, const std::string& path, const EffectStart& how) {
  Impl& m = *impl_;
  EffectStart start = how;
  // The wave's converters and the device's opening share the audio library's
  // set-up; the opening, begun at start-up, has long been done by now.
  m.WaitUntilDeviceOpen();
  const Wave* wave = nullptr;
  try {
    const std::string resolved = ResolvePath(path);
    std::lock_guard<std::mutex> cache(m.CacheLock);
    auto it = m.Cache.find(resolved);
    if (it != m.Cache.end()) {
      wave = it->second.get();
    } else if (auto bytes = ReadSmallFile(resolved, kMaxWaveFileBytes)) {
      if (auto decoded = DecodeWave(*bytes)) {
        wave = decoded.get();
        m.Cache.emplace(resolved, std::move(decoded));
      }
    }
  } catch (const std::bad_alloc&) {
    wave = nullptr;  // no room to decode it: played as a file that cannot be played
  }
  const auto& varied = m.Options.VariedEffects;
  const bool vary = (m.Options.PitchSpread > 0 || m.Options.GainSpreadDb > 0) &&
                    std::find(varied.begin(), varied.end(), name) != varied.end();
  std::lock_guard<std::mutex> asking(m.Asking);
  start.Sound = wave;
  if (wave && !wave->Samples.empty() && vary) {
    start.Step = 1.0 + std::uniform_real_distribution<double>(-m.Options.PitchSpread, m.Options.PitchSpread)(m.Rng);
    const double db = std::uniform_real_distribution<double>(-m.Options.GainSpreadDb, m.Options.GainSpreadDb)(m.Rng);
    start.Gain = static_cast<float>(std::pow(10.0, db / 20.0));
  }
  Hand(start);
}

void AudioEngine::StopEffects() {
  impl_->WaitUntilDeviceOpen();
  std::lock_guard<std::mutex> asking(impl_->Asking);
  Hand(EffectStart{});  // alone and without a sound: every effect stops
}

void AudioEngine::Hand(const EffectStart& start) {
  Impl& m = *impl_;
  if (m.Options.OpenDevice) {
    // Full only when the callback has not run for dozens of sounds: this one is lost.
    m.EffectQueue.push(start);
  } else {
    std::lock_guard<std::mutex> side(m.Side);
    m.Effects.Start(start);
  }
}

void AudioEngine::SetMixLevels(const MixLevels& levels) {
  auto level = [](double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0); };
  impl_->MusicLevel.store(level(levels.Music), std::memory_order_relaxed);
  impl_->EffectsLevel.store(level(levels.Effects), std::memory_order_relaxed);
  impl_->Ducking.store(levels.Ducking, std::memory_order_relaxed);
}

int32_t AudioEngine::StopAll() {
  Impl& m = *impl_;
  const bool device = m.Options.OpenDevice;
  std::unique_lock<std::mutex> side(m.Side, std::defer_lock);
  if (!device) {
    side.lock();
    m.StopMusic();
    m.ChangeHeardAt.store(m.MusicHeard, std::memory_order_relaxed);
  }
  {
    std::lock_guard<std::mutex> lock(m.Control);
    // A normal end still waiting speaks of music that is now gone: restarting
    // it would start nothing or the wrong piece.
    auto& q = m.Notices;
    q.erase(std::remove(q.begin(), q.end(), int(kNoticeSuccessful)), q.end());
    m.EndPlay(kNoticeAborted);
    m.OpenBytes.reset();
    m.IsOpen = false;
  }
  if (device && m.MusicThread.joinable()) m.Give(Impl::Order{});
  return kMusicOk;
}

int32_t AudioEngine::Open(const std::string& path) {
  StopAll();
  Impl& m = *impl_;
  if (!m.Options.OpenDevice) {
    m.WaitUntilReady();
    if (!m.Synth) return kMusicNoDevice;
  } else if (!m.MusicThread.joinable() || (m.SynthReady.IsSet() && !m.Synth) ||
             (m.DeviceOpened.IsSet() && !m.Device)) {
    // (What is still being read or opened is taken to come: a play that
    // finds it missing ends with a failure notice.)
    return kMusicNoDevice;
  }
  const std::string resolved = ResolvePath(path);
  if (!IsRegularFile(resolved)) return kMusicFileNotFound;
  struct stat st;
  if (::stat(resolved.c_str(), &st) == 0 && st.st_size > kMaxMidiFileBytes) return kMusicFileTooBig;
  try {
    auto bytes = ReadSmallFile(resolved, kMaxMidiFileBytes);
    if (!bytes) return kMusicFileNotFound;
    const auto info = ParseMidi(*bytes);
    if (!info) return kMusicNotMidi;
    if (TooCostlyToPlay(*info)) return kMusicTooCostly;
    auto piece = std::make_shared<const std::string>(std::move(*bytes));
    std::lock_guard<std::mutex> lock(m.Control);
    m.OpenTicks = info->TotalTicks;
    m.OpenSeconds = info->Seconds;
    m.OpenBytes = std::move(piece);
    m.IsOpen = true;
    return kMusicOk;
  } catch (const std::bad_alloc&) {
    return kMusicFileTooBig;  // no room to hold it: the game plays on without it
  }
}

int32_t AudioEngine::PlayFromStart(bool notify) {
  Impl& m = *impl_;
  const bool device = m.Options.OpenDevice;
  std::unique_lock<std::mutex> side(m.Side, std::defer_lock);
  if (!device) side.lock();
  Impl::Order order{true, {}};
  {
    std::lock_guard<std::mutex> lock(m.Control);
    if (!m.IsOpen) return kMusicNotOpen;
    m.EndPlay(kNoticeSuperseded);
    order.What = Impl::PlayOrder{m.OpenBytes, m.OpenTicks, ++m.Serial};
    if (device) {
      // Heard once the music thread has it, and the soundfont is read.
      m.Playing = true;
      m.Notify = notify;
      ++m.Plays;
    }
  }
  if (device) {
    m.Give(std::move(order));
    return kMusicOk;
  }
  const int32_t result = m.StartMusic(order.What);
  m.ChangeHeardAt.store(m.MusicHeard, std::memory_order_relaxed);
  if (result != kMusicOk) return result;
  std::lock_guard<std::mutex> lock(m.Control);
  m.Playing = true;
  m.Notify = notify;
  ++m.Plays;
  return kMusicOk;
}

bool AudioEngine::TakeNotice(int& flags) {
  std::lock_guard<std::mutex> lock(impl_->Control);
  if (impl_->Notices.empty()) return false;
  flags = impl_->Notices.front();
  impl_->Notices.pop_front();
  return true;
}

void AudioEngine::SetNoticeHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(impl_->Control);
  impl_->NoticeHook = std::move(hook);
}

void AudioEngine::Render(int16_t* out, int frames) {
  Impl& m = *impl_;
  if (m.Options.OpenDevice) {
    m.DeviceRender(out, frames);
    return;
  }
  std::lock_guard<std::mutex> side(m.Side);
  int done = 0;
  while (done < frames) {
    const int n = std::min(kBlockFrames, frames - done);
    float* mix = m.Mix.data();
    m.MusicBlock(mix, n);
    m.FinishBlock(mix, out + static_cast<size_t>(done) * kMixChannels, n);
    done += n;
  }
  m.Rendered.fetch_add(frames, std::memory_order_relaxed);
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
int AudioEngine::MusicQueueFrames() const {
  impl_->WaitUntilDeviceOpen();
  return impl_->QueueFrames;
}

bool AudioEngine::IsOpen() const {
  std::lock_guard<std::mutex> lock(impl_->Control);
  return impl_->IsOpen;
}
bool AudioEngine::IsPlaying() const {
  std::lock_guard<std::mutex> lock(impl_->Control);
  return impl_->Playing;
}
bool AudioEngine::MayRepeat() const {
  std::lock_guard<std::mutex> lock(impl_->Control);
  return impl_->IsOpen && impl_->OpenSeconds >= kShortestRepeatedSeconds;
}
bool AudioEngine::EffectIsPlaying() const {
  Impl& m = *impl_;
  if (m.Options.OpenDevice) return m.EffectSounding.load(std::memory_order_relaxed);
  std::lock_guard<std::mutex> side(m.Side);
  return m.Effects.EffectIsPlaying();
}
int64_t AudioEngine::FramesRendered() const { return impl_->Rendered.load(std::memory_order_relaxed); }
int64_t AudioEngine::MusicFramesHeard() const {
  Impl& m = *impl_;
  if (m.Options.OpenDevice) return m.Heard.load(std::memory_order_acquire);
  std::lock_guard<std::mutex> side(m.Side);
  return m.MusicHeard;
}
int64_t AudioEngine::LastChangeHeardAt() const { return impl_->ChangeHeardAt.load(std::memory_order_relaxed); }
int64_t AudioEngine::LastEndHeardAt() const { return impl_->EndHeardAt.load(std::memory_order_relaxed); }
int AudioEngine::PlaysStarted() const {
  std::lock_guard<std::mutex> lock(impl_->Control);
  return impl_->Plays;
}

}  // namespace platform::audio
