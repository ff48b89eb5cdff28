#include "autoplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "check.h"
#include "headless.h"
#include "human.h"
#include "level/kinds.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "play/headless_host.h"
#include "play/level_play.h"

namespace {

// The box a press acts on.
bool InWidenedBox(const LevelSprite& s, int64_t x, int64_t y) { return InHitBox(s.Left, s.Top, s.Width, s.Height, x, y); }

class AutoplayDialogs final : public platform::Dialogs {
 public:
  bool GameOver = false;
  platform::MsgResult Message(const std::string& text, const std::string&, platform::MsgIcon,
                              platform::MsgButtons b) override {
    if (text == kGameOverText) GameOver = true;
    return b == platform::MsgButtons::YesNo ? platform::MsgResult::No : platform::MsgResult::Ok;
  }
  std::string Input(const std::string&, const std::string&, const std::string&) override { return {}; }
};

// Frames run on the virtual clock as fast as the rules let them.
int64_t RunIdle(LevelPlay& game, HeadlessHost& host, long long maxFrames, long long& frames) {
  int64_t clock = 1000, first = 0;
  frames = 0;
  while (frames < maxFrames && game.S.Running) {
    clock = std::max<int64_t>(clock, game.NextFrameAt());
    if (!game.GameLoopPass(clock)) continue;
    if (++frames == 1) first = clock;
    host.EventStep();
    host.Refresh();
  }
  return frames > 0 ? clock - first + (game.S.Delay + 1) : 0;
}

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

double IdleSurvival(const std::string& level, long long maxFrames) {
  HeadlessHost host;
  LevelPlay game(Pictures(), host);
  game.Activate(level);
  long long frames = 0;
  const int64_t ms = RunIdle(game, host, maxFrames, frames);
  return static_cast<double>(ms) / 1000.0;
}

bool HasArgument(int argc, char** argv, const std::string& option) {
  for (int i = 1; i < argc; ++i)
    if (option == argv[i]) return true;
  return false;
}

ScreenBox VisibleBox(const LevelSprite& s, const Catalogue& pictures, int width, int height) {
  if (!s.Active || s.Hidden) return {};
  const int64_t picture = static_cast<int64_t>(s.Type) + s.Facing - 1;
  if (picture < 0 || picture > INT32_MAX || !pictures.Picture(PictureSet::Sprite, static_cast<int>(picture))) return {};
  ScreenBox r{s.Left, s.Top, static_cast<int64_t>(s.Left) + s.Width - 1, static_cast<int64_t>(s.Top) + s.Height - 1};
  r.L = std::max<int64_t>(r.L, 0);
  r.T = std::max<int64_t>(r.T, 0);
  r.R = std::min<int64_t>(r.R, width - 1);
  r.B = std::min<int64_t>(r.B, height - 1);
  return r;
}

std::vector<PerfectPress> PerfectPresses(const LevelState& S, const Catalogue& pictures, int width, int height) {
  std::vector<PerfectPress> presses;
  std::vector<size_t> animals;
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    const ScreenBox r = VisibleBox(s, pictures, width, height);
    if (r.Empty() || !IsAnimal(s.Type)) continue;
    animals.push_back(i);
    presses.push_back({2, static_cast<int>((r.L + r.R) / 2), static_cast<int>((r.T + r.B) / 2), i});
  }
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    const ScreenBox r = VisibleBox(s, pictures, width, height);
    if (r.Empty() || !IsRaider(s.Type)) continue;
    // The free point nearest the middle of what shows of the raider.
    const int64_t cx = (r.L + r.R) / 2, cy = (r.T + r.B) / 2;
    bool found = false;
    int64_t bx = 0, by = 0, best = 0;
    for (int64_t y = r.T; y <= r.B; ++y) {
      for (int64_t x = r.L; x <= r.R; ++x) {
        const int64_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (found && d >= best) continue;
        bool blocked = false;
        for (size_t a : animals) blocked = blocked || InWidenedBox(S.Sprites(a), x, y);
        if (blocked) continue;
        found = true;
        best = d;
        bx = x;
        by = y;
      }
    }
    if (found) presses.push_back({1, static_cast<int>(bx), static_cast<int>(by), i});
  }
  return presses;
}

