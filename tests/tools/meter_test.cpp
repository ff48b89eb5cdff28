// The editor's difficulty meter: its runs on worker threads are the games
// varnok-replay --autoplay --player P --seed S plays of the same level, its
// table sums them up, and a new measurement cancels the one under way.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <chrono>
#include <thread>

#include "editor/difficulty_meter.h"
#include "level/kinds.h"
#include "platform/qt/picture_file.h"
#include "tools/replay_program.h"

namespace {

std::string Sprite(int slot, int kind, int left, int top, int hp, int speedX, bool timers) {
  const std::string n = std::to_string(slot);
  return "[SPRITE" + n + "]\nTYPE=" + std::to_string(kind) + "\nLEFT=" + std::to_string(left) +
         "\nTOP=" + std::to_string(top) + "\nHP=" + std::to_string(hp) +
         "\nLIMITLEFT=20\nLIMITRIGHT=440\nLIMITTOP=0\nLIMITBOTTOM=0\nSPEEDX=" + std::to_string(speedX) +
         "\nSPEEDY=0\nSHOWHIDE=" + (timers ? "TRUE\nSHOW=2\nHIDE=1" : "FALSE\nSHOW=N\nHIDE=N") + "\nHIDDEN=FALSE\n";
}

// Gunmen that shoot every few seconds, a running wolf and an animal in the way.
std::string MeterLevel() {
  return "[GEN]\nWIDTH=7410\nHEIGHT=5940\nNAME=Meter\nMIDI=\nNEXT=end\n" + Sprite(1, kGunman, 60, 60, 6, 0, true) +
         Sprite(2, kGreyWolfLeft, 300, 200, 3, 6, false) + Sprite(3, kPigLeft, 200, 210, 1, 2, false) +
         Sprite(4, kGunman, 380, 90, 2, 0, true);
}

template <typename F>
bool WaitFor(F done, std::chrono::seconds ceiling = std::chrono::seconds(120)) {
  const auto until = std::chrono::steady_clock::now() + ceiling;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

struct Meter : testing::Test {
  ReplayProgram tool;
  Catalogue pictures;
  void SetUp() override {
    std::string failed;
    ASSERT_TRUE(LoadCatalogue(pictures, tool.program.Path(), &failed, platform::DecodePicture)) << failed;
  }
};

TEST_F(Meter, EveryRunIsTheGameTheToolPlays) {
  DifficultyMeter meter(pictures, 3);
  ASSERT_TRUE(meter.Start(MeterLevel()));
  ASSERT_EQ(meter.RunsInAll(), 20);
  ASSERT_TRUE(WaitFor([&] { return !meter.Running(); }));
  ASSERT_EQ(meter.RunsDone(), 20);
  tool.levels.Write("meter.ini", MeterLevel());
  const char* profiles[] = {"beginner", "casual", "skilled", "expert"};
  bool someWon = false, someLost = false;
  for (int p = 0; p < 4; ++p)
    for (int seed = 1; seed <= kMeterSeeds; ++seed) {
      const auto r = tool.Run({"--autoplay", "--player", profiles[p], "--seed", std::to_string(seed),
                               tool.levels.File("meter.ini")});
      ASSERT_FALSE(r.States().empty()) << r.err;
      const QJsonObject out = r.States().back();
      const PlayedRun& run = meter.Runs()[static_cast<size_t>(p * kMeterSeeds + seed - 1)];
      const std::string which = std::string(profiles[p]) + " seed " + std::to_string(seed);
      EXPECT_EQ(run.Won, out["won"].toBool()) << which;
      EXPECT_EQ(run.Frames, out["frames"].toInteger()) << which;
      EXPECT_EQ(run.LowestPlayerHP, out["LowestPlayerHP"].toInt()) << which;
      EXPECT_EQ(run.PlayerHP, out["PlayerHP"].toInt()) << which;
      EXPECT_EQ(run.Worst2sLoss, out["Worst2sLoss"].toInt()) << which;
      someWon = someWon || run.Won;
      someLost = someLost || !run.Won;
    }
  // The level tells the players apart, so the comparison covers both ends.
  EXPECT_TRUE(someWon);
  EXPECT_TRUE(someLost);
  // The gunmen are what hurt; the table names one of them for the beginner.
  const std::vector<ProfileFigures> table = meter.Table();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_TRUE(table[0].HurtSlot == 1 || table[0].HurtSlot == 4) << table[0].HurtSlot;
  EXPECT_EQ(table[0].HurtKind, kGunman);
  EXPECT_GT(table[0].HurtHP, 0);
}

TEST_F(Meter, ANewMeasurementCancelsTheOneUnderWay) {
  DifficultyMeter meter(pictures, 2);
  // A wolf hidden for good: every run lasts the whole ten minutes.
  std::string endless = "[GEN]\nWIDTH=7410\nHEIGHT=5940\nNAME=Long\nMIDI=\nNEXT=end\n" +
                        Sprite(1, kGreyWolfLeft, 100, 100, 1, 0, false);
  endless.replace(endless.find("HIDDEN=FALSE"), 12, "HIDDEN=TRUE");
  ASSERT_TRUE(meter.Start(endless));
  const uint64_t first = meter.Measurement();
  ASSERT_TRUE(meter.Start(MeterLevel()));  // cancels the first
  EXPECT_EQ(meter.Measurement(), first + 1);
  ASSERT_TRUE(WaitFor([&] { return !meter.Running(); }));
  // The table is the second level's, the same as a measurement of it alone.
  DifficultyMeter alone(pictures, 1);
  ASSERT_TRUE(alone.Start(MeterLevel()));
  ASSERT_TRUE(WaitFor([&] { return !alone.Running(); }));
  const auto a = meter.Table(), b = alone.Table();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Wins, b[i].Wins) << a[i].Profile;
    EXPECT_EQ(a[i].MedianSeconds, b[i].MedianSeconds) << a[i].Profile;
    EXPECT_EQ(a[i].LowestHP, b[i].LowestHP) << a[i].Profile;
  }
  meter.Start(endless);
  meter.Cancel();
  EXPECT_FALSE(meter.Running());
  EXPECT_TRUE(meter.Table().empty());  // a cancelled measurement has no table
}

