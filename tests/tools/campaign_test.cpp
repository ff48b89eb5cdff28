// The campaign as it ships in the program folder: the chain from level1.ini
// to "end", every level clean for the lint and won by the perfect player with
// rising difficulty, every level exactly what the editor writes and what the
// campaign tool makes. And the lint and the perfect player themselves, on
// small levels that each show one fault.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <atomic>
#include <map>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include "editor/editor_model.h"
#include "editor/level_open.h"
#include "editor/level_save.h"
#include "level/bg_kinds.h"
#include "level/catalogue.h"
#include "level/loader.h"
#include "level/modZozodLVL.h"
#include "support/temp_folder.h"
#include "platform/qt/picture_file.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = VARNOK_TOOLS_DIR;
const std::string kFixtures = std::string(VARNOK_TEST_FIXTURES) + "/campaign";

struct Ran {
  int Exit = -1;
  std::string Out;
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a program of the program folder; its standard output is kept.
Ran RunTool(const std::string& tool, const std::vector<std::string>& args) {
  TempFolder scratch;
  std::string cmd = Quoted(kProgram + "/" + tool);
  for (const auto& a : args) cmd += " " + Quoted(a);
  cmd += " >" + Quoted(scratch.File("out.txt")) + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  Ran r;
  r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Out = scratch.Read("out.txt");
  return r;
}

struct Outcome {
  bool Won = false;
  int Frames = -1;
  int LowestPlayerHP = 0;
  int Exit = -1;
};

Outcome Autoplay(const std::string& level, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--autoplay"};
  args.insert(args.end(), more.begin(), more.end());
  args.push_back(level);
  const Ran r = RunTool("varnok-replay", args);
  const auto lines = r.Lines();
  if (lines.empty()) ADD_FAILURE() << "--autoplay printed nothing for " << level;
  const QJsonObject o =
      lines.empty() ? QJsonObject{} : QJsonDocument::fromJson(QByteArray::fromStdString(lines.back())).object();
  EXPECT_TRUE(o.contains("won") && o["won"].isBool()) << "last line: " << (lines.empty() ? "" : lines.back());
  return {o["won"].toBool(), o["frames"].toInt(-1), o["LowestPlayerHP"].toInt(-9999), r.Exit};
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The campaign's files in playing order, following NEXT from level1.ini.
std::vector<std::string> CampaignChain() {
  std::vector<std::string> chain;
  std::set<std::string> seen;
  std::string name = "level1.ini";
  while (name != "end") {
    const std::string path = kProgram + "/" + name;
    if (!fs::is_regular_file(path)) {
      ADD_FAILURE() << "the chain names " << name << ", which is not in the program folder";
      break;
    }
    if (!seen.insert(name).second) {
      ADD_FAILURE() << "the chain comes back to " << name;
      break;
    }
    chain.push_back(name);
    name = ReadINI("GEN", "NEXT", path);
  }
  return chain;
}

LevelState Loaded(const std::string& path) {
  LevelState S;
  LoadLevelState(S, Pictures(), path);
  return S;
}

bool IsAnimal(int32_t type) { return type <= 5 || type == 17 || type == 18; }
bool Attacks(int32_t type) { return type == 10 || (type >= 13 && type <= 16); }

struct ProgramPictures : testing::Test {
  static void SetUpTestSuite() {
    std::string failed;
    ASSERT_TRUE(LoadCatalogue(Pictures(), kProgram, &failed, platform::ReadPictureFile)) << failed;
  }
};

using Campaign = ProgramPictures;

TEST_F(Campaign, ChainRunsFromLevelOneToTheEndWithEveryFilePresent) {
  const auto chain = CampaignChain();
  ASSERT_GE(chain.size(), 10u);
  std::set<std::string> pieces;
  for (const auto& name : chain) {
    const std::string path = kProgram + "/" + name;
    SCOPED_TRACE(name);
    EXPECT_FALSE(ReadINI("GEN", "NAME", path).empty());
    EXPECT_FALSE(ReadINI("GEN", "DESC", path).empty());
    const std::string midi = ReadINI("GEN", "MIDI", path);
    ASSERT_FALSE(midi.empty());
    EXPECT_EQ(ReadWhole(kProgram + "/" + midi).substr(0, 4), "MThd") << midi;
    pieces.insert(midi);
  }
  EXPECT_EQ(pieces.size(), chain.size()) << "each level has a piece of its own";
  EXPECT_EQ(ReadINI("GEN", "NEXT", kProgram + "/" + chain.back()), "end");
}

TEST_F(Campaign, EveryLevelIsCleanAndWonWithDifficultyRising) {
  const auto chain = CampaignChain();
  ASSERT_GE(chain.size(), 10u);
  std::vector<Outcome> outcomes;
  for (const auto& name : chain) {
    SCOPED_TRACE(name);
    const std::string path = kProgram + "/" + name;
    const Ran check = RunTool("varnok-replay", {"--check", path});
    EXPECT_EQ(check.Exit, 0) << check.Out;
    EXPECT_EQ(check.Lines().size(), 1u) << check.Out;
    const Outcome o = Autoplay(path);
    EXPECT_TRUE(o.Won);
    EXPECT_EQ(o.Exit, 0);
    EXPECT_GT(o.LowestPlayerHP, 0);
    outcomes.push_back(o);
  }
  // Each level takes longer to win than the one before it, and costs at
  // least as many hit points. (What the levels cost people is held by
  // Curve.AsPeoplePlayIt.)
  for (size_t i = 1; i < outcomes.size(); ++i) {
    EXPECT_GT(outcomes[i].Frames, outcomes[i - 1].Frames) << chain[i];
    EXPECT_LE(outcomes[i].LowestPlayerHP, outcomes[i - 1].LowestPlayerHP) << chain[i];
  }
}

TEST_F(Campaign, UsesEveryKindAndEveryRule) {
  std::set<int> spriteKinds, bgKinds;
  bool hidingRaider = false, attackingGunman = false, howlingWolf = false, toughRaider = false,
       appearsLater = false;
  for (const auto& name : CampaignChain()) {
    SCOPED_TRACE(name);
    const std::string path = kProgram + "/" + name;
    for (int i = 1; i <= 20; ++i) {
      const std::string t = ReadINI("SPRITE" + std::to_string(i), "TYPE", path);
      if (t != "N" && !t.empty()) spriteKinds.insert(std::stoi(t));
    }
    const LevelState S = Loaded(path);
    bool animal = false, front = false, back = false;
    for (size_t i = 1; i <= S.Sprites.size(); ++i) {
      const LevelSprite& s = S.Sprites(i);
      if (!s.Active) continue;
      animal = animal || IsAnimal(s.Type);
      if (IsAnimal(s.Type)) continue;
      hidingRaider = hidingRaider || (s.ShowHide && !Attacks(s.Type) && s.ShowFrames > 0);
      attackingGunman = attackingGunman || (s.ShowHide && s.Type == 10 && s.ShowFrames > 0);
      howlingWolf = howlingWolf || (s.ShowHide && s.Type >= 13 && s.Type <= 16 && s.ShowFrames > 0);
      toughRaider = toughRaider || s.HP > 1;
      appearsLater = appearsLater || (s.Hidden && s.ShowHide && s.HideFrames > 0);
    }
    for (size_t j = 1; j <= S.BGs.size(); ++j) {
      if (!S.BGs(j).Active) continue;
      bgKinds.insert(S.BGs(j).Type);
      front = front || S.BGs(j).Facing == 2;
      back = back || S.BGs(j).Facing == 1;
    }
    EXPECT_TRUE(animal) << "an animal to save";
    EXPECT_TRUE(front && back) << "scenery in front of the sprites and behind them";
  }
  EXPECT_EQ(spriteKinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17}));
  // Every picture of the scenery kit serves somewhere; holes and blood are
  // left for the shots to make.
  std::set<int> scenery = {0, 1, 4};  // tree, barn, fire
  for (int k = kFirstKitKind; k < kBGPictures; ++k) scenery.insert(k);
  EXPECT_EQ(bgKinds, scenery);
  EXPECT_TRUE(hidingRaider);
  EXPECT_TRUE(attackingGunman);
  EXPECT_TRUE(howlingWolf);
  EXPECT_TRUE(toughRaider);
  EXPECT_TRUE(appearsLater);
}

