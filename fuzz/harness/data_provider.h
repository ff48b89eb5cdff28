#pragma once
// Turns one fuzz input into choices: whole numbers and flags are taken from the
// end of the input, the rest of it from the front. The fuzz targets and the
// regression tests run the same harnesses, so a kept input makes the same choices.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace fuzz {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t remaining_bytes() const { return size_; }

  // A number in [lo, hi]; lo when the input has run out.
  template <typename T>
  T ConsumeIntegralInRange(T lo, T hi) {
    static_assert(std::is_integral_v<T>);
    const uint64_t range = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    uint64_t result = 0;
    size_t bits = 0;
    while (bits < 64 && (range >> bits) > 0 && size_ > 0) {
      result = (result << 8) | data_[--size_];
      bits += 8;
    }
    if (range != std::numeric_limits<uint64_t>::max()) result %= range + 1;
    return static_cast<T>(static_cast<uint64_t>(lo) + result);
  }

  bool ConsumeBool() { return ConsumeIntegralInRange<uint8_t>(0, 1) != 0; }

  // Any double at all: NaN, infinities and the huge ones included.
  double ConsumeAnyDouble() {
    return std::bit_cast<double>(ConsumeIntegralInRange<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
  }

  std::string ConsumeRemainingBytesAsString() {
    std::string s(reinterpret_cast<const char*>(data_), size_);
    data_ += size_;
    size_ = 0;
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace fuzz
