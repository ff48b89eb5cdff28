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
#include "level/results.h"
#include "play/headless_host.h"
#include "play/level_check.h"
#include "play/level_play.h"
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
    ASSERT_TRUE(LoadCatalogue(Pictures(), kProgram, &failed, platform::DecodePicture)) << failed;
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
// whole chain, five seeds each, held to one table: who wins which level (the
// curve); threat from the start (a casual player ends below 100 HP at most
// seeds); no walls (the most a casual player loses in any 2 s); time to learn
// (how long a player who presses nothing lasts); and for the skilled player
// how long each level takes and what it costs.
struct Wins {
  int Min, Max;  // of five seeds
};
struct CurveRow {
  int Level;  // 1-based, in the chain's order
  Wins Beginner, Casual, Skilled, Expert;
  int CasualBelow100;  // seeds at least at which a casual player ends below 100 HP
  int CasualWorst2s;   // the most HP a casual player loses in any 2 s, at every seed
  double IdleSeconds;  // at least
  double SkilledSeconds;  // at least, at four seeds of five
};
constexpr Wins kAll{4, 5}, kNone{0, 1}, kAny{0, 5};
constexpr CurveRow kCurve[] = {
    {1, kAll, kAll, kAll, kAll, 0, 20, 15, 15},    {2, kAll, kAll, kAll, kAll, 3, 20, 15, 15},
    {3, kAll, kAll, kAll, kAll, 3, 20, 15, 15},   {4, kAny, kAll, kAll, kAll, 3, 20, 15, 15},
    {5, kAny, kAll, kAll, kAll, 3, 20, 15, 15},    {6, kAny, kAll, kAll, kAll, 3, 20, 15, 15},
    {7, kAny, kAny, kAll, kAll, 3, 30, 15, 15},    {8, kNone, kAny, kAll, kAll, 3, 30, 15, 15},
    {9, kAny, kNone, kAll, kAll, 3, 30, 15, 15},   {10, kNone, kNone, kAll, kAll, 3, 30, 15, 40},
};
constexpr int kSeeds = 5;
constexpr const char* kProfiles[] = {"beginner", "casual", "skilled", "expert"};

struct Game {
  Outcome Result;
  int EndHP = 0, Worst2s = 0;
  double Idle = 0;
};

Game Play(const std::string& level, const std::string& profile, int seed) {
  const Ran r = RunTool("varnok-replay", {"--autoplay", "--player", profile, "--seed", std::to_string(seed), level});
  const auto lines = r.Lines();
  if (lines.empty()) ADD_FAILURE() << "--autoplay printed nothing for " << level;
  const QJsonObject o =
      lines.empty() ? QJsonObject{} : QJsonDocument::fromJson(QByteArray::fromStdString(lines.back())).object();
  EXPECT_TRUE(o["PlayerHP"].isDouble() && o["Worst2sLoss"].isDouble() && o["IdleSurvival"].isDouble())
      << (lines.empty() ? "" : lines.back());
  return {{o["won"].toBool(), o["frames"].toInt(-1), o["LowestPlayerHP"].toInt(-9999), r.Exit},
          o["PlayerHP"].toInt(-9999), o["Worst2sLoss"].toInt(9999), o["IdleSurvival"].toDouble(-1)};
}

using Curve = ProgramPictures;

