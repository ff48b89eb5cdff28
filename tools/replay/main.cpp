// varnok-replay: runs a level headless with a virtual clock and prints its
// state as JSON, one object a line.
//   varnok-replay [--folder DIR] [--frames N] [--dump all|last|N,N,...]
//                 [--script FILE] [--png N:FILE]... [--effects] LEVELFILE
// --effects draws the level window's feedback effects over the pictures;
// without it a picture is the frame exactly.
// Exit 0 when it ran, 2 for bad arguments (a malformed script line among
// them, and a level file that cannot be read), 1 when a picture asked for
// with --png could not be written.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autoplay.h"
#include "check.h"
#include "level/catalogue.h"
#include "level/session.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "play/headless_host.h"
#include "play/ui/feedback_layer.h"
#include "headless.h"
#include "recorders.h"
#include "script.h"
#include "state_json.h"
#include "platform/qt/picture_file.h"
#include "platform/tool_options.h"

namespace {

constexpr const char* kUsage =
    "usage: varnok-replay [--folder DIR] [--frames N] [--dump all|last|N,N,...] [--script FILE] "
    "[--png N:FILE]... [--effects] LEVELFILE\n"
    "       varnok-replay --autoplay [--player beginner|casual|skilled|expert [--seed N]] [--max-frames N] "
    "[--folder DIR] LEVELFILE\n"
    "       varnok-replay --check [--folder DIR] LEVELFILE\n"
    "Runs a level headless on a virtual clock and prints its state as JSON lines; --autoplay\n"
    "plays it as a perfect (or a human-paced) player would, --check lists what makes it broken\n"
    "or unwinnable. A script holds one press a line: <frame> press <button> <x> <y>.\n";

int Usage(const std::string& why) {
  std::fprintf(stderr, "varnok-replay: %s\n", why.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

bool ParseCount(const std::string& s, long long& out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoll(s);
  return true;
}

// The off-screen image as a picture file.
bool WritePng(const platform::Bitmap& img, const std::string& file) {
  if (img.Empty()) return false;
  const QImage view(reinterpret_cast<const uchar*>(img.pixels.data()), img.width, img.height, img.width * 4,
                    QImage::Format_RGB32);
  return view.save(QString::fromStdString(file), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  const platform::KnownOptions known{{"--effects", "--autoplay", "--check"},
                                     {"--folder", "--frames", "--dump", "--script", "--png", "--player", "--seed",
                                      "--max-frames"}};
  if (const auto answered = platform::AnswerHelpOrRefuse(argc, argv, kUsage, known)) return *answered;
  // The perfect player and the level lint run as programs of their own.
  if (HasArgument(argc, argv, "--autoplay")) return AutoplayMain(argc, argv);
  if (HasArgument(argc, argv, "--check")) return CheckMain(argc, argv);
  std::string folder, level, dump = "last", scriptFile;
  long long frames = 0;
  bool effects = false;
  std::multimap<long long, std::string> pngs;  // frame -> file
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
    } else if (a == "--script") {
      if (!value(scriptFile)) return Usage("--script needs a file");
    } else if (a == "--effects") {
      effects = true;
    } else if (a == "--png") {
      std::string v;
      if (!value(v)) return Usage("--png needs N:FILE");
      const size_t colon = v.find(':');
      long long n;
      if (colon == std::string::npos || !ParseCount(v.substr(0, colon), n) || colon + 1 == v.size())
        return Usage("--png needs N:FILE, not " + v);
      pngs.emplace(n, v.substr(colon + 1));
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (level.empty()) {
      level = a;
    } else {
      return Usage("only one level file");
    }
  }
  if (level.empty()) return Usage("no level file");
  // A level that cannot be read whole (a folder, a device, a pipe, too large,
  // unreadable) is refused in every mode, never played as an empty one.
  if (const std::string why = platform::WhyProfileUnreadable(level); !why.empty()) {
    std::fprintf(stderr, "varnok-replay: the level file %s cannot be read: %s\n", level.c_str(), why.c_str());
    return 2;
  }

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

  std::vector<ScriptPress> presses;
  if (!scriptFile.empty()) {
    auto text = platform::ReadSmallFile(scriptFile, 16LL * 1024 * 1024);
    if (!text) return Usage("cannot read script " + scriptFile);
    ScriptError err;
    auto parsed = ParseScript(*text, err);
    if (!parsed) {
      // A line of junk can be a megabyte long; its start says enough.
      const std::string shown = err.Text.size() > 120 ? err.Text.substr(0, 120) + "..." : err.Text;
      std::fprintf(stderr, "varnok-replay: %s:%d: malformed script line: %s\n", scriptFile.c_str(), err.Line,
                   shown.c_str());
      std::fprintf(stderr, "varnok-replay: a script line is <frame> press <1|2|4> <x> <y>\n");
      return 2;
    }
    presses = std::move(*parsed);
    // Presses of one frame come in the order of the script.
    std::stable_sort(presses.begin(), presses.end(),
                     [](const ScriptPress& a, const ScriptPress& b) { return a.Frame < b.Frame; });
  }

  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  QGuiApplication app(qargc, argv);

  // Pictures and fonts are the program's own; the level's folder is the program folder.
  platform::InitProgramFolderFromExecutable(argv[0]);
  const std::string own = platform::ProgramFolder();
  std::string failed;
  if (!LoadCatalogue(Pictures(), own, &failed, platform::DecodePicture)) {
    std::fprintf(stderr, "varnok-replay: picture missing or damaged: %s\n", failed.c_str());
    return 2;
  }
  platform::LoadBundledFonts(own);
  if (folder.empty()) {
    auto slash = level.rfind('/');
    folder = slash == std::string::npos ? "." : level.substr(0, slash);
  }

  platform::QtTextPainter text;
  Record rec;
  RecordingSound sound(rec);
  RecordingMusic music(rec);
  RecordingDialogs dialogs(rec);
  const platform::ServiceScope services(
      {.dialogs = &dialogs, .sound = &sound, .music = &music, .text = &text, .programFolder = folder});

  HeadlessHost host;
  LevelPlay game(Pictures(), host);
  game.OnLoadNextLvl = [&] { rec.Events.push_back("LoadNextLvl"); };

  // The script's presses of a frame arrive in that frame's event step: after
  // its drawing and before its refresh; frame 0's in the load's own event
  // step, before the first frame. Other event steps (the one at game over)
  // find nothing waiting.
  long long eventFrame = -1;
  size_t nextPress = 0;
  host.OnEventStep = [&] {
    while (nextPress < presses.size() && presses[nextPress].Frame < eventFrame) ++nextPress;
    while (nextPress < presses.size() && presses[nextPress].Frame == eventFrame) {
      const ScriptPress& p = presses[nextPress++];
      game.MouseDown(static_cast<int16_t>(p.Button), 0, p.X, p.Y);
    }
  };

  bool picturesOk = true;
  play_ui::FeedbackLayer layer(Pictures());
  auto writePictures = [&](long long frame) {
    auto [b, e] = pngs.equal_range(frame);
    for (auto it = b; it != e; ++it) {
      const bool written = effects ? play_ui::FrameWithFeedback(game, layer).save(QString::fromStdString(it->second), "PNG")
                                   : WritePng(game.Image, it->second);
      if (!written) {
        std::fprintf(stderr, "varnok-replay: cannot write %s\n", it->second.c_str());
        picturesOk = false;
      }
    }
    pngs.erase(b, e);
  };

  eventFrame = 0;
  game.Activate(level);
  eventFrame = -1;
  int64_t clock = 1000;
  std::string last;
  auto dumpState = [&](long long frame) {
    std::string line = StateJson(static_cast<int>(frame), game, host, rec.Sounds, rec.Events, Session().NextLevel);
    if (dumpAll || dumpFrames.count(frame)) std::printf("%s\n", line.c_str());
    last = line;
    rec.Clear();
  };
  dumpState(0);
  writePictures(0);
  long long n = 0;
  while (n < frames && game.S.Running) {
    clock = std::max<int64_t>(clock, game.NextFrameAt());
    if (!game.GameLoopPass(clock)) continue;
    ++n;
    eventFrame = n;
    host.EventStep();
    eventFrame = -1;
    host.Refresh();
    dumpState(n);
    writePictures(n);
  }
  if (dumpLast) std::printf("%s\n", last.c_str());
  for (const auto& [frame, file] : pngs) {
    std::fprintf(stderr, "varnok-replay: frame %lld was not reached, %s not written\n", frame, file.c_str());
    picturesOk = false;
  }
  return picturesOk ? 0 : 1;
}
