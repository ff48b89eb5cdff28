#pragma once
// Runs the built varnok-replay. The tool takes its pictures from its own
// folder, so each test lays out a program folder of its own: the binary, the
// bundled fonts, and plain pictures of the real sizes in known colours.
#include <QJsonObject>
#include <string>
#include <vector>

#include "support/temp_folder.h"

struct RunResult {
  int exitCode = -1;
  std::string out, err;
  std::vector<QJsonObject> States() const;  // one per line of out
};

class ReplayProgram {
 public:
  ReplayProgram();
  // Runs the tool with these arguments; files named in them are taken as given.
  RunResult Run(const std::vector<std::string>& args) const;

  TempFolder program;  // the tool's own folder
  TempFolder levels;   // where tests put level files and scripts
};

// The colours of the plain pictures, as 0xAARRGGBB.
unsigned SpritePixel(int index);
unsigned BGPixel(int index);
