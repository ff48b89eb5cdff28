#include "play/event_sounds.h"

#include <algorithm>

#include "level/kinds.h"
#include "platform/files.h"
#include "play/level_play.h"

const char* EventSoundName(PlayEventKind kind, HideAttack attack) {
  switch (kind) {
    case PlayEventKind::Miss: return "miss";
    case PlayEventKind::RaiderStruck: return "hit";
    case PlayEventKind::RaiderKilled: return "kill";
    case PlayEventKind::AnimalShot: return "wrong";
    case PlayEventKind::Attack: return attack == HideAttack::Shot ? "attacked" : nullptr;
    case PlayEventKind::AnimalSaved:
    case PlayEventKind::Warn: return nullptr;
  }
  return nullptr;
}

double EventPan(int32_t x, int32_t sceneWidth) {
  if (sceneWidth <= 0) return 0;
  const double across = std::clamp(double(x) / double(sceneWidth), 0.0, 1.0);
  return (across * 2 - 1) * kMostPan;
}

EventSounds::EventSounds(platform::SoundOutput& out) : out_(out) {}

EventSounds::~EventSounds() = default;

EventSounds* EventSounds::Current() { return dynamic_cast<EventSounds*>(&platform::Sound()); }

void EventSounds::PlayWave(const std::string& name, const std::string& path) {
  if (!classic_ && name == kRulesShotSound) return;
  out_.PlayWave(name, path);
}

void EventSounds::Play(const char* name) { out_.PlayWave(name, platform::ProgramPath(std::string(name) + ".wav")); }

void EventSounds::Heard(const PlayEvent& e, HideAttack attack) {
  if (classic_) return;
  if (const char* name = EventSoundName(e.Kind, attack)) Play(name);
}

void EventSounds::Stinger(const char* name) {
  if (!classic_) Play(name);
}

void ConnectEventSounds(LevelPlay& game) {
  game.Feedback.SetListener([&game](const PlayEvent& e) {
    EventSounds* sounds = EventSounds::Current();
    if (!sounds) return;
    const bool slot = e.Slot >= 1 && e.Slot <= static_cast<int>(game.S.Sprites.size());
    sounds->Heard(e, slot ? AttackOnHide(game.S.Sprites(static_cast<size_t>(e.Slot)).Type) : HideAttack::None);
  });
  auto before = game.OnLoadNextLvl;
  game.OnLoadNextLvl = [before] {
    if (before) before();
    if (EventSounds* sounds = EventSounds::Current()) sounds->Stinger(kLevelWonSound);
  };
  game.OnGameOver = [] {
    if (EventSounds* sounds = EventSounds::Current()) sounds->Stinger(kGameOverSound);
  };
}
