/*
 * Plays one level from the command line and prints the outcome as a single JSON object. The
 * arguments and the level file are checked first, then Qt, the pictures and the services are set
 * up in that order, because the runs depend on all three. The level then goes through RunLevel
 * with the chosen player and through IdleSurvival, both under the same frame limit. Complaints go
 * to stderr, so stdout carries nothing but the result.
 */
#include "autoplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "headless.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "play/players/headless_run.h"
#include "play/players/human_player.h"

bool HasArgument(int argc, char** argv, const std::string& option) {
  for (int i = 1; i < argc; ++i)
    if (option == argv[i]) return true;
  return false;
}

int AutoplayMain(int argc, char** argv) {
  std::string folder, level;
  long long maxFrames = kAutoplayFrames;
  // Stays null without --player, which selects the perfect player and leaves profile and seed out
  // of the output.
  const HumanProfile* player = nullptr;
  uint64_t seed = 1;
  bool seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--autoplay") continue;
    // An option standing last without its value fails the i + 1 test, falls through to the dash
    // branch and is refused there.
    if (a == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (a == "--max-frames" && i + 1 < argc) {
      const std::string v = argv[++i];
      // Nine digits at most, so 999999999 is the largest limit and std::stoll cannot throw.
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
      // Eighteen digits always fit in 64 bits. Signs are refused here because std::stoull would
      // accept -1 and wrap it to a huge seed.
      if (v.empty() || v.size() > 18 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::fprintf(stderr, "varnok-replay: --seed needs a whole number, not %s\n", v.c_str());
        return 2;
      }
      seed = std::stoull(v);
      // The default seed is 1 too, so the value alone cannot show whether --seed was given.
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
  // Tested after the loop, so --seed may come before --player.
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
  // Must come before the service scope: it sets the program folder to the executable's own, and
  // the scope then names the level's folder for the runs.
  if (!LoadOwnPictures(argv[0])) return 2;
  platform::QtTextPainter text;
  const platform::ServiceScope services({.text = &text, .programFolder = folder});

  const PlayedRun r = RunLevel(level, Pictures(), {.Player = player, .Seed = seed, .MaxFrames = maxFrames});
  const double idle = IdleSurvival(level, Pictures(), maxFrames);
  std::printf("{\"won\": %s, \"frames\": %lld, \"LowestPlayerHP\": %d", r.Won ? "true" : "false", r.Frames,
              r.LowestPlayerHP);
  // The cast matches %llu on platforms where uint64_t is unsigned long.
  if (player) std::printf(", \"profile\": \"%s\", \"seed\": %llu", player->Name, static_cast<unsigned long long>(seed));
  std::printf(", \"PlayerHP\": %d, \"Worst2sLoss\": %d, \"IdleSurvival\": %.2f}\n", r.PlayerHP, r.Worst2sLoss, idle);
  return r.Won ? 0 : 1;
}
