/*
 * Runs one input through ParseScript as plain text and then follows one of two paths. A refusal is
 * compared with the text itself: the lines are counted and the named one is cut out here, apart
 * from the parser. An accepted script is checked press by press and then played into a small level
 * written to the scratch folder, frame by frame on a made-up clock.
 */
#include "harness/replay_script_harness.h"

#include <cmath>

#include "harness/fuzz_util.h"
#include "harness/headless_game.h"
#include "play/headless_host.h"
#include "play/level_play.h"
#include "script.h"
#include "support/fake_seams.h"

namespace fuzz::replay_detail {

// A field with something to hit: raiders, animals, a hiding gunman.
inline const char kLevel[] =
    "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNAME=Script\r\nNEXT=end\r\n"
    "[SPRITE1]\r\nTYPE=6\r\nLEFT=100\r\nTOP=100\r\nHP=2\r\nLIMITLEFT=0\r\nLIMITRIGHT=490\r\nSPEEDX=2\r\n"
    "[SPRITE2]\r\nTYPE=0\r\nLEFT=200\r\nTOP=150\r\nHP=1\r\nLIMITRIGHT=490\r\nSPEEDX=1\r\n"
    "[SPRITE3]\r\nTYPE=10\r\nLEFT=300\r\nTOP=200\r\nHP=1\r\nSHOWHIDE=TRUE\r\nSHOW=1\r\nHIDE=1\r\n";

// An unfinished last line counts and a final line break opens no further line: "a\nb" and "a\nb\n"
// both give 2, empty text gives 0.
inline int CountLines(const std::string& text) {
  int lines = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    pos = end + 1;
    ++lines;
  }
  return lines;
}

// n counts from 1 and must lie within CountLines: once no break is left, npos + 1 wraps to 0 and
// the search would start again at the front.
inline std::string LineAt(const std::string& text, int n) {
  size_t pos = 0;
  for (int i = 1; i < n; ++i) pos = text.find('\n', pos) + 1;
  size_t end = text.find('\n', pos);
  std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace fuzz::replay_detail

namespace fuzz {

void RunReplayScriptInput(const uint8_t* data, size_t size, const std::string& dir) {
  using namespace replay_detail;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = CountLines(text);
  ScriptError error;
  const auto presses = ParseScript(text, error);
  if (!presses) {
    // Tested before LineAt is asked for the line, which relies on this range.
    if (error.Line < 1 || error.Line > lines)
      Fail("refused at line " + std::to_string(error.Line) + " of " + std::to_string(lines));
    if (error.Text != LineAt(text, error.Line))
      Fail("refused line quoted as " + Show(error.Text) + ", it reads " + Show(LineAt(text, error.Line)));
    return;
  }
  int lastLine = 0;
  long long lastFrame = 0;
  for (const ScriptPress& p : *presses) {
    if (p.Button != 1 && p.Button != 2 && p.Button != 4) Fail("button " + std::to_string(p.Button));
    if (p.Frame < 0) Fail("frame " + std::to_string(p.Frame));
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) Fail("a position that is not a number");
    // Strictly rising, so one script line gives at most one press.
    if (p.Line <= lastLine || p.Line > lines) Fail("press from line " + std::to_string(p.Line));
    lastLine = p.Line;
    // Frames may come in any order, so the last one has to be searched for.
    lastFrame = std::max(lastFrame, p.Frame);
  }

  // Made for the first accepted script and shared by later inputs.
  static const Catalogue pictures = MakeTestCatalogue();
  const std::string path = dir + "/script_level.ini";
  WriteFile(path, kLevel);
  HeadlessGame play(pictures);
  LevelPlay& game = play.game;
  game.Activate(path);
  int64_t clock = 1000;
  // As the tool does: frame n runs, then the presses of frame n arrive.
  const long long frames = std::min<long long>(lastFrame, 300);
  // Frame 0 has presses but no pass before them. A last press at frame 5 gives passes 1 to 5; one
  // at frame 1000 stops at 300 and is not delivered.
  for (long long n = 0; n <= frames && game.S.Running; ++n) {
    if (n > 0) {
      // The clock jumps to the moment the next frame is due and does not run backwards.
      clock = std::max<int64_t>(clock, game.NextFrameAt());
      game.GameLoopPass(clock);
    }
    for (const ScriptPress& p : *presses)
      if (p.Frame == n) game.MouseDown(static_cast<int16_t>(p.Button), 0, p.X, p.Y);
  }
}

}  // namespace fuzz
