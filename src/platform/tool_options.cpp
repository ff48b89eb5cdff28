/*
 * Walks the arguments once, before a program's own parsing, and decides whether the program goes
 * on (no value) or ends with the returned status. The option lists come from the caller, and
 * WindowSystemOptions supplies those of the window system.
 */
#include "platform/tool_options.h"

#include <algorithm>

namespace platform {
namespace {

std::string ProgramName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<int> AnswerHelpOrRefuse(int argc, char** argv, const std::string& usage, const KnownOptions& known,
                                      std::FILE* out, std::FILE* err) {
  auto in = [](const std::vector<std::string>& list, const std::string& a) {
    return std::find(list.begin(), list.end(), a) != list.end();
  };
  // Only the first unknown option is kept, and the walk goes on, because a later --help still
  // wins: "--bad --help" prints the usage on out and returns 0.
  std::optional<std::string> unknown;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      std::fputs(usage.c_str(), out);
      return 0;
    }
    // A lone "-" is too short to be an option and passes like a file name.
    if (a.size() < 2 || a[0] != '-') continue;
    // The value is stepped over unread, so a "--help" in that place is a value. When the value is
    // missing, the index just runs past the end and the loop stops.
    if (in(known.withValue, a)) {
      ++i;
      continue;
    }
    if (!in(known.flags, a) && !unknown) unknown = a;
  }
  if (!unknown) return std::nullopt;
  std::fprintf(err, "%s: unknown option %s\n", argc > 0 ? ProgramName(argv[0]).c_str() : "varnok", unknown->c_str());
  std::fputs(usage.c_str(), err);
  return 2;
}

const KnownOptions& WindowSystemOptions() {
  // Built once, on the first call, with each name in its one-dash and two-dash spelling.
  static const KnownOptions options = [] {
    KnownOptions o;
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "name", "title", "style",
                             "stylesheet", "session"}) {
      o.withValue.push_back(std::string("-") + name);
      o.withValue.push_back(std::string("--") + name);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
      o.flags.push_back(std::string("-") + name);
      o.flags.push_back(std::string("--") + name);
    }
    return o;
  }();
  return options;
}

}  // namespace platform