TEST(MeterTable, SumsUpFiveRunsAProfile) {
  std::vector<PlayedRun> runs(20);
  // The beginner's five: two wins, times 10..50 s, losses to slots 3 and 7.
  const int64_t times[] = {30000, 10000, 50000, 20000, 40000};
  for (int k = 0; k < 5; ++k) {
    runs[static_cast<size_t>(k)].Won = k < 2;
    runs[static_cast<size_t>(k)].PlayedMs = times[k];
    runs[static_cast<size_t>(k)].LowestPlayerHP = 100 - 10 * k;
    runs[static_cast<size_t>(k)].Worst2sLoss = k == 3 ? 40 : 10;
  }
  runs[0].Losses = {{0, 10, 3, kGunman}, {100, 10, 7, kBlackWolfLeft}};
  runs[1].Losses = {{0, 10, 7, kBlackWolfLeft}, {900, 10, 7, kBlackWolfLeft}};
  runs[5].Losses = {{0, 10, 3, kGunman}};  // the casual player's: not the beginner's
  runs[6].Won = true;
  const std::vector<ProfileFigures> t = MeterTable(runs);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].Profile, "beginner");
  EXPECT_EQ(t[3].Profile, "expert");
  EXPECT_EQ(t[0].Runs, 5);
  EXPECT_EQ(t[0].Wins, 2);
  EXPECT_DOUBLE_EQ(t[0].MedianSeconds, 30.0);
  EXPECT_EQ(t[0].LowestHP, 60);
  EXPECT_EQ(t[0].Worst2sLoss, 40);
  EXPECT_EQ(t[0].HurtSlot, 7);
  EXPECT_EQ(t[0].HurtKind, kBlackWolfLeft);
  EXPECT_EQ(t[0].HurtHP, 30);
  EXPECT_EQ(t[1].Wins, 1);
  EXPECT_EQ(t[1].HurtSlot, 3);
  EXPECT_EQ(t[2].HurtSlot, 0);  // nothing hurt the skilled player
}

}  // namespace
