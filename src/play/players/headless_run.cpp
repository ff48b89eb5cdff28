#include "play/players/headless_run.h"

#include <algorithm>
#include <map>
#include <optional>

#include "level/session.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/seams.h"
#include "platform/sound.h"
#include "play/feedback.h"
#include "play/headless_host.h"
#include "play/level_play.h"

namespace {

// What a run's thread is given in place of the program's services.
class RunDialogs final : public platform::Dialogs {
 public:
  bool GameOver = false;
  platform::MsgResult Message(const std::string& text, const std::string&, platform::MsgIcon,
                              platform::MsgButtons b) override {
    if (text == kGameOverText) GameOver = true;
    return b == platform::MsgButtons::YesNo ? platform::MsgResult::No : platform::MsgResult::Ok;
  }
  std::string Input(const std::string&, const std::string&, const std::string&) override { return {}; }
};

struct Quiet final : platform::SoundOutput, platform::MusicControl, platform::Navigator {
  void PlayWave(const std::string&, const std::string&) override {}
  void PlayMidi(const std::string&, bool) override {}
  void ReplayMidi() override {}
  void CloseMidi() override {}
  void ShowIntro() override {}
  void ShowLoad() override {}
  void ShowLevel() override {}
  void ShowEditor() override {}
  void ShowPlayerOptions() override {}
};

// The status text is drawn into the picture only, which no player reads: a
// run draws none, and needs no font on its thread.
struct NoText final : platform::TextPainter {
  void TextOut(platform::Bitmap&, int, int, const std::string&, const platform::FontSpec&, uint32_t) override {}
};

// Everything a run touches outside its own level, for its thread alone.
struct RunServices {
  RunDialogs dialogs;
  Quiet quiet;
  NoText text;
  platform::ThreadServiceScope services{
      {.dialogs = &dialogs, .sound = &quiet, .music = &quiet, .text = &text, .navigation = &quiet}};
  ThreadSessionScope session;
};

bool Stopped(const RunOptions& o) { return o.Stop && o.Stop->load(std::memory_order_relaxed); }

}  // namespace

int WorstLoss(const std::vector<Loss>& losses, int64_t windowMs) {
  int worst = 0, sum = 0;
  size_t from = 0;
  for (size_t i = 0; i < losses.size(); ++i) {
    sum += losses[i].HP;
    while (losses[i].AtMs - losses[from].AtMs >= windowMs) sum -= losses[from++].HP;
    worst = std::max(worst, sum);
  }
  return worst;
}

PlayedRun RunLevel(const std::string& level, const Catalogue& pictures, const RunOptions& options) {
  RunServices quiet;
  HeadlessHost host;
  LevelPlay game(pictures, host);
  PlayedRun r;
  bool ended = false;
  long long frame = 0, endFrame = 0;
  game.OnLoadNextLvl = [&] {
    ended = true;
    endFrame = frame + 1;  // called inside the frame that is running now
  };
  int lowest = 100;
  // The player acts in a frame's event step, between its drawing and its
  // refresh, on the picture that frame drew. The load's event step comes
  // before anything is shown, and the one at game over after the field is
  // cleared: the player sees nothing to press there.
  bool inFrame = false;
  int64_t clock = 1000, first = 0;
  std::optional<HumanPlayer> person;
  if (options.Player) person.emplace(*options.Player, options.Seed);
  host.OnEventStep = [&] {
    if (!inFrame || !game.S.Running) return;
    const std::vector<PerfectPress> presses =
        person ? person->Step(clock, game.S, pictures, host.ClientWidth, host.ClientHeight)
               : PerfectPresses(game.S, pictures, host.ClientWidth, host.ClientHeight);
    for (const PerfectPress& p : presses) {
      // A sprite another press of this frame already took needs no press of
      // its own; a person cannot know that yet and clicks all the same.
      if (!person && !game.S.Sprites(p.Slot).Active) continue;
      game.MouseDown(p.Button, 0, p.X, p.Y);
      lowest = std::min<int>(lowest, game.S.PlayerHP);
    }
  };
  // Every hit point lost (an attack, a shot animal), with the clock of its frame.
  auto noteLosses = [&] {
    for (const PlayEvent& e : game.Feedback.Recent())
      if (e.Frame == game.Feedback.Frame() && PlayerHPChange(e.Kind) < 0) {
        const bool slot = e.Slot >= 1 && e.Slot <= static_cast<int>(game.S.Sprites.size());
        r.Losses.push_back(
            {clock, -PlayerHPChange(e.Kind), e.Slot, slot ? game.S.Sprites(static_cast<size_t>(e.Slot)).Type : -1});
      }
  };

  game.Activate(level);
  lowest = game.S.PlayerHP;
  while (frame < options.MaxFrames && game.S.Running) {
    if (Stopped(options)) {
      r.Cancelled = true;
      break;
    }
    clock = std::max<int64_t>(clock, game.NextFrameAt());
    if (!game.GameLoopPass(clock)) continue;
    if (++frame == 1) first = clock;
    lowest = std::min<int>(lowest, game.S.PlayerHP);
    inFrame = true;
    host.EventStep();
    inFrame = false;
    host.Refresh();
    noteLosses();
  }
  r.Won = ended && !quiet.dialogs.GameOver && !r.Cancelled;
  r.Frames = ended ? endFrame : frame;
  r.PlayedMs = frame > 0 ? clock - first + (game.S.Delay + 1) : 0;
  r.LowestPlayerHP = lowest;
  r.PlayerHP = game.S.PlayerHP;
  r.Worst2sLoss = WorstLoss(r.Losses, kLossWindowMs);
  std::map<int, int> bySlot;
  for (const Loss& l : r.Losses) bySlot[l.Slot] += l.HP;
  for (const auto& [slot, hp] : bySlot)
    if (hp > r.HurtHP) {
      r.HurtSlot = slot;
      r.HurtHP = hp;
    }
  for (const Loss& l : r.Losses)
    if (l.Slot == r.HurtSlot) r.HurtKind = l.Kind;
  return r;
}

double IdleSurvival(const std::string& level, const Catalogue& pictures, long long maxFrames) {
  RunServices quiet;
  HeadlessHost host;
  LevelPlay game(pictures, host);
  game.Activate(level);
  // Frames run on the virtual clock as fast as the rules let them.
  int64_t clock = 1000, first = 0;
  long long frames = 0;
  while (frames < maxFrames && game.S.Running) {
    clock = std::max<int64_t>(clock, game.NextFrameAt());
    if (!game.GameLoopPass(clock)) continue;
    if (++frames == 1) first = clock;
    host.EventStep();
    host.Refresh();
  }
  const int64_t ms = frames > 0 ? clock - first + (game.S.Delay + 1) : 0;
  return static_cast<double>(ms) / 1000.0;
}
