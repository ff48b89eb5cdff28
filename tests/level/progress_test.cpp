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

// Tests the saved campaign progress end to end, with real files in temporary folders. The fixture
// writes a small chain of levels into one folder and points XDG_CONFIG_HOME at another, so what
// one call records is what the next one reads from disk. Steps within a test therefore build on
// each other, and their order matters. The medal and path tests do without the fixture: the first
// works out medals from a level's bars, the second sets its own environment.
std::string Level(const std::string& name, const std::string& next) {
  return "[GEN]\nNAME=" + name + "\nNEXT=" + next + "\n";
}

// The order of the members matters: xdg and file are both initialised from config, so config has
// to be declared before them. SetUp runs afresh for each test, so a test may rewrite the levels
// without touching the others.
struct Progress : testing::Test {
  TempFolder program{true};
  TempFolder config;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
  std::string file = config.File("varnok/progress.ini");
  void SetUp() override {
    program.Write("level1.ini", Level("First", "level2.ini"));
    program.Write("level2.ini", Level("Second", "level3.ini"));
    program.Write("level3.ini", Level("Third", "end"));
    // Leads into level3.ini, but no level names it as NEXT, so a walk from level1.ini doesn't meet
    // it.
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
  // custom.ini exists but lies outside the chain, and nowhere.ini doesn't exist at all. Both are
  // refused, and the stored level stays.
  EXPECT_FALSE(RecordCampaignLevel("custom.ini"));
  EXPECT_FALSE(RecordCampaignLevel("nowhere.ini"));
  EXPECT_EQ(FurthestCampaignLevel(), "level2.ini");
  EXPECT_TRUE(RecordCampaignLevel("level3.ini"));
  EXPECT_EQ(FurthestCampaignLevel(), "level3.ini");
  EXPECT_FALSE(std::filesystem::exists(program.File("progress.ini")));
}

TEST_F(Progress, MissingOrBrokenFileMeansTheFirstLevel) {
  // The level1.ini entry is well formed, yet it reads as empty too: having reached only the first
  // level counts the same as no progress. The last entry has the right key under the wrong
  // section.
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
  // The file has to be removed first, as a folder can't be made where a regular file of that name
  // stands.
  std::filesystem::create_directories(file);
  EXPECT_EQ(FurthestCampaignLevel(), "");
  EXPECT_FALSE(RecordCampaignLevel("level3.ini"));
}

TEST_F(Progress, KeepsTheRestOfItsFileAndSaysWhenItCannotBeKept) {
  std::filesystem::create_directories(config.File("varnok"));
  // Only the value of FURTHEST may change here; the comment line and the other section must come
  // back byte for byte.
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
  // The cases run in turn on the same path: the first takes the write permission from the regular
  // file, the other two put a link in its place.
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
         // Valid progress one level behind the one recorded below, so a write that went through
         // the link would show as level3.ini in the final check.
         elsewhere.Write("elsewhere.ini", "[CAMPAIGN]\nFURTHEST=level2.ini\n");
         std::filesystem::create_symlink(elsewhere.File("elsewhere.ini"), file);
       }},
  };
  for (const Case& c : cases) {
    c.make();
    // Emptied for each case, so that a message from the case before can't satisfy the check.
    said.clear();
    platform::ForgetUserFileProblems();
    EXPECT_FALSE(RecordCampaignLevel("level3.ini")) << c.what;
    ASSERT_FALSE(said.empty()) << c.what;
    // The message must name the path in the config folder, not the target of a link.
    EXPECT_NE(said.back().find(file), std::string::npos) << said.back();
    ::chmod(file.c_str(), 0644);
  }
  // The hook holds a reference to said, a local of this test, so it is taken off while said still
  // exists.
  platform::SetUserFileProblemHook(nullptr);
  EXPECT_EQ(elsewhere.Read("elsewhere.ini"), "[CAMPAIGN]\nFURTHEST=level2.ini\n");
}

