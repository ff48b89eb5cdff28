#pragma once
// The full editor-sized level file the load and save benchmarks share: GEN,
// then for n = 0 to 40 the sprite section, for n <= 30 the background
// section, for n <= 20 the colour section, every slot but 0 in use, as the
// editor writes it into a new file.
#include <string>

namespace bench {

inline std::string EditorSizedLevel() {
  std::string t =
      "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nDESC=Kill Wolves, save farm animals!\r\n\r\nNAME=Sheep On It\r\n"
      "MIDI=level1.mid\r\nNEXT=level2.ini\r\nCHEAT=\r\nCOLOR=0\r\nLVLTYPE=0\r\n";
  for (int n = 0; n <= 40; ++n) {
    const std::string s = std::to_string(n);
    if (n == 0) {
      t += "[SPRITE0]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N\r\n";
    } else {
      t += "[SPRITE" + s + "]\r\nTYPE=" + std::to_string(n % 18) + "\r\nLEFT=" + std::to_string(10 * n) + "\r\nTOP=" +
           std::to_string(5 * n) + "\r\nHP=3\r\nLIMITLEFT=40\r\nLIMITRIGHT=400\r\nLIMITTOP=0\r\nLIMITBOTTOM=0\r\n" +
           "SPEEDX=2\r\nSPEEDY=0\r\nSHOWHIDE=TRUE\r\nSHOW=4\r\nHIDE=2\r\nHIDDEN=FALSE\r\n";
    }
    if (n <= 30) {
      if (n == 0) t += "[BG0]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N\r\n";
      else t += "[BG" + s + "]\r\nTYPE=" + std::to_string(n % 5) + "\r\nLEFT=" + std::to_string(7 * n) + "\r\nTOP=" +
                std::to_string(9 * n) + "\r\nFORE=" + (n % 2 ? "T" : "F") + "\r\n";
    }
    if (n <= 20) {
      if (n == 0) t += "[COL0]\r\nVISIBLE=F\r\n";
      else t += "[COL" + s + "]\r\nCOLOR=16711680\r\nLEFT=" + std::to_string(3 * n) + "\r\nTOP=" + std::to_string(4 * n) +
                "\r\nWIDTH=50\r\nHEIGHT=30\r\nVISIBLE=T\r\n";
    }
  }
  return t;
}

// The level followed by a section of filler lines, to size bytes in all.
inline std::string Padded(size_t size) {
  std::string t = EditorSizedLevel() + "[NOTES]\r\n";
  for (int i = 0; t.size() < size; ++i) t += "LINE" + std::to_string(i) + "=" + std::string(60, 'n') + "\r\n";
  return t;
}

}  // namespace bench
