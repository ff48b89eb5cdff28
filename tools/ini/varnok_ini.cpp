// varnok-ini: read and write single values of level and settings files.
//   varnok-ini get FILE SECTION KEY
//   varnok-ini set FILE SECTION KEY VALUE
#include <cstdio>
#include <cstring>
#include <string>

#include "level/modZozodLVL.h"
#include "platform/profile.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

bool Writable(const std::string& name, bool isSection) {
  if (!name.empty() && (IsBlank(name.front()) || IsBlank(name.back()))) return false;
  return isSection ? platform::ProfileNameWritable(name, "") : platform::ProfileNameWritable("", name);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "get") == 0) {
    std::string v = ReadINI(argv[3], argv[4], argv[2]);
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
    platform::ProfileFile file(argv[2]);
    if (file.Write(section, key, argv[5]) && file.Save()) return 0;
    std::fprintf(stderr, "varnok-ini: %s was not changed: %s\n", argv[2], file.SaveError().c_str());
    return 1;
  }
  std::fprintf(stderr,
               "usage: varnok-ini get FILE SECTION KEY\n"
               "       varnok-ini set FILE SECTION KEY VALUE\n");
  return 2;
}
