#pragma once
// Text-to-number conversions used by every reader of level and settings files.
// Spaces around the number are allowed; a decimal fraction rounds to the nearest
// whole number, a half to the even neighbour. Anything else fails.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace platform {

namespace detail {
// Blanks, a fraction, more digits or no digit.
std::optional<int16_t> SlowToInt16(std::string_view text);
std::optional<int32_t> SlowToInt32(std::string_view text);

// What level files hold nearly always, up to nine digits with an optional
// sign and nothing else, converted here in one pass (a load converts some
// four hundred); everything else goes to the general parse.
// True when c can begin a text the general parse takes: a digit, a sign, a
// point or a blank.
constexpr bool MayBeginNumber(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename T, std::optional<T> (*Slow)(std::string_view)>
inline std::optional<T> Convert(std::string_view text) {
  const size_t n = text.size();
  // Nothing, or a letter first (the "N" of an empty slot): no number, and no
  // call to the general parse to say so.
  if (n == 0 || !MayBeginNumber(text[0])) return std::nullopt;
  if (n > 10) [[unlikely]] return Slow(text);
  const bool neg = text[0] == '-';
  const size_t first = neg || text[0] == '+';
  if (first == n || n - first > 9) [[unlikely]] return Slow(text);
  long long v = 0;
  for (size_t i = first; i < n; ++i) {
    const unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
    if (d > 9) [[unlikely]] return Slow(text);
    v = v * 10 + d;
  }
  if (neg) v = -v;
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(v);
}
}  // namespace detail

inline std::optional<int16_t> ToInt16(std::string_view text) {
  return detail::Convert<int16_t, detail::SlowToInt16>(text);
}
inline std::optional<int32_t> ToInt32(std::string_view text) {
  return detail::Convert<int32_t, detail::SlowToInt32>(text);
}

// Assigns the converted value to target and returns true; on a failed
// conversion target keeps its value and false is returned.
template <typename T>
bool AssignInt16(T& target, std::string_view text) {
  if (auto v = ToInt16(text)) { target = static_cast<T>(*v); return true; }
  return false;
}
template <typename T>
bool AssignInt32(T& target, std::string_view text) {
  if (auto v = ToInt32(text)) { target = static_cast<T>(*v); return true; }
  return false;
}

}  // namespace platform