// The lint keeps sprites and scenery on the playfield; the coloured areas too.
TEST_F(Campaign, ColouredAreasStayOnThePlayfield) {
  for (const auto& name : CampaignChain()) {
    const LevelState S = Loaded(kProgram + "/" + name);
    const int w = S.OuterWidthTwips / kTwipsPerPixel, h = S.OuterHeightTwips / kTwipsPerPixel;
    for (size_t k = 1; k <= S.Colors.size(); ++k) {
      const ColorBlock& c = S.Colors(k);
      if (!c.Visible) continue;
      SCOPED_TRACE(name + " COL" + std::to_string(k));
      EXPECT_GE(c.Left, 0);
      EXPECT_GE(c.Top, 0);
      EXPECT_LE(c.Left + c.Width, w);
      EXPECT_LE(c.Top + c.Height, h);
    }
  }
}

// The hit points are written in black at the top left: under them every
// level keeps a light ground (open day sky, or a board on a dark one).
TEST_F(Campaign, HitPointsTextStandsOnALightGround) {
  for (const auto& name : CampaignChain()) {
    SCOPED_TRACE(name);
    TempFolder out;
    const Ran r = RunTool("varnok-replay", {"--frames", "1", "--png", "1:" + out.File("first.png"), kProgram + "/" + name});
    ASSERT_EQ(r.Exit, 0);
    const auto shot = platform::ReadPictureFile(out.File("first.png"));
    ASSERT_TRUE(shot);
    std::vector<int> luma;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 80; ++x) {
        const uint32_t p = shot->At(x, y);
        luma.push_back(static_cast<int>((((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10));
      }
    std::nth_element(luma.begin(), luma.begin() + static_cast<ptrdiff_t>(luma.size() / 2), luma.end());
    EXPECT_GE(luma[luma.size() / 2], 100) << "the ground under the hit points is dark";
  }
}

// Nothing on the first level hides once it is out or attacks; some sprites
// only come out later, and then stay.
TEST_F(Campaign, FirstLevelIsGentle) {
  const LevelState S = Loaded(kProgram + "/level1.ini");
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    if (!s.Active) continue;
    SCOPED_TRACE("SPRITE" + std::to_string(i));
    EXPECT_FALSE(s.ShowHide && s.ShowFrames > 0);
    EXPECT_EQ(s.Hidden, s.ShowHide);
    EXPECT_FALSE(Attacks(s.Type));
    EXPECT_LE(std::abs(s.SpeedX), 1);
    EXPECT_LE(std::abs(s.SpeedY), 1);
    EXPECT_LE(s.HP, 1);
  }
}

// People at four levels of skill (varnok-replay --autoplay --player) over the
// whole chain, five seeds each: who wins which level (the curve), and for the
// skilled player how long each level takes and what it costs. One test per
// profile, so that they run side by side.
struct CurveRow {
  int Level;  // 1-based, in the chain's order
  const char* Profile;
  int MinWins, MaxWins;  // of five seeds
};
constexpr CurveRow kCurve[] = {
    {1, "beginner", 4, 5}, {2, "beginner", 4, 5}, {3, "beginner", 4, 5}, {8, "beginner", 0, 1},
    {10, "beginner", 0, 1}, {1, "casual", 4, 5},  {2, "casual", 4, 5},   {3, "casual", 4, 5},
    {4, "casual", 4, 5},    {5, "casual", 4, 5},  {6, "casual", 4, 5},   {9, "casual", 0, 1},
    {10, "casual", 0, 1},   {1, "skilled", 4, 5}, {2, "skilled", 4, 5},  {3, "skilled", 4, 5},
    {4, "skilled", 4, 5},   {5, "skilled", 4, 5}, {6, "skilled", 4, 5},  {7, "skilled", 4, 5},
    {8, "skilled", 4, 5},   {9, "skilled", 4, 5}, {10, "skilled", 4, 5}, {10, "expert", 4, 5},
};
constexpr int kSeeds = 5;

class Curve : public ProgramPictures, public testing::WithParamInterface<const char*> {};

TEST_P(Curve, AsPeoplePlayIt) {
  const std::string profile = GetParam();
  const auto chain = CampaignChain();
  ASSERT_EQ(chain.size(), 10u);
  struct Run {
    int Level, Seed;
    Outcome Result;
  };
  std::vector<Run> runs;
  for (const CurveRow& c : kCurve)
    if (profile == c.Profile)
      for (int seed = 1; seed <= kSeeds; ++seed) runs.push_back({c.Level, seed, {}});
  // Several games at a time, each a process of its own: the skilled player's
  // fifty games are the longest part of the suite in the sanitizer build.
  std::atomic<size_t> next{0};
  std::vector<std::thread> players;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
  for (unsigned t = 0; t < threads; ++t)
    players.emplace_back([&] {
      for (size_t i = next++; i < runs.size(); i = next++) {
        Run& r = runs[i];
        r.Result = Autoplay(kProgram + "/" + chain[static_cast<size_t>(r.Level - 1)],
                            {"--player", profile, "--seed", std::to_string(r.Seed)});
      }
    });
  for (std::thread& t : players) t.join();
  std::map<int, std::vector<Outcome>> got;
  for (const Run& r : runs) got[r.Level].push_back(r.Result);

  for (const CurveRow& c : kCurve) {
    if (profile != c.Profile) continue;
    int wins = 0;
    for (const Outcome& o : got[c.Level]) wins += o.Won;
    EXPECT_GE(wins, c.MinWins) << chain[static_cast<size_t>(c.Level - 1)];
    EXPECT_LE(wins, c.MaxWins) << chain[static_cast<size_t>(c.Level - 1)];
  }
  if (profile != "skilled") return;
  // At least 15 s a level and 40 s for the last, at four seeds of five; the
  // lowest HP falls as the levels go on and is below 100 on at least half.
  std::vector<int> lowest;
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(chain[static_cast<size_t>(level - 1)]);
    const std::vector<Outcome>& seeds = got[level];
    ASSERT_EQ(seeds.size(), static_cast<size_t>(kSeeds));
    const double least = level == 10 ? 40.0 : 15.0;
    int longEnough = 0;
    for (const Outcome& o : seeds) longEnough += o.Won && o.Frames * 0.036 >= least;
    EXPECT_GE(longEnough, 4);
    std::vector<int> hp;
    for (const Outcome& o : seeds) hp.push_back(o.LowestPlayerHP);
    std::sort(hp.begin(), hp.end());
    lowest.push_back(hp[kSeeds / 2]);
  }
  EXPECT_GE(std::count_if(lowest.begin(), lowest.end(), [](int hp) { return hp < 100; }), 5)
      << testing::PrintToString(lowest);
  for (size_t i = 3; i < lowest.size(); ++i)
    EXPECT_LT(lowest[i], lowest[i - 3]) << "level " << i + 1 << ": " << testing::PrintToString(lowest);
  EXPECT_LE(lowest.back(), *std::min_element(lowest.begin(), lowest.end() - 1));
}

