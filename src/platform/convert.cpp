#include "platform/convert.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Parses [sign] digits [. digits] with optional surrounding blanks into a
// rounded whole number; nullopt for anything else or a value out of range.
std::optional<long long> ParseRounded(std::string_view text, long long lo, long long hi) {
  size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  if (b == e) return std::nullopt;
  std::string_view t = text.substr(b, e - b);
  size_t i = 0;
  bool neg = false;
  if (t[i] == '+' || t[i] == '-') { neg = t[i] == '-'; ++i; }
  size_t intStart = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  size_t intDigits = i - intStart;
  size_t fracStart = i, fracDigits = 0;
  if (i < t.size() && t[i] == '.') {
    ++i;
    fracStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    fracDigits = i - fracStart;
  }
  if (i != t.size() || intDigits + fracDigits == 0) return std::nullopt;

  // Whole part, saturating well above any range we accept.
  long long whole = 0;
  for (size_t k = intStart; k < intStart + intDigits; ++k) {
    whole = whole * 10 + (t[k] - '0');
    if (whole > (1LL << 40)) return std::nullopt;
  }
  // Round the fraction half to even: compare it with one half digit by digit.
  int cmp = 0;  // -1 below a half, 0 exactly a half, 1 above
  if (fracDigits == 0) {
    cmp = -1;
  } else {
    int first = t[fracStart] - '0';
    if (first < 5) cmp = -1;
    else if (first > 5) cmp = 1;
    else {
      cmp = 0;
      for (size_t k = fracStart + 1; k < fracStart + fracDigits; ++k)
        if (t[k] != '0') { cmp = 1; break; }
    }
  }
  if (cmp > 0 || (cmp == 0 && (whole % 2) == 1)) ++whole;
  long long v = neg ? -whole : whole;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

namespace detail {

std::optional<int16_t> SlowToInt16(std::string_view text) {
  auto v = ParseRounded(text, INT16_MIN, INT16_MAX);
  if (!v) return std::nullopt;
  return static_cast<int16_t>(*v);
}

std::optional<int32_t> SlowToInt32(std::string_view text) {
  auto v = ParseRounded(text, INT32_MIN, INT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<int32_t>(*v);
}

}  // namespace detail

}  // namespace platform
