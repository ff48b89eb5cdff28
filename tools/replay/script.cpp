/*
 * Turns script text into presses in one pass, keeping the order they were written in; frame
 * numbers are not checked for order or repeats. Each line is split on whitespace and its fields go
 * to strict number parsers. The first line that fails discards the presses gathered so far and
 * puts its number and text in the error.
 */
#include "script.h"

#include <cstdlib>
#include <sstream>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

bool WholeNumber(const std::string& s, long long& out) {
  // Nine digits keep the value below 1,000,000,000, so the conversion cannot overflow.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::atoll(s.c_str());
  return true;
}

// A plain decimal: optional sign, digits with an optional fraction. No
// exponents, no infinities.
bool Decimal(const std::string& s, double& out) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not, and "1e3"
  // fails because i stops at the e.
  if (digits == 0 || i != s.size() || s.size() > 32) return false;
  out = std::strtod(s.c_str(), nullptr);
  return true;
}

}  // namespace

std::optional<std::vector<ScriptPress>> ParseScript(const std::string& text, ScriptError& error) {
  std::vector<ScriptPress> out;
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // After a last line without a newline this is one past the size, which ends the loop.
    pos = end + 1;
    ++lineNo;
    size_t b = 0;
    while (b < line.size() && IsBlank(line[b])) ++b;
    if (b == line.size() || line[b] == '#') continue;

    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    ScriptPress p;
    p.Line = lineNo;
    long long button = 0;
    const bool ok = f.size() == 5 && WholeNumber(f[0], p.Frame) && f[1] == "press" && WholeNumber(f[2], button) &&
                    (button == 1 || button == 2 || button == 4) && Decimal(f[3], p.X) && Decimal(f[4], p.Y);
    if (!ok) {
      while (!line.empty() && line.back() == '\r') line.pop_back();
      error = {lineNo, line};
      return std::nullopt;
    }
    p.Button = static_cast<int>(button);
    out.push_back(p);
  }
  return out;
}
