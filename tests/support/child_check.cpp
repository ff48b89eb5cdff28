/*
 * Carries a check's result across the process boundary as exit status 0 or 1, matched by a death
 * test.
 */
#include "support/child_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

void ExpectPassesInChild(const std::function<bool()>& check) {
  // This style runs the test program again from its start, so the child's application starts under
  // the environment the caller has set.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [&] {
    const bool ok = check();
    std::fflush(nullptr);
    std::_Exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}
