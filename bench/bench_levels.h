#pragma once
// The benchmarks' own levels, as level files: the frame benchmark draws them
// and bench/window_bench.sh plays them in the real game.
//   crowded: 20 walkers, 40 scenery objects of five kinds (a third of them in
//            front), 20 small coloured areas;
//   worst:   the most a frame can draw: 20 walkers, 40 barns all in front of
//            them, 20 coloured areas the size of the window.
// The walkers are animals and raiders that never attack, some hiding on
// timers; all keep walking, so the level runs until it is closed.
#include <string>

namespace bench {

enum class LevelKind { Typical, Crowded, Worst };

inline std::string LevelText(LevelKind kind, const std::string& midi = "") {
  const bool worst = kind == LevelKind::Worst;
  const int sprites = kind == LevelKind::Typical ? 6 : 20, bgs = kind == LevelKind::Typical ? 8 : 40,
            colours = kind == LevelKind::Typical ? 2 : 20;
  std::string t = "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNAME=Bench\r\nMIDI=" + midi + "\r\nNEXT=end\r\n";
  const int animals[] = {0, 2, 4, 17};
  for (int i = 1; i <= sprites; ++i) {
    const int k = i % 3 == 0 ? animals[i % 4] : (i % 2 ? 6 : 8);
    t += "[SPRITE" + std::to_string(i) + "]\r\nTYPE=" + std::to_string(k) + "\r\nLEFT=" + std::to_string(20 + 21 * i) +
         "\r\nTOP=" + std::to_string(30 + 15 * i) + "\r\nHP=3\r\nLIMITLEFT=10\r\n" +
         "LIMITRIGHT=480\r\nLIMITTOP=20\r\nLIMITBOTTOM=380\r\nSPEEDX=" + std::to_string(1 + i % 3) + "\r\nSPEEDY=" +
         std::to_string(i % 2) + "\r\nSHOWHIDE=" + (i % 4 == 0 ? "TRUE" : "FALSE") + "\r\nSHOW=2\r\nHIDE=1\r\nHIDDEN=FALSE\r\n";
  }
  for (int j = 1; j <= bgs; ++j)
    t += "[BG" + std::to_string(j) + "]\r\nTYPE=" + std::to_string(worst ? 1 : j % 5) + "\r\nLEFT=" +
         std::to_string((j * 53) % 420) + "\r\nTOP=" + std::to_string((j * 37) % 300) + "\r\nFORE=" +
         (worst || j % 3 == 0 ? "T" : "F") + "\r\n";
  for (int k = 1; k <= colours; ++k)
    t += "[COL" + std::to_string(k) + "]\r\nCOLOR=" + std::to_string(0x00408000 + 0x000F0Fu * k) + "\r\nLEFT=" +
         std::to_string((k * 23) % 400) + "\r\nTOP=" + std::to_string((k * 17) % 300) +
         (worst ? "\r\nWIDTH=494\r\nHEIGHT=396" : "\r\nWIDTH=60\r\nHEIGHT=40") + "\r\nVISIBLE=T\r\n";
  return t;
}

}  // namespace bench