int AutoplayMain(int argc, char** argv) {
  std::string folder, level;
  long long maxFrames = 29 * 600;
  const HumanProfile* player = nullptr;
  uint64_t seed = 1;
  bool seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--autoplay") continue;
    if (a == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (a == "--max-frames" && i + 1 < argc) {
      const std::string v = argv[++i];
      const bool digits = !v.empty() && v.size() <= 9 && std::all_of(v.begin(), v.end(), [](char c) {
        return c >= '0' && c <= '9';
      });
      if (!digits) {
        std::fprintf(stderr, "varnok-replay: --max-frames needs a whole number, not %s\n", v.c_str());
        return 2;
      }
      maxFrames = std::stoll(v);
    } else if (a == "--player" && i + 1 < argc) {
      player = FindHumanProfile(argv[++i]);
      if (!player) {
        std::fprintf(stderr, "varnok-replay: --player is one of %s, not %s\n", HumanProfileNames().c_str(), argv[i]);
        return 2;
      }
    } else if (a == "--seed" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (v.empty() || v.size() > 18 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::fprintf(stderr, "varnok-replay: --seed needs a whole number, not %s\n", v.c_str());
        return 2;
      }
      seed = std::stoull(v);
      seedGiven = true;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr,
                   "varnok-replay: --autoplay takes --player NAME, --seed N, --max-frames N, --folder DIR and a level "
                   "file, not %s\n",
                   a.c_str());
      return 2;
    } else if (level.empty()) {
      level = a;
    } else {
      std::fprintf(stderr, "varnok-replay: --autoplay takes one level file\n");
      return 2;
    }
  }
  if (level.empty()) {
    std::fprintf(stderr,
                 "usage: varnok-replay --autoplay [--player %s [--seed N]] [--max-frames N] [--folder DIR] "
                 "LEVELFILE\n",
                 HumanProfileNames().c_str());
    return 2;
  }
  if (seedGiven && !player) {
    std::fprintf(stderr, "varnok-replay: --seed goes with --player\n");
    return 2;
  }
  // A level that cannot be read whole (a folder, a device, a pipe, too large,
  // unreadable) is refused in every mode, never played as an empty one.
  if (const std::string why = platform::WhyProfileUnreadable(level); !why.empty()) {
    std::fprintf(stderr, "varnok-replay: the level file %s cannot be read: %s\n", level.c_str(), why.c_str());
    return 2;
  }
  if (folder.empty()) folder = FolderOfLevel(level);

  HeadlessQt qt(argv);
  if (!LoadOwnPictures(argv[0])) return 2;
  platform::QtTextPainter text;
  AutoplayDialogs dialogs;
  const platform::ServiceScope services({.dialogs = &dialogs, .text = &text, .programFolder = folder});

  HeadlessHost host;
  LevelPlay game(Pictures(), host);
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
  int64_t clock = 1000;
  std::optional<HumanPlayer> person;
  if (player) person.emplace(*player, seed);
  host.OnEventStep = [&] {
    if (!inFrame || !game.S.Running) return;
    const std::vector<PerfectPress> presses =
        person ? person->Step(clock, game.S, Pictures(), host.ClientWidth, host.ClientHeight)
               : PerfectPresses(game.S, Pictures(), host.ClientWidth, host.ClientHeight);
    for (const PerfectPress& p : presses) {
      // A sprite another press of this frame already took needs no press of
      // its own; a person cannot know that yet and clicks all the same.
      if (!person && !game.S.Sprites(p.Slot).Active) continue;
      game.MouseDown(p.Button, 0, p.X, p.Y);
      lowest = std::min<int>(lowest, game.S.PlayerHP);
    }
  };
  // Every hit point lost (an attack, a shot animal), with the clock of its frame.
  std::vector<Loss> losses;
  auto noteLosses = [&] {
    for (const PlayEvent& e : game.Feedback.Recent())
      if (e.Frame == game.Feedback.Frame() && PlayerHPChange(e.Kind) < 0) losses.push_back({clock, -PlayerHPChange(e.Kind)});
  };

  game.Activate(level);
  lowest = game.S.PlayerHP;
  while (frame < maxFrames && game.S.Running) {
    clock = std::max<int64_t>(clock, game.NextFrameAt());
    if (!game.GameLoopPass(clock)) continue;
    ++frame;
    lowest = std::min<int>(lowest, game.S.PlayerHP);
    inFrame = true;
    host.EventStep();
    inFrame = false;
    host.Refresh();
    noteLosses();
  }
  const bool won = ended && !dialogs.GameOver;
  const int endHP = game.S.PlayerHP;
  const int worst = WorstLoss(losses, kLossWindowMs);
  const double idle = IdleSurvival(level, maxFrames);
  std::printf("{\"won\": %s, \"frames\": %lld, \"LowestPlayerHP\": %d", won ? "true" : "false",
              ended ? endFrame : frame, lowest);
  if (player) std::printf(", \"profile\": \"%s\", \"seed\": %llu", player->Name, static_cast<unsigned long long>(seed));
  std::printf(", \"PlayerHP\": %d, \"Worst2sLoss\": %d, \"IdleSurvival\": %.2f}\n", endHP, worst, idle);
  return won ? 0 : 1;
}
