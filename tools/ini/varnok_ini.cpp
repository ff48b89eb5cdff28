// varnok-ini: read and write single values of level and settings files.
//   varnok-ini get FILE SECTION KEY
//   varnok-ini set FILE SECTION KEY VALUE
#include <cstdio>
#include <cstring>
#include <string>

#include "level/modZozodLVL.h"

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "get") == 0) {
    std::string v = ReadINI(argv[3], argv[4], argv[2]);
    std::fwrite(v.data(), 1, v.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  if (argc == 6 && std::strcmp(argv[1], "set") == 0) {
    return WriteINI(argv[3], argv[4], argv[5], argv[2]) != 0 ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: varnok-ini get FILE SECTION KEY\n"
               "       varnok-ini set FILE SECTION KEY VALUE\n");
  return 2;
}
