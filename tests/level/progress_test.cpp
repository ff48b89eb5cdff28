// The campaign's progress file: where it lives, what counts as further along,
// and that a missing or broken file means the first level.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <optional>

#include <sys/stat.h>

#include "level/progress.h"
#include "platform/files.h"
#include "platform/user_files.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace {

std::string Level(const std::string& name, const std::string& next) {
  return "[GEN]\nNAME=" + name + "\nNEXT=" + next + "\n";
}

struct Progress : testing::Test {
  TempFolder program{true};
  TempFolder config;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
  std::string file = config.File("varnok/progress.ini");
  void SetUp() override {
    program.Write("level1.ini", Level("First", "level2.ini"));
    program.Write("level2.ini", Level("Second", "level3.ini"));
    program.Write("level3.ini", Level("Third", "end"));
    program.Write("custom.ini", Level("Custom", "level3.ini"));
  }
};

TEST_F(Progress, KeepsTheFurthestLevelOfTheChain) {
  EXPECT_EQ(ProgressFilePath(), file);
  EXPECT_EQ(CampaignChain(), (std::vector<std::string>{"level1.ini", "level2.ini", "level3.ini"}));
  EXPECT_EQ(FurthestCampaignLevel(), "");
  EXPECT_TRUE(RecordCampaignLevel("level2.ini"));  // the folder is made
  EXPECT_EQ(FurthestCampaignLevel(), "level2.ini");
  EXPECT_TRUE(RecordCampaignLevel("level1.ini"));  // a new start keeps what was reached
  EXPECT_EQ(FurthestCampaignLevel(), "level2.ini");
  EXPECT_FALSE(RecordCampaignLevel("custom.ini"));
  EXPECT_FALSE(RecordCampaignLevel("nowhere.ini"));
  EXPECT_EQ(FurthestCampaignLevel(), "level2.ini");
  EXPECT_TRUE(RecordCampaignLevel("level3.ini"));
  EXPECT_EQ(FurthestCampaignLevel(), "level3.ini");
  EXPECT_FALSE(std::filesystem::exists(program.File("progress.ini")));
}

TEST_F(Progress, MissingOrBrokenFileMeansTheFirstLevel) {
  const char* cases[] = {
      "",
      "\x01\x02\xff garbage",
      "[CAMPAIGN]\nFURTHEST=nowhere.ini\n",
      "[CAMPAIGN]\nFURTHEST=custom.ini\n",
      "[CAMPAIGN]\nFURTHEST=level1.ini\n",
      "[CAMPAIGN]\nFURTHEST=../level2.ini\n",
      "[CAMPAIGN]\nFURTHEST=/etc/passwd\n",
      "[OTHER]\nFURTHEST=level2.ini\n",
  };
  std::filesystem::create_directories(config.File("varnok"));
  for (const char* contents : cases) {
    config.Write("varnok/progress.ini", contents);
    EXPECT_EQ(FurthestCampaignLevel(), "") << contents;
  }
  // A broken file is replaced by the next level reached.
  EXPECT_TRUE(RecordCampaignLevel("level2.ini"));
  EXPECT_EQ(FurthestCampaignLevel(), "level2.ini");
  // A folder where the file should be.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  EXPECT_EQ(FurthestCampaignLevel(), "");
  EXPECT_FALSE(RecordCampaignLevel("level3.ini"));
}

TEST_F(Progress, KeepsTheRestOfItsFileAndSaysWhenItCannotBeKept) {
  std::filesystem::create_directories(config.File("varnok"));
  config.Write("varnok/progress.ini", "; mine\n[CAMPAIGN]\nFURTHEST=level1.ini\n[BESTS]\nlevel1.ini=16,100\n");
  EXPECT_TRUE(RecordCampaignLevel("level2.ini"));
  EXPECT_EQ(config.Read("varnok/progress.ini"), "; mine\n[CAMPAIGN]\nFURTHEST=level2.ini\n[BESTS]\nlevel1.ini=16,100\n");

  TempFolder elsewhere;
  std::vector<std::string> said;
  platform::SetUserFileProblemHook([&](const std::string& t) { said.push_back(t); });
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"read-only", [&] { ::chmod(file.c_str(), 0444); }},
      {"a link to /dev/null",
       [&] {
         std::filesystem::remove(file);
         std::filesystem::create_symlink("/dev/null", file);
       }},
      {"a link elsewhere",
       [&] {
         std::filesystem::remove(file);
         elsewhere.Write("elsewhere.ini", "[CAMPAIGN]\nFURTHEST=level2.ini\n");
         std::filesystem::create_symlink(elsewhere.File("elsewhere.ini"), file);
       }},
  };
  for (const Case& c : cases) {
    c.make();
    said.clear();
    platform::ForgetUserFileProblems();
    EXPECT_FALSE(RecordCampaignLevel("level3.ini")) << c.what;
    ASSERT_FALSE(said.empty()) << c.what;
    EXPECT_NE(said.back().find(file), std::string::npos) << said.back();
    ::chmod(file.c_str(), 0644);
  }
  platform::SetUserFileProblemHook(nullptr);
  EXPECT_EQ(elsewhere.Read("elsewhere.ini"), "[CAMPAIGN]\nFURTHEST=level2.ini\n");
}

TEST_F(Progress, ChainStopsAtALoopOrAMissingLevel) {
  program.Write("level3.ini", Level("Third", "level2.ini"));
  EXPECT_EQ(CampaignChain(), (std::vector<std::string>{"level1.ini", "level2.ini", "level3.ini"}));
  program.Write("level2.ini", Level("Second", "gone.ini"));
  EXPECT_EQ(CampaignChain(), (std::vector<std::string>{"level1.ini", "level2.ini"}));
}

TEST(ProgressPath, FollowsXdgConfigHomeElseHome) {
  {
    EnvironmentValue xdg("XDG_CONFIG_HOME", std::nullopt);
    EnvironmentValue home("HOME", "/home/player");
    EXPECT_EQ(ProgressFilePath(), "/home/player/.config/varnok/progress.ini");
  }
  {
    EnvironmentValue xdg("XDG_CONFIG_HOME", "relative/config");  // ignored, as the XDG rule says
    EnvironmentValue home("HOME", "/home/player");
    EXPECT_EQ(ProgressFilePath(), "/home/player/.config/varnok/progress.ini");
  }
  {
    EnvironmentValue xdg("XDG_CONFIG_HOME", std::nullopt);
    EnvironmentValue home("HOME", std::nullopt);
    EXPECT_EQ(ProgressFilePath(), "");
    EXPECT_EQ(FurthestCampaignLevel(), "");
    EXPECT_FALSE(RecordCampaignLevel("level1.ini"));
  }
}

}  // namespace
