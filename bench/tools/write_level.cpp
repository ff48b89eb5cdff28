// Writes one of the benchmarks' own levels (bench/bench_levels.h) to a file.
//   write_level crowded|worst FILE [MIDIFILE]
#include <cstdio>
#include <cstring>
#include <fstream>

#include "bench_levels.h"

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "crowded") != 0 && std::strcmp(argv[1], "worst") != 0)) {
    std::fprintf(stderr, "usage: write_level crowded|worst FILE [MIDIFILE]\n");
    return 2;
  }
  const auto kind = std::strcmp(argv[1], "worst") == 0 ? bench::LevelKind::Worst : bench::LevelKind::Crowded;
  std::ofstream out(argv[2], std::ios::binary);
  out << bench::LevelText(kind, argc > 3 ? argv[3] : "");
  return out.good() ? 0 : 1;
}
