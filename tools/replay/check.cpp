/*
 * Lints one level file: reads the arguments, sets up Qt and the pictures, and prints what
 * CheckLevel finds, one line each on stdout. Bad arguments, an unreadable level or missing
 * pictures end with 2 before any checking starts.
 */
#include "check.h"

#include "headless.h"

#include <cstdio>
#include <cstdlib>

#include "level/catalogue.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "play/level_check.h"

int CheckMain(int argc, char** argv) {
  std::string folder, level;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") continue;
    // A --folder with nothing after it drops to the next branch and gets the usage complaint.
    if (a == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "varnok-replay: --check takes only --folder DIR and a level file, not %s\n", a.c_str());
      return 2;
    } else if (level.empty()) {
      level = a;
    } else {
      std::fprintf(stderr, "varnok-replay: --check takes one level file\n");
      return 2;
    }
  }
  if (level.empty()) {
    std::fprintf(stderr, "usage: varnok-replay --check [--folder DIR] LEVELFILE\n");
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
  // Only the folder is supplied, no text painter as in autoplay. It replaces the executable's
  // folder, which LoadOwnPictures needed just before.
  const platform::ServiceScope services({.programFolder = folder});

  const auto findings = CheckLevel(level, folder, Pictures());
  for (const auto& f : findings) std::printf("%s: %s\n", level.c_str(), f.c_str());
  if (findings.empty()) std::printf("%s: no problems found\n", level.c_str());
  // Any finding at all gives exit code 1, so scripts can test a level without parsing the output.
  return findings.empty() ? 0 : 1;
}
