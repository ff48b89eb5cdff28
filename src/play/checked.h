#pragma once
// Guarded arithmetic: a statement whose result does not fit its target is
// skipped, and the target keeps its value.
#include <cstdint>
#include <limits>

template <typename T>
bool FitsIn(int64_t v) {
  return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

template <typename T>
bool AddGuarded(T& target, int64_t delta) {
  int64_t v = static_cast<int64_t>(target) + delta;
  if (!FitsIn<T>(v)) return false;
  target = static_cast<T>(v);
  return true;
}