TEST_F(Curve, AsPeoplePlayIt) {
  const auto chain = CampaignChain();
  ASSERT_EQ(chain.size(), std::size(kCurve));
  struct Run {
    int Level;
    std::string Profile;
    int Seed;
    Game Result;
  };
  std::vector<Run> runs;
  for (const CurveRow& c : kCurve)
    for (const char* profile : kProfiles)
      for (int seed = 1; seed <= kSeeds; ++seed) runs.push_back({c.Level, profile, seed, {}});
  // Several games at a time, each a process of its own.
  std::atomic<size_t> next{0};
  std::vector<std::thread> players;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
  for (unsigned t = 0; t < threads; ++t)
    players.emplace_back([&] {
      for (size_t i = next++; i < runs.size(); i = next++) {
        Run& r = runs[i];
        r.Result = Play(kProgram + "/" + chain[static_cast<size_t>(r.Level - 1)], r.Profile, r.Seed);
      }
    });
  for (std::thread& t : players) t.join();
  std::map<std::pair<int, std::string>, std::vector<Game>> got;
  for (const Run& r : runs) got[{r.Level, r.Profile}].push_back(r.Result);

  std::vector<int> lowest;
  for (const CurveRow& c : kCurve) {
    SCOPED_TRACE(chain[static_cast<size_t>(c.Level - 1)]);
    const Wins wins[] = {c.Beginner, c.Casual, c.Skilled, c.Expert};
    for (size_t p = 0; p < std::size(kProfiles); ++p) {
      const std::vector<Game>& games = got[{c.Level, kProfiles[p]}];
      ASSERT_EQ(games.size(), static_cast<size_t>(kSeeds));
      int won = 0;
      for (const Game& g : games) won += g.Result.Won;
      EXPECT_GE(won, wins[p].Min) << kProfiles[p];
      EXPECT_LE(won, wins[p].Max) << kProfiles[p];
      // The idle player is the same game whoever plays.
      for (const Game& g : games) EXPECT_GE(g.Idle, c.IdleSeconds) << "a player who does nothing";
    }
    const std::vector<Game>& casual = got[{c.Level, "casual"}];
    int below = 0;
    for (const Game& g : casual) {
      below += g.EndHP < 100;
      EXPECT_LE(g.Worst2s, c.CasualWorst2s) << "a casual player's worst 2 s";
    }
    EXPECT_GE(below, c.CasualBelow100) << "casual players ending below 100 HP";
    const std::vector<Game>& skilled = got[{c.Level, "skilled"}];
    int longEnough = 0;
    for (const Game& g : skilled) longEnough += g.Result.Won && g.Result.Frames * 0.036 >= c.SkilledSeconds;
    EXPECT_GE(longEnough, 4) << "skilled games of " << c.SkilledSeconds << " s or more";
    std::vector<int> hp;
    for (const Game& g : skilled) hp.push_back(g.Result.LowestPlayerHP);
    std::sort(hp.begin(), hp.end());
    lowest.push_back(hp[kSeeds / 2]);
  }
  // The medals' bars are the skilled and the expert player's medians: the
  // time rounded up to whole seconds, the hit points at the end.
  for (const CurveRow& c : kCurve) {
    const std::string& name = chain[static_cast<size_t>(c.Level - 1)];
    SCOPED_TRACE(name);
    const std::optional<MedalBar> bar = CampaignMedalBar(name);
    ASSERT_TRUE(bar);
    auto median = [&](const char* profile, auto field) {
      std::vector<int> v;
      for (const Game& g : got[{c.Level, profile}]) v.push_back(field(g));
      std::sort(v.begin(), v.end());
      return v[kSeeds / 2];
    };
    auto seconds = [](const Game& g) { return (g.Result.Frames * 36 + 999) / 1000; };
    auto endHP = [](const Game& g) { return g.EndHP; };
    EXPECT_EQ(bar->SilverSeconds, median("skilled", seconds));
    EXPECT_EQ(bar->SilverHP, median("skilled", endHP));
    EXPECT_EQ(bar->GoldSeconds, median("expert", seconds));
    EXPECT_EQ(bar->GoldHP, median("expert", endHP));
  }
  // A skilled player's lowest HP (the median) is below 100 on half the levels
  // and lowest on the last.
  EXPECT_GE(std::count_if(lowest.begin(), lowest.end(), [](int hp) { return hp < 100; }), 5)
      << testing::PrintToString(lowest);
  EXPECT_LE(lowest.back(), *std::min_element(lowest.begin(), lowest.end() - 1));
}

