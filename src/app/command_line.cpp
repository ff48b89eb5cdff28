/*
 * Settles what can be answered without a window, then stands between Qt and its message handler
 * while the application object is made. DisplayGuard puts Hold in place, Hold collects messages in
 * gHeld, and PassOn hands them to the earlier handler when the guard ends. These globals serve one
 * guard at a time.
 */
#include "app/command_line.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "platform/tool_options.h"

namespace {

// A variable set to nothing counts as not set: an empty DISPLAY names no display.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// A message Qt gave while the guard stood, kept to be passed on.
struct Held {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};
QtMessageHandler gPrevious = nullptr;
std::vector<Held>* gHeld = nullptr;

// qt_message_output goes through the handler now installed, so the previous one must be back
// first; with Hold still in place the list would grow while it is walked.
void PassOn() {
  for (const Held& h : *gHeld)
    qt_message_output(h.type, QMessageLogContext(h.file, h.line, h.function, h.category), h.text);
  gHeld->clear();
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    bool connect = false;
    // The fatal message need not name the cause, so it is looked for in those held before it.
    for (const Held& h : *gHeld) connect = connect || h.text.contains("could not connect to display");
    if (!DisplayNamed() || connect) {
      std::fprintf(stderr, "%s\n", kNoDisplay);
      std::fflush(stderr);
      std::_Exit(1);
    }
    // Something else went wrong: Qt says what and ends the program, as it would have.
    qInstallMessageHandler(gPrevious);
    PassOn();
    qt_message_output(type, context, text);
    return;
  }
  gHeld->push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::string VarnokUsage() {
  return std::string(
             "Usage: varnok [LEVELFILE]\n"
             "Defend the farm: shoot the raiders with the left mouse button, save the farm\n"
             "animals with the right one.\n"
             "\n"
             "  LEVELFILE   play this level file straight away, without the menu\n"
             "  --help      show this help and end\n"
             "  --version   show the version and end\n"
             "\n"
             "The levels, pictures, sounds and music lie in the program folder, beside the\n"
             "executable. Updates: ") +
         platform::WebAddress() + "\n";
}

std::optional<int> AnswerInformationOptions(int argc, char** argv, std::FILE* out, std::FILE* err) {
  platform::KnownOptions known = platform::WindowSystemOptions();
  // Without this the option check below would refuse --version before the loop sees it.
  known.flags.push_back("--version");
  if (const auto answered = platform::AnswerHelpOrRefuse(argc, argv, VarnokUsage(), known, out, err)) return answered;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fprintf(out, "varnok %s\n", VARNOK_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

bool DisplayNamed() {
  const std::string platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  // Arguments may follow the name after a colon: vnc:size=800x600 gives vnc. Without a colon the
  // whole text is taken.
  const std::string name = platform.substr(0, platform.find(':'));
  if (name.empty()) return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
  if (name == "xcb") return Set("DISPLAY");
  if (name.rfind("wayland", 0) == 0) return Set("WAYLAND_DISPLAY");
  return true;  // offscreen, vnc, eglfs...: they need no display server
}

DisplayGuard::DisplayGuard() {
  // The list comes first, as Hold may write to it as soon as it is installed.
  gHeld = new std::vector<Held>;
  gPrevious = qInstallMessageHandler(Hold);
}

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(gPrevious);
  PassOn();
  delete gHeld;
  gHeld = nullptr;
}
