/*
 * Loads the audio module once and passes sounds and music to it, keeping requests that come too
 * early. Start runs the load on a thread of its own, or on the caller's when no thread can be
 * made; Run then delivers queued sounds, while music calls go straight to the module once it is
 * loaded. LoadModule publishes the result and hands over the music that waited. Where locks nest,
 * the order is hookOrder_, music_, lock_, and changed_ signals new sounds, finished deliveries,
 * the end of the load and shutdown.
 */
#include "platform/audio/runtime/audio_system.h"

#include <dlfcn.h>

#include <cstdio>
#include <system_error>

#include "platform/audio/runtime/audio_module.h"

namespace platform::audio {

namespace {

// Folder "game" and no file name give "game/libvarnok-audio.so". An empty folder leaves the bare
// name, which dlopen looks up on the system's library search path.
std::string ModulePath(const std::string& folder, const std::string& file) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + (file.empty() ? kAudioModuleFile : file);
}

}  // namespace

AudioSystem::AudioSystem(const std::string& folder, const std::string& moduleFile)
    : path_(ModulePath(folder, moduleFile)) {}

AudioSystem::~AudioSystem() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    // Set under the lock, so that Run cannot test the flag and then miss the wake-up.
    stopping_ = true;
  }
  changed_.notify_all();
  // A load still under way is waited for here. Only after the join is audio_ free of the thread's
  // use and fit to delete.
  if (thread_.joinable()) thread_.join();
  // The module stays loaded: the libraries behind it keep threads and
  // handlers of their own that do not expect to be unloaded.
  delete audio_;
}

void AudioSystem::Start() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (started_) return;
    started_ = true;
    try {
      // The new thread may run at once, but it needs lock_ to publish its load, so onThread_ is
      // set before loaded_ can be.
      thread_ = std::thread([this] { Run(); });
      onThread_ = true;
      return;
    } catch (const std::system_error&) {  // no thread to be had: load it here
    }
  }
  ModuleAudio* audio = LoadModule();
  std::deque<PendingSound> sounds;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // From the moment loaded_ is set, sounds go straight to the module in this mode, so this takes
    // all that were queued before.
    sounds.swap(pendingSounds_);
  }
  for (const PendingSound& s : sounds) Deliver(audio, s);
}

// Without audio the sound is dropped, which keeps the queue draining after a failed load.
void AudioSystem::Deliver(ModuleAudio* audio, const PendingSound& s) {
  if (!audio) return;
  if (s.Stop)
    audio->Sound().StopEffects();
  else if (s.At)
    audio->Sound().PlayEffect(s.Name, s.Path, *s.At);
  else
    audio->Sound().PlayWave(s.Name, s.Path);
}

ModuleAudio* AudioSystem::LoadModule() {
  ModuleAudio* audio = nullptr;
  std::string failure;
  // RTLD_NOW resolves all functions here, so a missing one fails the load instead of stopping the
  // program at its first call.
  if (void* module = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    auto create = reinterpret_cast<ModuleAudioCreate>(dlsym(module, kAudioModuleEntry));
    if (!create)
      failure = "the sound module " + path_ + " has no entry " + kAudioModuleEntry;
    else if (!(audio = create()))
      failure = "the sound module could not start";
  } else {
    // dlerror clears its message when read, so it is called once and the text kept.
    const char* why = dlerror();
    failure = why ? why : "the sound module " + path_ + " cannot be loaded";
  }
  if (!failure.empty()) std::fprintf(stderr, "varnok: no sound: %s\n", failure.c_str());
  // The hook is in place before anyone can start music that would post a notice.
  std::lock_guard<std::mutex> hooks(hookOrder_);
  // hookOrder_ stays held to the end of this function: a hook set meanwhile waits and reaches the
  // module after this one, not before.
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(lock_);
    hook = hook_;
  }
  if (audio && hook) audio->SetNoticeHook(std::move(hook));
  {
    // music_ covers both publishing the audio and the hand-over. Otherwise a new Open could see
    // the module ready, go first, and then be undone by the older piece that was kept.
    std::lock_guard<std::mutex> order(music_);
    {
      std::lock_guard<std::mutex> lock(lock_);
      // Done under the same lock as setting audio_, so a change of levels is either in levels_
      // already or goes to the module itself.
      if (audio) audio->Sound().SetMixLevels(levels_);
      audio_ = audio;
      failure_ = failure;
      loaded_ = true;
    }
    HandOverMusic(audio);
  }
  changed_.notify_all();
  std::function<void()> loaded;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // Swapped out under the lock and called outside it, so the hook may call functions that take
    // lock_.
    loaded.swap(loadedHook_);
  }
  if (loaded) loaded();
  return audio;
}

