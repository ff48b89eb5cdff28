/*
 * Checks the conversions from text to 16-bit and 32-bit whole numbers: one table runs each text
 * through both widths, and a second test covers the variant that writes into a variable and
 * reports success.
 */
#include <gtest/gtest.h>

#include "platform/convert.h"

namespace {

// One text with the result expected at each width; nullopt means the text must be refused there.
// "-32769" has nullopt for i16, being one below that range, but its own value for i32.
struct Case {
  const char* text;
  std::optional<int32_t> i16, i32;
};

TEST(Convert, TableOfTexts) {
  const Case cases[] = {
      {"0", 0, 0},
      {"120", 120, 120},
      {"  -7 ", -7, -7},
      {"+5", 5, 5},
      {"2.5", 2, 2},   // a half goes to the even neighbour
      {"3.5", 4, 4},
      {"-2.5", -2, -2},
      {"2.51", 3, 3},
      {"2.4999", 2, 2},
      {".5", 0, 0},
      {"32767", 32767, 32767},
      {"32768", std::nullopt, 32768},
      {"-32768", -32768, -32768},
      {"-32769", std::nullopt, -32769},
      {"32767.5", std::nullopt, 32768},  // out of range after rounding
      {"2147483647", std::nullopt, 2147483647},
      {"2147483648", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      {"N", std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, std::nullopt},
      // Plain digits, the common case, at the edges of its short way.
      {"-0", 0, 0},
      {"999999999", std::nullopt, 999999999},
      {"-999999999", std::nullopt, -999999999},
      {"1234567890", std::nullopt, 1234567890},
      {"-2147483648", std::nullopt, INT32_MIN},
      {"-2147483649", std::nullopt, std::nullopt},
      {"000000000012", 12, 12},
      {"+-5", std::nullopt, std::nullopt},
      {"5-", std::nullopt, std::nullopt},
      {"7\t", 7, 7},
      {"4/", std::nullopt, std::nullopt},  // the characters either side of the digits
      {"4:", std::nullopt, std::nullopt},
      {"\xD9\xA3", std::nullopt, std::nullopt},
      // What may come first: every blank, a sign, a point; anything else fails at once.
      {"\t7", 7, 7},
      {"\r\n8", 8, 8},
      {"\v9", 9, 9},
      {"\f-1", -1, -1},
      {" +2.5", 2, 2},
      {"x12", std::nullopt, std::nullopt},
      {"/1", std::nullopt, std::nullopt},
      {":1", std::nullopt, std::nullopt},
      {"\b1", std::nullopt, std::nullopt},
      {"\x0e" "1", std::nullopt, std::nullopt},
      {"n", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ToInt16(c.text).has_value(), c.i16.has_value()) << c.text;
    // A refused text has no number to compare, so the value is looked at only in rows that expect
    // one.
    if (c.i16) {
      EXPECT_EQ(*platform::ToInt16(c.text), *c.i16) << c.text;
    }
    // Comparing the optionals whole covers refusal and value at once: two empty ones are equal,
    // and an empty one never equals a number.
    EXPECT_EQ(platform::ToInt32(c.text), c.i32) << c.text;
  }
}

TEST(Convert, FailedAssignKeepsTarget) {
  // Starts at neither 0 nor 9, so a failed call that cleared the target would show.
  int32_t v = 41;
  EXPECT_FALSE(platform::AssignInt16(v, "x"));
  EXPECT_EQ(v, 41);
  // The successful call proves the target is really written; without it, a function that never
  // stored anything would pass.
  EXPECT_TRUE(platform::AssignInt16(v, "9"));
  EXPECT_EQ(v, 9);
}

}  // namespace