// Every raider on a timer, each time it shows, stays in sight (half of it or
// more out from behind the front layer) for 1 s or more in one stretch: the first 60 s
// of each level, nobody pressing, the player's hit points kept up.
TEST_F(Campaign, HidersShowForASecondAtATime) {
  for (const auto& name : CampaignChain()) {
    HeadlessHost host;
    LevelPlay game(Pictures(), host);
    game.Activate(kProgram + "/" + name);
    const int w = host.ClientWidth, h = host.ClientHeight;
    const std::vector<bool> cover = FrontCover(game.S, Pictures(), w, h);
    std::vector<int> run(game.S.Sprites.size() + 1, 0);
    std::vector<int> longest(game.S.Sprites.size() + 1, 0);
    std::vector<bool> shown(game.S.Sprites.size() + 1, false);
    int64_t clock = 1000;
    for (int frame = 1; frame <= 60 * 1000 / 36 && game.S.Running; ++frame) {
      game.S.PlayerHP = 10000;
      clock = std::max<int64_t>(clock, game.NextFrameAt());
      ASSERT_TRUE(game.GameLoopPass(clock));
      for (size_t i = 1; i <= game.S.Sprites.size(); ++i) {
        const LevelSprite& s = game.S.Sprites(i);
        if (!s.Active || !s.ShowHide || s.ShowFrames <= 0 || s.HideFrames <= 0 || IsAnimal(s.Type)) continue;
        const platform::Bitmap* mask = Pictures().Picture(PictureSet::SpriteMask, s.Type + s.Facing - 1);
        ASSERT_NE(mask, nullptr);
        const bool inSight = !s.Hidden && ShownPart(*mask, s.Left, s.Top, cover, w, h) >= 0.5;
        run[i] = inSight ? run[i] + 1 : 0;
        longest[i] = std::max(longest[i], run[i]);
        // A show ends: its longest stretch in sight.
        if (s.Hidden && shown[i]) {
          EXPECT_GE(longest[i] * 36, 1000) << name << " SPRITE" << i << " in sight " << longest[i]
                                           << " frames at most in the show that ends in frame " << frame;
          longest[i] = 0;
        }
        shown[i] = !s.Hidden;
      }
    }
  }
}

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

// The last line's new fields: the hit points at the end, the most lost in
// any 2 s, and how long a player who presses nothing lasts. Gunmen of 30000
// HP that the perfect player strikes but never kills.
TEST(Autoplay, WorstTwoSecondsAndIdleSurvival) {
  const auto gunman = [](int slot, int left, int show) {
    return "[SPRITE" + std::to_string(slot) + "]\r\nTYPE=10\r\nLEFT=" + std::to_string(left) +
           "\r\nTOP=100\r\nHP=30000\r\nSHOWHIDE=TRUE\r\nSHOW=" + std::to_string(show) + "\r\nHIDE=1\r\nHIDDEN=FALSE\r\n";
  };
  const struct {
    const char* what;
    std::string sprites;
    int endHP, worst;
    double idle;  // seconds: the frame of the tenth attack, 36 ms each, or the 330 frames run
  } cases[] = {
      {"one gunman, an attack every 58 frames (2.09 s), lasting the whole run", gunman(1, 100, 1), 100 - 6 * 10, 10,
       330 * 0.036},
      {"two gunmen attacking in the same frames", gunman(1, 100, 1) + gunman(2, 300, 1), 0, 20, 261 * 0.036},
      {"shot in frames 29, 87, 145, ... and 58, 145, 232, ...", gunman(1, 100, 1) + gunman(2, 300, 2), 0, 20,
       319 * 0.036},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    dir.Write("level.ini", "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNEXT=end\r\n" + c.sprites);
    const Ran r = RunTool("varnok-replay", {"--autoplay", "--max-frames", "330", dir.File("level.ini")});
    ASSERT_FALSE(r.Lines().empty());
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.Lines().back())).object();
    EXPECT_FALSE(o["won"].toBool());
    EXPECT_EQ(o.keys().size(), 6) << r.Lines().back();
    EXPECT_EQ(o["PlayerHP"].toInt(-1), c.endHP);
    EXPECT_EQ(o["Worst2sLoss"].toInt(-1), c.worst);
    EXPECT_NEAR(o["IdleSurvival"].toDouble(-1), c.idle, 0.006);
  }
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