void AudioSystem::SetLoadedHook(std::function<void()> hook) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The same lock guards loaded_, so a hook is either stored before the load ends or called
    // below. A second one stored while loading replaces the first.
    if (!loaded_) {
      loadedHook_ = std::move(hook);
      return;
    }
  }
  if (hook) hook();  // over already
}

bool AudioSystem::Audible() {
  ModuleAudio* audio = Wait();
  return audio && audio->Audible();
}

void AudioSystem::HandOverMusic(ModuleAudio* audio) {
  std::optional<std::string> open;
  std::optional<bool> play;
  // Both are emptied even when there is no audio, so IsOpen and IsPlaying stop reporting music
  // that will not come.
  open.swap(pendingOpen_);
  play.swap(pendingPlay_);
  if (!audio || !open) return;
  if (audio->Music().Open(*open) == kMusicOk && play) audio->Music().PlayFromStart(*play);
}

void AudioSystem::Run() {
  ModuleAudio* audio = LoadModule();
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !pendingSounds_.empty(); });
    if (stopping_) return;
    std::deque<PendingSound> sounds;
    sounds.swap(pendingSounds_);
    // Read together with the swap, it marks how far this batch reaches. If 3 were asked for and 2
    // more arrive during delivery, wavesDone_ becomes 3 and Settle waits on for 5. Sounds dropped
    // from the queue are counted too, so it still gets there.
    const int asked = wavesAsked_;
    // Unlocked while the module works, so callers can queue sounds without waiting for it.
    lock.unlock();
    for (const PendingSound& s : sounds) Deliver(audio, s);
    lock.lock();
    wavesDone_ = asked;
    changed_.notify_all();
  }
}

ModuleAudio* AudioSystem::Ready() const {
  std::lock_guard<std::mutex> lock(lock_);
  return audio_;
}

// Tells a load still running from one that failed, which Ready reports alike as nullptr.
std::pair<bool, ModuleAudio*> AudioSystem::Loaded() const {
  std::lock_guard<std::mutex> lock(lock_);
  return {loaded_, audio_};
}

ModuleAudio* AudioSystem::Wait() {
  Start();
  std::unique_lock<std::mutex> lock(lock_);
  changed_.wait(lock, [this] { return loaded_; });
  return audio_;
}

void AudioSystem::PlayWave(const std::string& name, const std::string& path) {
  ModuleAudio* audio = nullptr;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // With an audio thread, sounds go through the queue even after the load, which keeps their
    // order. The direct call below serves only when there is no thread.
    if (onThread_ || !loaded_) {
      pendingSounds_.clear();  // it replaces every one still waiting, as it would once heard
      pendingSounds_.push_back({name, path, std::nullopt});
      ++wavesAsked_;
    } else {
      audio = audio_;
    }
  }
  changed_.notify_all();
  if (audio) audio->Sound().PlayWave(name, path);
}

void AudioSystem::PlayEffect(const std::string& name, const std::string& path, const EffectPlacement& at) {
  ModuleAudio* audio = nullptr;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (onThread_ || !loaded_) {
      // A burst while the module is busy keeps its latest sounds.
      if (pendingSounds_.size() >= kMostPendingSounds) pendingSounds_.pop_front();
      pendingSounds_.push_back({name, path, at});
      ++wavesAsked_;
    } else {
      audio = audio_;
    }
  }
  changed_.notify_all();
  if (audio) audio->Sound().PlayEffect(name, path, at);
}

