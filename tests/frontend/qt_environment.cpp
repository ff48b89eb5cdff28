// The test program's one application object.
#include "support/qt_environment.h"

namespace {
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);
}  // namespace