INSTANTIATE_TEST_SUITE_P(Profiles, Curve, testing::Values("beginner", "casual", "skilled", "expert"),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// The first attack of a level comes 3 s after it starts or later, and a raider
// needs at most 12 shots unless it shows long enough for a quick hand to fire
// them all (7 a second).
TEST_F(Campaign, AttacksWaitAndToughRaidersStayInReach) {
  for (const auto& name : CampaignChain()) {
    const LevelState S = Loaded(kProgram + "/" + name);
    for (size_t i = 1; i <= S.Sprites.size(); ++i) {
      const LevelSprite& s = S.Sprites(i);
      if (!s.Active || IsAnimal(s.Type)) continue;
      SCOPED_TRACE(name + " SPRITE" + std::to_string(i));
      if (Attacks(s.Type) && s.ShowHide && s.ShowFrames > 0) {
        EXPECT_GE(s.ShowFrames + (s.Hidden ? s.HideFrames : 0), 3 * S.FPS);
      }
      const bool staysOut = !s.ShowHide || s.ShowFrames == 0;
      if (s.HP > 12) {
        EXPECT_TRUE(staysOut || s.HP <= 7 * s.ShowFrames / S.FPS) << "HP " << s.HP;
      }
    }
  }
}

// The editor opens each level slot for slot: saved again into a new file it
// gives the same file, byte for byte.
TEST_F(Campaign, EditorOpensAndSavesEveryLevelUnchanged) {
  for (const auto& name : CampaignChain()) {
    SCOPED_TRACE(name);
    TempFolder out;
    EditorModel m;
    m.LoadCanvas();
    ReadLevel(m, kProgram + "/" + name);
    ASSERT_TRUE(WriteLevel(m, out.File(name)));
    EXPECT_EQ(ReadWhole(out.File(name)), ReadWhole(kProgram + "/" + name));
  }
}

TEST_F(Campaign, ShippedLevelsAreTheCampaignToolsOutput) {
  TempFolder out;
  const Ran r = RunTool("varnok-campaign", {out.Path()});
  ASSERT_EQ(r.Exit, 0) << r.Out;
  std::set<std::string> made;
  for (const auto& f : fs::directory_iterator(out.Path())) made.insert(f.path().filename().string());
  std::set<std::string> shipped;
  for (const auto& f : fs::directory_iterator(VARNOK_ASSETS_DIR)) {
    const std::string n = f.path().filename().string();
    if (n.rfind("level", 0) == 0 && f.path().extension() == ".ini") shipped.insert(n);
  }
  EXPECT_EQ(made, shipped);
  for (const auto& n : made) EXPECT_EQ(ReadWhole(out.File(n)), ReadWhole(std::string(VARNOK_ASSETS_DIR) + "/" + n)) << n;
}

// One fault per fixture, and the line that names it.
TEST(LevelCheck, NamesEachFaultOnItsOwnLine) {
  const struct {
    const char* File;
    const char* Finding;
  } cases[] = {
      {"raider_hp_zero.ini", "SPRITE2: raider (kind 7) has HP 0"},
      {"hidden_no_timer.ini", "SPRITE2: animal (kind 4) is hidden at the start and has no timer"},
      {"hidden_hide_zero.ini", "SPRITE1: raider (kind 13) is hidden at the start with HIDE 0"},
      {"hides_for_good.ini", "SPRITE1: raider (kind 10) hides after 3 s and with HIDE 0 never shows again"},
      {"no_picture.ini", "SPRITE2: sprite (kind 19) has no picture"},
      {"no_bg_picture.ini", "BG1: background kind 99 has no picture"},
      {"off_playfield.ini", "SPRITE1: its path leaves the playfield (494x396): in frame 153 it stands at (460,100)"},
      {"off_bottom.ini", "SPRITE1: its path leaves the playfield (494x396): in frame 85 it stands at (100,364)"},
      {"out_of_sight.ini", "SPRITE1: its path leaves the playfield"},
      {"behind_scenery.ini", "SPRITE2: it never shows more than 0% of itself from behind the scenery in front of it"},
      {"too_many_sprites.ini", "GEN: 21 sprite slots are used"},
      {"missing_next.ini", "GEN: NEXT \"nowhere.ini\" names no file"},
      {"missing_midi.ini", "GEN: MIDI \"nothing.mid\" names no file"},
      {"empty_next.ini", "GEN: NEXT is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const std::string path = kFixtures + "/" + c.File;
    const Ran r = RunTool("varnok-replay", {"--check", path});
    EXPECT_EQ(r.Exit, 1);
    const auto lines = r.Lines();
    ASSERT_EQ(lines.size(), 1u) << r.Out;
    EXPECT_EQ(lines[0].rfind(path + ": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.Finding), std::string::npos) << lines[0];
  }
}

TEST(LevelCheck, CleanLevelPasses) {
  const Ran r = RunTool("varnok-replay", {"--check", kFixtures + "/clean.ini"});
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Out, kFixtures + "/clean.ini: no problems found\n");
}

// A level that is missing, a folder or a device is refused by --check and
// --autoplay as by the plain replay: exit 2, and no finding or win printed.
TEST(LevelCheck, WhatIsNoLevelFileIsRefused) {
  TempFolder tmp;
  for (const std::string& level : {kFixtures + "/no_such_level.ini", tmp.Path(), std::string("/dev/null")})
    for (const char* mode : {"--check", "--autoplay"}) {
      SCOPED_TRACE(std::string(mode) + " " + level);
      const Ran r = RunTool("varnok-replay", {mode, level});
      EXPECT_EQ(r.Exit, 2);
      EXPECT_EQ(r.Out, "");
    }
}

// A gunman with 40 HP who shows for a second and hides for a second. Shown
// at the start, he takes a shot in each of frames 1 to 28, hides in frame 29
// and fires (HP 90), shows again in frame 58 and dies of the twelfth shot
// there in frame 69; frame 70 finds nobody left and the level ends.
TEST(Autoplay, ShootsAGunmanWheneverHeShows) {
  const Outcome o = Autoplay(kFixtures + "/boss.ini");
  EXPECT_TRUE(o.Won);
  EXPECT_EQ(o.Exit, 0);
  EXPECT_EQ(o.Frames, 70);
  EXPECT_EQ(o.LowestPlayerHP, 90);
}

// A wolf standing on a sheep: no point of the wolf lies outside the sheep's
// widened box, so the first frame only saves the sheep, the second shoots
// the wolf, and the third ends the level. No shot ever hits the sheep.
TEST(Autoplay, NeverShootsThroughAnAnimal) {
  const Outcome o = Autoplay(kFixtures + "/shield.ini");
  EXPECT_TRUE(o.Won);
  EXPECT_EQ(o.Frames, 3);
  EXPECT_EQ(o.LowestPlayerHP, 100);
}

// Four gunmen with 99 HP each fire together at the end of each shown second:
// 60 after frame 29, 20 after frame 87, and in frame 145, with 86 shots in
// each of them, the hit points run out.
TEST(Autoplay, GameOverIsALoss) {
  const Outcome o = Autoplay(kFixtures + "/firing_squad.ini");
  EXPECT_FALSE(o.Won);
  EXPECT_EQ(o.Exit, 1);
  EXPECT_EQ(o.Frames, 145);
  EXPECT_EQ(o.LowestPlayerHP, -20);
}

TEST(Autoplay, WhatCannotBeSeenCannotBeShot) {
  const Outcome o = Autoplay(kFixtures + "/out_of_sight.ini", {"--max-frames", "40"});
  EXPECT_FALSE(o.Won);
  EXPECT_EQ(o.Exit, 1);
  EXPECT_EQ(o.Frames, 40);
  EXPECT_EQ(o.LowestPlayerHP, 100);
}

TEST(Autoplay, BadArguments) {
  EXPECT_EQ(RunTool("varnok-replay", {"--autoplay"}).Exit, 2);
  EXPECT_EQ(RunTool("varnok-replay", {"--autoplay", "--max-frames", "many", kFixtures + "/boss.ini"}).Exit, 2);
  EXPECT_EQ(RunTool("varnok-replay", {"--check"}).Exit, 2);
}

}  // namespace
