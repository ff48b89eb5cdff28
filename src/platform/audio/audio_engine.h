#pragma once
// The game's audio: one output device, one mixer of our own that renders the
// MIDI synthesiser and adds the one current sound effect. It is the sound
// output behind PlayWav and the music device behind the music module.
//
// On a device, three threads share it and none waits for another's work: the
// device's callback mixes what it is handed (music frames through a
// lock-free queue, effects through another) and takes no lock; the music
// thread owns the synthesiser, carries out plays and stops and renders the
// music, ahead or as it is heard; the callers only hand it orders.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/music_device.h"
#include "platform/sound.h"

namespace platform::audio {

struct EffectStart;

// The mixer's format: 16-bit stereo, interleaved.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;
// Largest wave file we read, and the longest sound we decode one into: a
// header that claims a tiny sample rate would otherwise ask for gigabytes.
inline constexpr long long kMaxWaveFileBytes = 64LL * 1024 * 1024;
inline constexpr int kMaxWaveSeconds = 60;
// A replaced or stopped effect fades out over this many frames (8 ms) instead
// of stopping on whatever sample it had reached.
inline constexpr int kEffectFadeFrames = kMixRate * 8 / 1000;
// The output limiter's ceiling: a sample never passes it, and so the true
// peak between samples stays under -1 dBTP.
inline constexpr float kLimiterCeiling = 0.75f;  // -2.5 dBFS
// The music gives way under dense effects by up to this much, and is back
// within a second of them.
inline constexpr double kMostDuckDb = 6;

// The soundfont the music is balanced for, the file of its own Debian package.
inline constexpr const char* kChosenSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The chosen soundfont; the system's default General MIDI one when it is
// missing; the empty text when there is neither.
std::string DefaultSoundFont();

struct EngineOptions {
  // True: open the sound card (SDL's dummy driver when there is none), which
  // calls the mixer on its own. False: nothing is heard; whoever owns the
  // engine calls Render (tests, tools).
  bool OpenDevice = true;
  std::string SoundFont = DefaultSoundFont();  // empty: effects only, no music
  int BufferFrames = 512;                       // the sound card's buffer (11.6 ms)
  double Gain = 0.6;                            // the synthesiser's master gain
  // The synthesiser's settings. It renders at SynthRate, and the mixer
  // resamples to its own rate; the pieces carry almost nothing over 16 kHz.
  int SynthRate = 32000;
  bool Reverb = true;
  bool Chorus = true;
  int Polyphony = 128;
  int Interpolation = 4;  // the sample interpolation's order: 1 (linear), 4 or 7
  // While a piece plays, its music is rendered up to this many frames ahead
  // of the output (half a second), in bursts: a synthesiser woken for long
  // runs costs far less than one woken for every buffer. What is heard, and
  // when its end is noticed, are the same as without; 0 renders it as it is
  // heard. With a device a thread of its own renders ahead; without, Render
  // does. A second ahead cost hardly less and held twice the frames.
  int MusicLeadFrames = kMixRate / 2;
  // Effects played at a slightly different pitch (up to PitchSpread either
  // way) and level (up to GainSpreadDb either way) each time, so that
  // repeats do not sound the same.
  std::vector<std::string> VariedEffects = {"gundead", "howl", "pig",  "cow",  "sheep",   "dog",
                                            "hit",     "kill", "miss", "wrong", "attacked"};
  double PitchSpread = 0.03;
  double GainSpreadDb = 1.5;
  unsigned Seed = 0;  // 0: a different series of pitches each run
};

class AudioEngine final : public SoundOutput, public MusicDevice {
 public:
  // The soundfont is read on a thread of its own: the constructor returns at
  // once and effects play straight away. Without a device the music calls
  // wait for the read; on a device they do not, and a play starts when it is
  // done (a soundfont that cannot be read ends it with a failure notice).
  explicit AudioEngine(const EngineOptions& options = {});
  ~AudioEngine() override;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Effects. The wave at path is decoded once and kept; a missing or
  // unreadable file stops the current effect and plays nothing.
  void PlayWave(const std::string& name, const std::string& path) override;
  // The player's levels; a change is heard within one block, ramped.
  void SetMixLevels(const MixLevels& levels) override;
  // Beside the effects still playing, on one of EffectMixer::kVoices voices.
  void PlayEffect(const std::string& name, const std::string& path, const EffectPlacement& at) override;
  // Every effect fades out over kEffectFadeFrames.
  void StopEffects() override;

  // Music.
  int32_t StopAll() override;
  int32_t Open(const std::string& path) override;
  int32_t PlayFromStart(bool notify) override;
  bool TakeNotice(int& flags) override;
  // Called each time a notice is posted, on whichever thread posts it (the
  // music thread's, mostly; never the device's callback) and while the
  // engine's state is locked: it may only pass word on, never call back into
  // the engine. Whoever takes the notices can then sleep until there is one
  // instead of asking again and again.
  void SetNoticeHook(std::function<void()> hook);
  bool IsOpen() const override;
  bool IsPlaying() const override;
  bool MayRepeat() const override;

  // The mixer: writes frames of interleaved stereo at kMixRate into out. The
  // device's callback calls it, and only it; without a device, the owner does.
  void Render(int16_t* out, int frames);

  // What the engine runs on.
  bool HasDevice() const;          // a device (real or dummy) drives the mixer
  std::string DriverName() const;  // the SDL driver in use; empty without device
  bool HasInstruments() const;     // the soundfont is loaded (waits for the read)
  // Frames per device callback (0 without device); the dummy driver runs a
  // longer buffer that keeps time better, and is heard by nobody.
  int DeviceBufferFrames() const;
  // On a device: the most music frames on their way to the callback, so the
  // most by which a play or a stop is heard after the next buffer.
  int MusicQueueFrames() const;

  // State, for tests, tools and the benchmark.
  bool EffectIsPlaying() const;
  // How far the music is turned down under the effects now, in dB (0: not at all).
  double MusicDuckDb() const;
  int64_t FramesRendered() const;
  int PlaysStarted() const;  // successful PlayFromStart calls so far
  // Frames of music the mixer has taken: with a device, fewer than
  // FramesRendered when the music thread was late (the gap was silence).
  int64_t MusicFramesHeard() const;
  // The frame of music (as MusicFramesHeard counts) from which the latest
  // play or stop is heard; -1 before any. A play waiting for the soundfont
  // counts once it starts.
  int64_t LastChangeHeardAt() const;
  // The frame of music (as MusicFramesHeard counts) at which the output was
  // found to have reached the latest ended play's end, so that its notice was
  // decided; -1 before any. The notice is posted after, once the music side
  // gets to it.
  int64_t LastEndHeardAt() const;

  struct Impl;

 private:
  // Decodes (once) and starts the wave at path as start says.
  void Ask(const std::string& name, const std::string& path, const EffectStart& how);
  // Hands a start to the mixer (Impl::Asking held).
  void Hand(const EffectStart& start);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::audio
