// varnok-ini: read and write single values of level and settings files.
//   varnok-ini get FILE SECTION KEY
//   varnok-ini set FILE SECTION KEY VALUE
// get ends with 1 for a key the file does not hold and with 2 for a file that
// cannot be read; set with 1 when the file could not be written and with 2 for
// a section or key it refuses. Each says why on standard error.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/profile.h"
#include "platform/tool_options.h"

namespace {
constexpr const char* kUsage =
    "usage: varnok-ini get FILE SECTION KEY\n"
    "       varnok-ini set FILE SECTION KEY VALUE\n"
    "Reads or writes one value of a level or settings file, as the game and the editor do.\n"
    "get prints the value; it ends with 1 for a key the file does not hold and with 2 for a\n"
    "file that cannot be read. set ends with 1 when the file could not be written and with 2\n"
    "for a section or key it refuses. Each says why on standard error.\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// A link is followed only within the named file's own folder, wherever the
// tool is started from.
void TakeTheFilesFolder(const std::string& file) {
  const size_t slash = file.rfind('/');
  platform::SetProgramFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash));
}

bool Writable(const std::string& name, bool isSection) {
  if (!name.empty() && (IsBlank(name.front()) || IsBlank(name.back()))) return false;
  return isSection ? platform::ProfileNameWritable(name, "") : platform::ProfileNameWritable("", name);
}
}  // namespace

int main(int argc, char** argv) {
  // Only the command is an option's place: a value may well begin with a minus.
  if (const auto answered = platform::AnswerHelpOrRefuse(argc < 2 ? argc : 2, argv, kUsage, {})) return *answered;
  if (argc == 5 && std::strcmp(argv[1], "get") == 0) {
    TakeTheFilesFolder(argv[2]);
    const platform::ProfileFile file(argv[2]);
    if (!file.Readable()) {
      std::fprintf(stderr, "varnok-ini: %s cannot be read: %s\n", argv[2], file.ReadError().c_str());
      return 2;
    }
    if (!file.HasKey(argv[3], argv[4])) {
      std::fprintf(stderr, "varnok-ini: %s has no key %s in section %s\n", argv[2], argv[4], argv[3]);
      return 1;
    }
    // The value as the game reads it, cut as the game cuts it.
    const std::string v = file.Read(argv[3], argv[4]);
    std::fwrite(v.data(), 1, v.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  if (argc == 6 && std::strcmp(argv[1], "set") == 0) {
    const std::string section = argv[3], key = argv[4];
    // A name the file would read back as another one is refused before
    // anything is written.
    const bool sectionOk = Writable(section, true), keyOk = Writable(key, false);
    if (!sectionOk || !keyOk) {
      std::fprintf(stderr,
                   "varnok-ini: the %s \"%s\" cannot be written: sections and keys hold no line break, \"=\" or \"]\", "
                   "begin and end with no blank, and a key does not begin with \"[\"\n",
                   sectionOk ? "key" : "section", sectionOk ? key.c_str() : section.c_str());
      return 2;
    }
    TakeTheFilesFolder(argv[2]);
    platform::ProfileFile file(argv[2]);
    if (file.Write(section, key, argv[5]) && file.Save()) return 0;
    std::fprintf(stderr, "varnok-ini: %s was not changed: %s\n", argv[2], file.SaveError().c_str());
    return 1;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