void AudioSystem::StopEffects() {
  ModuleAudio* audio = nullptr;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (onThread_ || !loaded_) {
      pendingSounds_.clear();  // none of them is to be heard now
      // Clearing the queue is not enough: effects already delivered may still sound, so the stop
      // itself is queued.
      pendingSounds_.push_back({{}, {}, std::nullopt, true});
      ++wavesAsked_;
    } else {
      audio = audio_;
    }
  }
  changed_.notify_all();
  if (audio) audio->Sound().StopEffects();
}

void AudioSystem::SetMixLevels(const MixLevels& levels) {
  std::lock_guard<std::mutex> lock(lock_);
  levels_ = levels;
  // Not queued, so new levels can reach the module ahead of sounds still waiting.
  if (audio_) audio_->Sound().SetMixLevels(levels);
}

void AudioSystem::Settle() {
  std::unique_lock<std::mutex> lock(lock_);
  // Without a thread there is no one to wait for, which is also the case before Start.
  if (!onThread_) return;
  changed_.wait(lock, [this] { return stopping_ || wavesDone_ >= wavesAsked_; });
}

int32_t AudioSystem::StopAll() {
  std::lock_guard<std::mutex> order(music_);
  // Forgets the kept piece, so a load that ends later does not start music already stopped.
  pendingOpen_.reset();
  pendingPlay_.reset();
  ModuleAudio* audio = Ready();
  return audio ? audio->Music().StopAll() : kMusicOk;
}

int32_t AudioSystem::Open(const std::string& path) {
  // Must come before music_ is taken: without a thread, Start loads the module right here, and
  // LoadModule locks music_ itself.
  Start();
  std::lock_guard<std::mutex> order(music_);
  const auto [loaded, audio] = Loaded();
  if (loaded) return audio ? audio->Music().Open(path) : kMusicNoDevice;
  pendingOpen_ = path;
  // A play kept until now was meant for the piece just replaced.
  pendingPlay_.reset();
  return kMusicOk;
}

int32_t AudioSystem::PlayFromStart(bool notify) {
  std::lock_guard<std::mutex> order(music_);
  const auto [loaded, audio] = Loaded();
  if (loaded) return audio ? audio->Music().PlayFromStart(notify) : kMusicNotOpen;
  // Nothing is started here: a kept piece means that Open has already begun the load.
  if (!pendingOpen_) return kMusicNotOpen;
  pendingPlay_ = notify;
  return kMusicOk;
}

bool AudioSystem::TakeNotice(int& flags) {
  ModuleAudio* audio = Ready();
  return audio && audio->Music().TakeNotice(flags);
}

bool AudioSystem::IsOpen() const {
  // Held so that the answer falls before or after the hand-over, not in the middle, when the kept
  // piece is gone and the module has not opened it yet.
  std::lock_guard<std::mutex> order(music_);
  ModuleAudio* audio = Ready();
  return audio ? audio->Music().IsOpen() : pendingOpen_.has_value();
}

bool AudioSystem::IsPlaying() const {
  std::lock_guard<std::mutex> order(music_);
  ModuleAudio* audio = Ready();
  return audio ? audio->Music().IsPlaying() : pendingPlay_.has_value();
}

bool AudioSystem::MayRepeat() const {
  std::lock_guard<std::mutex> order(music_);
  ModuleAudio* audio = Ready();
  // False while the module loads, even with a piece kept, since its length is not known yet.
  return audio && audio->Music().MayRepeat();
}

void AudioSystem::SetNoticeHook(std::function<void()> hook) {
  // Held until the module has the hook, so two callers cannot deliver theirs in the reverse order
  // and leave the older one set.
  std::lock_guard<std::mutex> hooks(hookOrder_);
  ModuleAudio* audio = nullptr;
  {
    std::lock_guard<std::mutex> lock(lock_);
    hook_ = hook;
    audio = audio_;
  }
  if (audio) audio->SetNoticeHook(std::move(hook));
}

bool AudioSystem::HasAudio() { return Wait() != nullptr; }

std::string AudioSystem::Failure() const {
  std::lock_guard<std::mutex> lock(lock_);
  return failure_;
}

}  // namespace platform::audio
