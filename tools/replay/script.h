#pragma once
// Input scripts for varnok-replay: one event a line,
//   <frame> press <button> <x> <y>
// button 1 (left), 2 (right) or 4 (middle); x and y in client pixels,
// fractions allowed. Blank lines and lines starting with # are skipped.
#include <optional>
#include <string>
#include <vector>

struct ScriptPress {
  long long Frame = 0;
  int Button = 1;
  double X = 0, Y = 0;
  int Line = 0;  // where it stands in the script, from 1
};

struct ScriptError {
  int Line = 0;
  std::string Text;  // the offending line as written
};

// Parses a whole script. On the first malformed line returns nothing and
// fills error.
std::optional<std::vector<ScriptPress>> ParseScript(const std::string& text, ScriptError& error);
