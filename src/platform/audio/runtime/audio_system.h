#pragma once
// The program's audio for its whole run. The audio module (the sound card, the
// synthesiser and their libraries) is loaded from the program folder on a
// thread of the audio's own, once Start is called or music is first asked
// for; the program starts it when its first window is up. Sounds go to that
// thread too, so that asking for one never waits for a file or the card.
// Music asked for before the module is there is kept and handed to it once it
// is: nothing waits for the load, and the music starts when it is ready. A
// module that cannot be loaded leaves the game without sound.
//
// The program installs it as the game's sound output through its
// ServiceScope (platform/seams.h), like every other service.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/audio/music_device.h"
#include "platform/sound.h"

namespace platform::audio {

class ModuleAudio;

class AudioSystem final : public SoundOutput, public MusicDevice {
 public:
  // The module is looked for in folder (under moduleFile, for tests).
  explicit AudioSystem(const std::string& folder, const std::string& moduleFile = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Begins loading the module; later calls do nothing.
  void Start();

  // Never waits: the sound plays on the audio's thread, the latest one asked
  // for replacing any still waiting there.
  void PlayWave(const std::string& name, const std::string& path) override;
  // The same, beside the effects still playing; those asked for while the
  // module loads are all played, in order, once it is there.
  void PlayEffect(const std::string& name, const std::string& path, const EffectPlacement& at) override;
  // Kept, and set on the module's audio as soon as it is there.
  void SetMixLevels(const MixLevels& levels) override;
  // Never waits; the sounds still waiting for the module are dropped.
  void StopEffects() override;

  // Music. Before the module is there, what is asked for is kept (the piece
  // to open and whether to play it) and the calls answer as the module will
  // most likely do: opening and playing succeed, and start the load. Once the
  // module is there it is handed what was kept, in order; a piece it cannot
  // open then stays silent, as a failed open always leaves the music.
  int32_t StopAll() override;
  int32_t Open(const std::string& path) override;
  int32_t PlayFromStart(bool notify) override;
  bool TakeNotice(int& flags) override;
  bool IsOpen() const override;
  bool IsPlaying() const override;
  bool MayRepeat() const override;
  void SetNoticeHook(std::function<void()> hook);

  // Starts the load and waits for it; true when the module made its audio.
  bool HasAudio();
  // Starts the load and waits for it; true when a sound device plays what is
  // asked for (not when the module is missing or found no device).
  bool Audible();
  // Called once, on the audio's own thread, when the load is over (at once,
  // on the caller's, when it is over already).
  void SetLoadedHook(std::function<void()> hook);
  // Why there is no audio (empty while loading or when there is).
  std::string Failure() const;
  // Waits until every sound asked for so far has reached the module (tests).
  void Settle();

 private:
  void Run();
  ModuleAudio* LoadModule();
  // Hands the module the music asked for while it loaded (music_ held).
  void HandOverMusic(ModuleAudio* audio);
  ModuleAudio* Ready() const;  // the module's audio, or nullptr; never waits
  std::pair<bool, ModuleAudio*> Loaded() const;  // whether the load is over, and its audio
  ModuleAudio* Wait();         // starts the load and waits for it

  const std::string path_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool started_ = false;
  bool loaded_ = false;
  bool stopping_ = false;
  bool onThread_ = false;  // false: no thread to be had, sounds play on the caller's
  int wavesAsked_ = 0, wavesDone_ = 0;
  ModuleAudio* audio_ = nullptr;  // owned; made and deleted by the module's code
  std::string failure_;
  // Sounds on their way to the module's audio, in the order asked for.
  struct PendingSound {
    std::string Name, Path;
    std::optional<EffectPlacement> At;  // none: PlayWave, replacing every effect
    bool Stop = false;                   // StopEffects
  };
  static constexpr size_t kMostPendingSounds = 16;
  std::deque<PendingSound> pendingSounds_;
  static void Deliver(ModuleAudio* audio, const PendingSound& s);
  MixLevels levels_;
  std::function<void()> hook_;
  std::function<void()> loadedHook_;
  std::mutex hookOrder_;  // hooks reach the module in the order they were set
  // The music calls take turns here, the hand-over included, so they reach
  // the module in the order they were made. While the module loads:
  mutable std::mutex music_;
  std::optional<std::string> pendingOpen_;  // the piece to open
  std::optional<bool> pendingPlay_;         // to play, with or without notice
  std::thread thread_;
};

}  // namespace platform::audio
