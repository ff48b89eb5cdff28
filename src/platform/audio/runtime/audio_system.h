#pragma once
// The program's audio for its whole run. The audio module (the sound card, the
// synthesiser and their libraries) is loaded from the program folder on a
// thread of the audio's own, once Start is called or music is first asked
// for; the program starts it when its first window is up. Sounds go to that
// thread too, so that asking for one never waits for a file or the card.
// Until the module is there the music is silent and stopped; a module that
// cannot be loaded leaves the game without sound.
#include <condition_variable>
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
  // Installs itself as the sound output while it lives; the module is looked
  // for in folder (under moduleFile, for tests).
  explicit AudioSystem(const std::string& folder, const std::string& moduleFile = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Begins loading the module; later calls do nothing.
  void Start();

  // Never waits: the sound plays on the audio's thread, the latest one asked
  // for replacing any still waiting there.
  void PlayWave(const std::string& name, const std::string& path) override;
  // Kept, and set on the module's audio as soon as it is there.
  void SetMixLevels(const MixLevels& levels) override;

  // Music. Before the module is there nothing is open or playing, so stopping
  // and asking do not wait; opening and playing start the load and wait.
  int32_t StopAll() override;
  int32_t Open(const std::string& path) override;
  int32_t PlayFromStart(bool notify) override;
  bool TakeNotice(int& flags) override;
  bool IsOpen() const override;
  bool IsPlaying() const override;
  void SetNoticeHook(std::function<void()> hook);

  // Starts the load and waits for it; true when the module made its audio.
  bool HasAudio();
  // Why there is no audio (empty while loading or when there is).
  std::string Failure() const;
  // Waits until every sound asked for so far has reached the module (tests).
  void Settle();

 private:
  void Run();
  ModuleAudio* LoadModule();
  ModuleAudio* Ready() const;  // the module's audio, or nullptr; never waits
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
  std::optional<std::pair<std::string, std::string>> pendingWave_;
  MixLevels levels_;
  std::function<void()> hook_;
  std::mutex hookOrder_;  // hooks reach the module in the order they were set
  std::thread thread_;
};

}  // namespace platform::audio
