// varnok-replay --autoplay --player: a person's pace. What it sees comes a
// reaction time late, clicks come no faster than the profile's rate, animals
// are saved with the right button, and a seed repeats a run exactly.
#include <gtest/gtest.h>

#include <set>

#include "tools/replay_program.h"

namespace {

std::string Sprite(int slot, int kind, int left, int top, int hp, int speedX = 0) {
  const std::string n = std::to_string(slot);
  return "[SPRITE" + n + "]\nTYPE=" + std::to_string(kind) + "\nLEFT=" + std::to_string(left) +
         "\nTOP=" + std::to_string(top) + "\nHP=" + std::to_string(hp) +
         "\nLIMITLEFT=20\nLIMITRIGHT=470\nLIMITTOP=0\nLIMITBOTTOM=0\nSPEEDX=" + std::to_string(speedX) +
         "\nSPEEDY=0\nSHOWHIDE=FALSE\nHIDDEN=FALSE\n";
}

std::string Level(const std::string& sprites) {
  return "[GEN]\nWIDTH=7410\nHEIGHT=5940\nNAME=Pace\nMIDI=\nNEXT=end\n" + sprites;
}

struct Outcome {
  int exit = -1;
  bool won = false;
  int frames = -1, lowest = 0;
  std::string profile;
  long long seed = -1;
  std::string line;
};

struct HumanPlayer : testing::Test {
  ReplayProgram tool;
  Outcome Play(const std::string& level, const std::vector<std::string>& how) {
    tool.levels.Write("pace.ini", level);
    std::vector<std::string> args = {"--autoplay"};
    args.insert(args.end(), how.begin(), how.end());
    args.push_back(tool.levels.File("pace.ini"));
    const RunResult r = tool.Run(args);
    Outcome o;
    o.exit = r.exitCode;
    const auto states = r.States();
    if (states.empty()) return o;
    const QJsonObject& last = states.back();
    o.won = last["won"].toBool();
    o.frames = last["frames"].toInt(-1);
    o.lowest = last["LowestPlayerHP"].toInt(-9999);
    o.profile = last["profile"].toString().toStdString();
    o.seed = last.contains("seed") ? static_cast<long long>(last["seed"].toDouble()) : -1;
    o.line = r.out;
    return o;
  }
};

// A grey wolf standing a little off the middle, where the mouse starts. The
// first shot comes only after the reaction and the move to it, so no person
// ends the level in the frames the perfect player needs; the faster the
// profile, the sooner.
TEST_F(HumanPlayer, FirstShotWaitsForTheReaction) {
  const std::string level = Level(Sprite(1, 6, 300, 200, 1));
  const Outcome perfect = Play(level, {});
  EXPECT_EQ(perfect.frames, 2);
  const struct {
    const char* Profile;
    int ReactionMs;
  } cases[] = {{"beginner", 500}, {"casual", 400}, {"skilled", 320}, {"expert", 250}};
  int before = 1 << 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Profile);
    const Outcome o = Play(level, {"--player", c.Profile, "--seed", "3"});
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.profile, c.Profile);
    EXPECT_EQ(o.seed, 3);
    EXPECT_GE(o.frames * 36, c.ReactionMs);
    EXPECT_LT(o.frames * 36, c.ReactionMs + 1200);
    EXPECT_LT(o.frames, before);
    before = o.frames;
  }
}

// Twelve shots into a standing wolf take at least eleven gaps between clicks:
// 3 a second for a beginner, 7 for an expert, each gap within a tenth.
TEST_F(HumanPlayer, ClicksNoFasterThanTheProfile) {
  const std::string level = Level(Sprite(1, 6, 230, 180, 12));
  const struct {
    const char* Profile;
    double PerSecond;
  } cases[] = {{"beginner", 3.0}, {"expert", 7.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Profile);
    const Outcome o = Play(level, {"--player", c.Profile});
    EXPECT_TRUE(o.won);
    const double gaps = 11 * 1000.0 / c.PerSecond;
    EXPECT_GE(o.frames * 36, 0.9 * gaps);
    EXPECT_LE(o.frames * 36, 1.1 * gaps + 1500);
  }
}

// A sheep and a dog are saved with the right button (a shot would cost 10
// HP each and never end the level).
TEST_F(HumanPlayer, SavesAnimalsWithTheRightButton) {
  const Outcome o = Play(Level(Sprite(1, 4, 100, 100, 1) + Sprite(2, 17, 350, 250, 1)), {"--player", "casual"});
  EXPECT_TRUE(o.won);
  EXPECT_EQ(o.lowest, 100);
}

// The same seed plays the same game; a moving wolf makes seeds differ.
TEST_F(HumanPlayer, SeedRepeatsTheRun) {
  const std::string level = Level(Sprite(1, 6, 40, 100, 6, 3) + Sprite(2, 8, 400, 300, 6, -2));
  const Outcome a = Play(level, {"--player", "skilled", "--seed", "7"});
  const Outcome b = Play(level, {"--player", "skilled", "--seed", "7"});
  EXPECT_EQ(a.line, b.line);
  EXPECT_TRUE(a.won);
  std::set<int> frames;
  for (const char* seed : {"1", "2", "3", "4", "5"})
    frames.insert(Play(level, {"--player", "skilled", "--seed", seed}).frames);
  EXPECT_GT(frames.size(), 1u);
  EXPECT_EQ(Play(level, {"--player", "skilled"}).seed, 1) << "seed 1 when none is given";
}

TEST_F(HumanPlayer, BadArguments) {
  const std::string level = Level(Sprite(1, 6, 300, 200, 1));
  for (const std::vector<std::string>& how : std::vector<std::vector<std::string>>{
           {"--player", "grandmaster"}, {"--player"}, {"--seed", "4"}, {"--player", "casual", "--seed", "x"},
           {"--player", "casual", "--seed", "-1"}}) {
    const Outcome o = Play(level, how);
    EXPECT_EQ(o.exit, 2) << testing::PrintToString(how);
    EXPECT_TRUE(o.line.empty()) << o.line;
  }
}

}  // namespace
