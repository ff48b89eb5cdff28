// What a save promises beyond the bytes it writes: a failed or refused save
// leaves the old file exactly as it was, writers of one folder never lose
// each other's writes, and the file keeps its mode, owner, links and name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hardening/hardening_support.h"
#include "level/modZozodLVL.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "support/temp_folder.h"

namespace {

using hardening::Describe;
using hardening::RunTool;
using hardening::Snapshot;

// varnok-ini set with a section or key that the file would read back as
// another one says so and ends with 2; the file stays as it was.
TEST(SavePromises, IniToolRefusesNamesThatWouldReadBackOtherwise) {
  const struct {
    const char *section, *key;
  } cases[] = {
      {"GEN", "A=B"}, {"GEN", "A\nB"},  {"GEN", "A\r"},   {"GEN", " NAME"}, {"GEN", "NAME\t"}, {"GEN", "[X]"},
      {"GE]N", "A"},  {"GEN\n[X", "A"}, {" GEN", "NAME"}, {"GEN ", "NAME"}, {"A=B", "K"},
  };
  TempFolder tmp;
  tmp.Write("f.ini", "[GEN]\r\nNAME=a\r\n");
  const auto before = Snapshot(tmp.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.section) + "/" + c.key));
    const auto set = RunTool("varnok-ini", {"set", tmp.File("f.ini"), c.section, c.key, "v"});
    EXPECT_EQ(set.exitCode, 2);
  }
  EXPECT_EQ(Describe(before, Snapshot(tmp.Path())), "");
  // A plain name still writes.
  EXPECT_EQ(RunTool("varnok-ini", {"set", tmp.File("f.ini"), "GEN", "NAME", "b"}).exitCode, 0);
  EXPECT_EQ(tmp.Read("f.ini"), "[GEN]\r\nNAME=b\r\n");
}

}  // namespace
