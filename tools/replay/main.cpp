// varnok-replay: runs a level headless with a virtual clock and prints its
// state as JSON, one object a line.
//   varnok-replay [--folder DIR] [--frames N] [--dump all|last|N,N,...] LEVELFILE
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "autoplay.h"
#include "check.h"
#include "level/catalogue.h"
#include "level/session.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "play/headless_host.h"
#include "recorders.h"
#include "state_json.h"

namespace {

int Usage(const std::string& why) {
  std::fprintf(stderr, "varnok-replay: %s\n", why.c_str());
  std::fprintf(stderr, "usage: varnok-replay [--folder DIR] [--frames N] [--dump all|last|N,N,...] LEVELFILE\n");
  return 2;
}

bool ParseCount(const std::string& s, long long& out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoll(s);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The perfect player and the level lint run as programs of their own.
  if (HasArgument(argc, argv, "--autoplay")) return AutoplayMain(argc, argv);
  if (HasArgument(argc, argv, "--check")) return CheckMain(argc, argv);
  std::string folder, level, dump = "last";
  long long frames = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--folder") {
      if (!value(folder)) return Usage("--folder needs a folder");
    } else if (a == "--frames") {
      std::string v;
      if (!value(v) || !ParseCount(v, frames)) return Usage("--frames needs a whole number");
    } else if (a == "--dump") {
      if (!value(dump)) return Usage("--dump needs all, last or a list of frames");
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (level.empty()) {
      level = a;
    } else {
      return Usage("only one level file");
    }
  }
  if (level.empty()) return Usage("no level file");

  std::set<long long> dumpFrames;
  bool dumpAll = dump == "all", dumpLast = dump == "last";
  if (!dumpAll && !dumpLast) {
    size_t i = 0;
    while (i <= dump.size()) {
      size_t j = dump.find(',', i);
      if (j == std::string::npos) j = dump.size();
      long long n;
      if (!ParseCount(dump.substr(i, j - i), n)) return Usage("bad --dump list: " + dump);
      dumpFrames.insert(n);
      i = j + 1;
    }
  }

  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  QGuiApplication app(qargc, argv);

  // Pictures and fonts are the program's own; the level's folder is the program folder.
  platform::InitProgramFolderFromExecutable(argv[0]);
  const std::string own = platform::ProgramFolder();
  std::string failed;
  if (!LoadCatalogue(Pictures(), own, &failed)) {
    std::fprintf(stderr, "varnok-replay: picture missing or damaged: %s\n", failed.c_str());
    return 2;
  }
  platform::LoadBundledFonts(own);
  platform::QtTextPainter text;
  platform::SetTextPainter(&text);

  if (folder.empty()) {
    auto slash = level.rfind('/');
    folder = slash == std::string::npos ? "." : level.substr(0, slash);
  }
  platform::SetProgramFolder(folder);

  Record rec;
  RecordingSound sound(rec);
  RecordingMusic music(rec);
  RecordingDialogs dialogs(rec);
  platform::SetSoundOutput(&sound);
  platform::SetMusicControl(&music);
  platform::SetUserDialogs(&dialogs);

  HeadlessHost host;
  LevelPlay game(Pictures(), host);
  game.OnLoadNextLvl = [&] { rec.Events.push_back("LoadNextLvl"); };

  Session().CurrentLevelFile = level;
  game.Activate(level);
  int64_t clock = 1000;
  std::string last;
  auto dumpState = [&](long long frame) {
    std::string line = StateJson(static_cast<int>(frame), game, host, rec.Sounds, rec.Events, Session().CurrentLevelFile);
    if (dumpAll || dumpFrames.count(frame)) std::printf("%s\n", line.c_str());
    last = line;
    rec.Clear();
  };
  dumpState(0);
  long long n = 0;
  while (n < frames && game.S.Running) {
    ++n;
    clock = std::max<int64_t>(clock, game.NextFrameAt());
    game.GameLoopPass(clock);
    host.EventStep();
    host.Refresh();
    dumpState(n);
  }
  if (dumpLast) std::printf("%s\n", last.c_str());
  platform::SetSoundOutput(nullptr);
  platform::SetMusicControl(nullptr);
  platform::SetUserDialogs(nullptr);
  platform::SetTextPainter(nullptr);
  return 0;
}