// Each best of a level (medal, time, hit points) changes only when a win
// betters it; the rest of the file stays as it was.
TEST_F(Progress, KeepsEachPersonalBestOnItsOwn) {
  std::filesystem::create_directories(config.File("varnok"));
  config.Write("varnok/progress.ini", "; mine\n[CAMPAIGN]\nFURTHEST=level2.ini\n");
  EXPECT_FALSE(BestOf("level1.ini"));
  // The rows build on one another, and the last three columns are the bests so far. These may come
  // from different wins: bronze in 30 s with 10 HP, after silver, 38 s and 120 HP, leaves silver,
  // 30 s and 120 HP. The last row would beat both numbers, but without a medal it changes nothing.
  const struct {
    const char* what;
    Medal medal;
    LevelResult result;
    bool better;
    Medal bestMedal;
    int64_t bestSeconds;
    int bestHP;
  } wins[] = {
      {"the first win", Medal::Bronze, {40, 90, 30, 20, 2}, true, Medal::Bronze, 40, 90},
      {"slower, fewer HP, the same medal", Medal::Bronze, {45, 80, 30, 20, 2}, false, Medal::Bronze, 40, 90},
      {"faster only", Medal::Bronze, {38, 60, 30, 20, 2}, true, Medal::Bronze, 38, 90},
      {"more HP only", Medal::Bronze, {50, 120, 30, 20, 2}, true, Medal::Bronze, 38, 120},
      {"a better medal, slower", Medal::Silver, {39, 100, 30, 20, 2}, true, Medal::Silver, 38, 120},
      {"a worse medal, faster", Medal::Bronze, {30, 10, 30, 20, 2}, true, Medal::Silver, 30, 120},
      {"gold", Medal::Gold, {30, 120, 30, 20, 2}, true, Medal::Gold, 30, 120},
      {"no medal is no win", Medal::None, {1, 500, 0, 0, 0}, false, Medal::Gold, 30, 120},
  };
  for (const auto& w : wins) {
    SCOPED_TRACE(w.what);
    EXPECT_EQ(RecordBest("level1.ini", w.medal, w.result), w.better);
    const std::optional<PersonalBest> b = BestOf("level1.ini");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->BestMedal, w.bestMedal);
    EXPECT_EQ(b->Seconds, w.bestSeconds);
    EXPECT_EQ(b->HP, w.bestHP);
  }
  EXPECT_FALSE(BestOf("level2.ini")) << "each level has its own";
  EXPECT_EQ(FurthestCampaignLevel(), "level2.ini");
  // With 0 as its start, rfind can match only at the very beginning, so this checks how the file
  // starts.
  EXPECT_EQ(config.Read("varnok/progress.ini").rfind("; mine\n[CAMPAIGN]\nFURTHEST=level2.ini\n", 0), 0u);
  // What cannot be read as a best is no best.
  for (const char* broken : {"[BEST level3.ini]\nMEDAL=platinum\nSECONDS=10\nHP=100\n",
                             "[BEST level3.ini]\nMEDAL=gold\nSECONDS=-4\nHP=100\n",
                             "[BEST level3.ini]\nMEDAL=gold\nSECONDS=10\n"}) {
    config.Write("varnok/progress.ini", broken);
    EXPECT_FALSE(BestOf("level3.ini")) << broken;
  }
}

// Bronze for a win; silver and gold at the level's bars, both as fast and
// with as many hit points left; any other level earns bronze.
TEST(Medals, BarsOfTimeAndHitPoints) {
  // The bars are read rather than written out here, so the cases follow them when they are
  // retuned.
  const std::optional<MedalBar> bar = CampaignMedalBar("level4.ini");
  ASSERT_TRUE(bar);
  ASSERT_LE(bar->GoldSeconds, bar->SilverSeconds);
  ASSERT_GE(bar->GoldHP, bar->SilverHP);
  const int gs = bar->GoldSeconds, gh = bar->GoldHP, ss = bar->SilverSeconds, sh = bar->SilverHP;
  // One second over the gold time is silver only if the silver bar still allows it: bars of 60 and
  // 90 s give silver at 61 s, equal bars give bronze. The row with gh - 10 relies on the two HP
  // bars lying at least 10 apart. Level names match by exact case, so Level4.ini has no bars.
  const struct {
    const char* level;
    int64_t seconds;
    int hp;
    Medal want;
  } cases[] = {
      {"level4.ini", gs, gh, Medal::Gold},           {"level4.ini", gs + 1, gh, ss >= gs + 1 ? Medal::Silver : Medal::Bronze},
      {"level4.ini", gs, gh - 10, Medal::Silver},     {"level4.ini", ss, sh, Medal::Silver},
      {"level4.ini", ss + 1, 999, Medal::Bronze},     {"level4.ini", 1, sh - 10, Medal::Bronze},
      {"custom.ini", 1, 999, Medal::Bronze},          {"Level4.ini", 1, 999, Medal::Bronze},
  };
  for (const auto& c : cases) {
    LevelResult r;
    r.Seconds = c.seconds;
    r.HP = c.hp;
    EXPECT_EQ(MedalFor(c.level, r), c.want) << c.level << " " << c.seconds << " s " << c.hp << " HP";
  }
  for (Medal m : {Medal::Bronze, Medal::Silver, Medal::Gold}) EXPECT_EQ(MedalNamed(MedalName(m)), m);
  EXPECT_EQ(MedalNamed("Gold"), Medal::None);
}

TEST_F(Progress, ChainStopsAtALoopOrAMissingLevel) {
  // level3.ini now points back to level2.ini, which is already listed, so the walk ends there with
  // each level named once.
  program.Write("level3.ini", Level("Third", "level2.ini"));
  EXPECT_EQ(CampaignChain(), (std::vector<std::string>{"level1.ini", "level2.ini", "level3.ini"}));
  // gone.ini isn't listed, and level3.ini drops out because nothing leads to it any more.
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
    // With neither variable set there is no place for the file: the path is empty, reading gives
    // no level and recording fails.
    EXPECT_EQ(ProgressFilePath(), "");
    EXPECT_EQ(FurthestCampaignLevel(), "");
    EXPECT_FALSE(RecordCampaignLevel("level1.ini"));
  }
}

}  // namespace
