/*
 * Stands between the game and the real sound output and gives play events sounds of their own. The
 * rules' requests arrive in PlayWave, which holds back those that SoundOfPlay recognises; the
 * event itself comes through the listener set by ConnectEventSounds to Heard, which works out
 * name, pan, priority and delay and hands them to out_. The classic_ switch turns both halves
 * round together: PlayWave then passes everything, and Heard and Stinger do nothing, so an outcome
 * is not heard twice.
 */
#include "play/event_sounds.h"

#include <algorithm>

#include "level/kinds.h"
#include "platform/files.h"
#include "play/level_play.h"

namespace {
// What the rules ask for in play, which the events stand in for.
bool SoundOfPlay(const std::string& name) {
  // The player's shot, the raiders' attacks, and the animals' cries (the dog's
  // for a kind that has none).
  if (name == kRulesShotSound || name == AttackSound(HideAttack::Shot) || name == AttackSound(HideAttack::Howl) ||
      name == CryOf(-1))
    return true;
  // A kind may have no cry, and a string must not be compared with a null pointer, so the pointer
  // is tested first.
  return std::any_of(kKinds.begin(), kKinds.end(), [&](const KindInfo& k) { return k.Cry && name == k.Cry; });
}
}  // namespace

const char* EventSoundName(PlayEventKind kind, int32_t spriteKind) {
  switch (kind) {
    case PlayEventKind::Miss: return "miss";
    case PlayEventKind::RaiderStruck: return "hit";
    case PlayEventKind::RaiderKilled: return "kill";
    case PlayEventKind::AnimalShot: return "wrong";
    case PlayEventKind::AnimalSaved: return CryOf(spriteKind);
    // An attack goes by the kind of raider that hid; a kind without one gives nullptr, and Heard
    // then plays nothing.
    case PlayEventKind::Attack:
      switch (AttackOnHide(spriteKind)) {
        case HideAttack::Shot: return "attacked";
        case HideAttack::Howl: return AttackSound(HideAttack::Howl);
        case HideAttack::None: return nullptr;
      }
      return nullptr;
    case PlayEventKind::Warn: return nullptr;
  }
  return nullptr;
}

int EventSoundPriority(PlayEventKind kind) {
  switch (kind) {
    case PlayEventKind::Attack: return platform::kAttackPriority;
    case PlayEventKind::AnimalSaved: return platform::kCryPriority;
    default: return platform::kShotPriority;
  }
}

// Maps 0..sceneWidth onto -kMostPan..kMostPan. In a scene 800 wide, x = 200 is a quarter across
// and gives (0.5 - 1) * 0.6 = -0.3. A place outside the scene counts as its nearest edge, and a
// scene without width gives the middle instead of a division by zero.
double EventPan(int32_t x, int32_t sceneWidth) {
  if (sceneWidth <= 0) return 0;
  const double across = std::clamp(double(x) / double(sceneWidth), 0.0, 1.0);
  return (across * 2 - 1) * kMostPan;
}

// Only a reference is kept, so out has to outlive this object.
EventSounds::EventSounds(platform::SoundOutput& out) : out_(out) {}

EventSounds::~EventSounds() = default;

// Gives nullptr when the output in force is of another type, so callers have to test the result.
EventSounds* EventSounds::Current() { return dynamic_cast<EventSounds*>(&platform::Sound()); }

void EventSounds::PlayWave(const std::string& name, const std::string& path) {
  if (!classic_ && SoundOfPlay(name)) return;
  out_.PlayWave(name, path);
}

void EventSounds::Play(const char* name, const platform::EffectPlacement& at) {
  out_.PlayEffect(name, platform::ProgramPath(std::string(name) + ".wav"), at);
}

void EventSounds::Heard(const PlayEvent& e, int32_t spriteKind, int32_t sceneWidth, uint64_t run) {
  if (classic_) return;
  const char* name = EventSoundName(e.Kind, spriteKind);
  // Leaves before the attack count below, so an attack without a sound takes up no delay.
  if (!name) return;
  platform::EffectPlacement at;
  at.Pan = EventPan(e.X, sceneWidth);
  at.Priority = EventSoundPriority(e.Kind);
  if (e.Kind == PlayEventKind::Attack) {
    // Several raiders that hide in one frame are heard as several; a level
    // started again counts its frames afresh, and so its attacks.
    const bool sameFrame = run == attackRun_ && e.Frame == attackFrame_;
    // Attacks in the same run and frame are counted from 0, so the first is heard at once, the
    // second after 90 ms and the third after 180 ms.
    attacksInFrame_ = sameFrame ? attacksInFrame_ + 1 : 0;
    attackRun_ = run;
    attackFrame_ = e.Frame;
    at.DelayMs = attacksInFrame_ * kAttackStaggerMs;
  }
  Play(name, at);
}

void EventSounds::Stinger(const char* name) {
  if (classic_) return;
  platform::EffectPlacement at;
  at.Priority = platform::kStingerPriority;
  Play(name, at);
}

void ConnectEventSounds(LevelPlay& game) {
  game.Feedback.SetListener([&game](const PlayEvent& e) {
    EventSounds* sounds = EventSounds::Current();
    if (!sounds) return;
    // Slots count from 1; an event whose slot is outside the table is passed on with kind -1
    // instead of reading past the sprites.
    const bool slot = e.Slot >= 1 && e.Slot <= static_cast<int>(game.S.Sprites.size());
    sounds->Heard(e, slot ? game.S.Sprites(static_cast<size_t>(e.Slot)).Type : -1, game.Image.width,
                  game.Feedback.Run());
  });
  // The handler already set is kept and runs before the stinger. Connect a game only once: a
  // second call would wrap the first one's handler and play the stinger twice.
  auto before = game.OnLoadNextLvl;
  game.OnLoadNextLvl = [before] {
    if (before) before();
    if (EventSounds* sounds = EventSounds::Current()) sounds->Stinger(kLevelWonSound);
  };
  game.OnGameOver = [] {
    if (EventSounds* sounds = EventSounds::Current()) sounds->Stinger(kGameOverSound);
  };
}
