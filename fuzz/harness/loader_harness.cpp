/*
 * Turns one input into a level file and two lists of mouse presses, then plays the file twice in
 * the same game object. The presses are drawn first, because taking the file empties the input.
 * Each load is checked before its frames run, and the first broken rule throws out of the whole
 * run. One clock serves both plays and never goes back.
 */
#include "harness/loader_harness.h"

#include "harness/data_provider.h"

#include "harness/fuzz_util.h"
#include "harness/headless_game.h"
#include "play/headless_host.h"
#include "play/level_play.h"
#include "support/fake_seams.h"

namespace fuzz::loader_detail {

inline void CheckFreshLoad(const LevelState& S) {
  if (S.PlayerHP != 100) Fail("PlayerHP after a load is " + std::to_string(S.PlayerHP));
  if (S.Delay != 35 || S.FPS != 29) Fail("frame delay or FPS wrong after a load");
  if (S.HoleIndex != 1 || S.SplatIndex != 1) Fail("ring index not 1 after a load");
  if (S.ShakeCount != 0) Fail("shake left running after a load");
  for (size_t i = 1; i <= S.Holes.size(); ++i)
    if (S.Holes(i).Active) Fail("a hole survived a load");
  for (size_t i = 1; i <= S.Splats.size(); ++i)
    if (S.Splats(i).Active) Fail("a splat survived a load");
  if (S.Caption.rfind("Varnok: ", 0) != 0) Fail("caption " + Show(S.Caption));
  if (!S.Running) Fail("not running after activation");
}

struct Press {
  int16_t button;
  double x, y;
};

inline void PlayFrames(LevelPlay& game, int64_t& clock, const std::vector<std::vector<Press>>& frames) {
  for (const auto& presses : frames) {
    if (!game.S.Running) return;
    // Jumps to the next frame's due time instead of waiting for it; the max holds the clock still
    // when that time is already past.
    clock = std::max<int64_t>(clock, game.NextFrameAt());
    game.GameLoopPass(clock);
    // Presses follow the pass, so those of the last frame get no further pass before the reload.
    for (const Press& p : presses) game.MouseDown(p.button, 0, p.x, p.y);
  }
}

}  // namespace fuzz::loader_detail

namespace fuzz {

// One input; the level file is written into dir.
void RunLoaderInput(const uint8_t* data, size_t size, const std::string& dir) {
  using namespace loader_detail;
  static const Catalogue pictures = MakeTestCatalogue();
  Bytes in(data, size);

  // Spent input yields the low bound, so a short one gives fewer frames or frames without presses.
  // With most at 6, a last byte of 20 gives 20 % 7 = 6 frames.
  auto drawFrames = [&](int most) {
    std::vector<std::vector<Press>> frames(in.ConsumeIntegralInRange<size_t>(0, static_cast<size_t>(most)));
    for (auto& presses : frames) {
      const size_t n = in.ConsumeIntegralInRange<size_t>(0, 2);
      for (size_t i = 0; i < n; ++i) {
        const int16_t button = static_cast<int16_t>(in.ConsumeIntegralInRange<int>(1, 4));
        // Mostly on the playfield, now and then anywhere at all.
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0)
          presses.push_back({button, in.ConsumeAnyDouble(), in.ConsumeAnyDouble()});
        else
          presses.push_back({button, static_cast<double>(in.ConsumeIntegralInRange<int>(-10, 520)),
                             static_cast<double>(in.ConsumeIntegralInRange<int>(-10, 420))});
      }
    }
    return frames;
  };
  const auto first = drawFrames(6);
  const auto second = drawFrames(3);
  const std::string file = in.ConsumeRemainingBytesAsString();

  const std::string path = dir + "/level.ini";
  WriteFile(path, file);

  HeadlessGame play(pictures);
  LevelPlay& game = play.game;
  int64_t clock = 1000;

  game.Activate(path);
  CheckFreshLoad(game.S);
  PlayFrames(game, clock, first);

  // Cleared so that the Running check after the second load passes only if Activate sets it again.
  game.S.Running = kFalse;
  game.Activate(path);
  CheckFreshLoad(game.S);
  PlayFrames(game, clock, second);
}

}  // namespace fuzz
