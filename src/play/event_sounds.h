#pragma once
// The sounds that tell the player what happened. The rules ask for the same
// shot for a miss, a hit, a kill, a shot animal and a gunman's attack; in the
// game that request gives way to a sound of its own for each, chosen from the
// event the rules report right after it. A saved animal's cry and a howl stay
// as the rules ask for them. "Classic sound" plays the rules' own sounds only.
#include <cstdint>
#include <string>

#include "level/kinds.h"
#include "platform/sound.h"
#include "play/feedback.h"

class LevelPlay;

// The sound an event gets, or nullptr for none. kind: the sprite's kind (its
// attack when it hides, its cry when it is saved).
const char* EventSoundName(PlayEventKind kind, int32_t spriteKind);
// How much it matters beside the others: attacks on the player over animal
// cries over the outcomes of shots.
int EventSoundPriority(PlayEventKind kind);
// Attacks told in one frame are heard one after another, this far apart.
inline constexpr int kAttackStaggerMs = 90;

// The stingers at a level's end.
inline constexpr const char* kLevelWonSound = "levelwon";
inline constexpr const char* kGameOverSound = "gameover";
// The rules' shot, which the event sounds stand in for.
inline constexpr const char* kRulesShotSound = "gundead";

// Where an event happened across the scene, as the effect is panned: from
// -kMostPan (left edge) to +kMostPan (right edge), 0 in the middle.
inline constexpr double kMostPan = 0.6;
double EventPan(int32_t x, int32_t sceneWidth);

// A sound output over the real one. While a services scope has it as the
// game's sound output, Current() names it, so that the level window can tell
// it what happened.
class EventSounds final : public platform::SoundOutput {
 public:
  explicit EventSounds(platform::SoundOutput& out);
  ~EventSounds() override;
  EventSounds(const EventSounds&) = delete;
  EventSounds& operator=(const EventSounds&) = delete;

  static EventSounds* Current();

  void SetClassic(bool on) { classic_ = on; }
  bool Classic() const { return classic_; }

  // The rules' requests: the sounds of play (the shot, the howl, the cries)
  // are left to the event that follows each, unless the sound is classic;
  // every other sound passes as asked.
  void PlayWave(const std::string& name, const std::string& path) override;
  void PlayEffect(const std::string& name, const std::string& path, const platform::EffectPlacement& at) override {
    out_.PlayEffect(name, path, at);
  }
  void SetMixLevels(const platform::MixLevels& levels) override { out_.SetMixLevels(levels); }
  void StopEffects() override { out_.StopEffects(); }

  // What the rules reported, with the kind of the sprite it concerns, the
  // scene's width (for where it is heard) and the run of the level it belongs
  // to (PlayFeedback::Run: frames count again from 0 in each).
  void Heard(const PlayEvent& e, int32_t spriteKind, int32_t sceneWidth, uint64_t run);
  // A level's end: kLevelWonSound or kGameOverSound. Nothing in classic sound.
  void Stinger(const char* name);

 private:
  void Play(const char* name, const platform::EffectPlacement& at);

  platform::SoundOutput& out_;
  bool classic_ = false;
  // The run and frame of the last attack heard, and how many came before it in that frame.
  uint64_t attackRun_ = 0;
  int64_t attackFrame_ = -1;
  int attacksInFrame_ = 0;
};

// Passes a game's reports (its events, its end, its game over) to the
// current event sounds, whichever that is when they happen.
void ConnectEventSounds(LevelPlay& game);
