#pragma once
// Text-to-number conversions used by every reader of level and settings files.
// Spaces around the number are allowed; a decimal fraction rounds to the nearest
// whole number, a half to the even neighbour. Anything else fails.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

std::optional<int16_t> ToInt16(std::string_view text);
std::optional<int32_t> ToInt32(std::string_view text);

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
