#include "level/results.h"

#include <array>

namespace {

// The skilled and the expert player's medians of the campaign as tuned:
// seconds rounded up, hit points at the end. The campaign's curve test
// holds them to the players' own runs.
constexpr std::array<MedalBar, 10> kBars = {{
    {"level1.ini", 17, 210, 16, 210},
    {"level2.ini", 17, 140, 16, 150},
    {"level3.ini", 18, 160, 18, 170},
    {"level4.ini", 37, 130, 28, 150},
    {"level5.ini", 53, 150, 39, 200},
    {"level6.ini", 34, 160, 26, 210},
    {"level7.ini", 46, 140, 45, 170},
    {"level8.ini", 50, 150, 33, 210},
    {"level9.ini", 72, 150, 68, 210},
    {"level10.ini", 66, 160, 43, 200},
}};

}  // namespace

const char* MedalName(Medal m) {
  switch (m) {
    case Medal::Bronze: return "bronze";
    case Medal::Silver: return "silver";
    case Medal::Gold: return "gold";
    case Medal::None: break;
  }
  return "";
}

Medal MedalNamed(const std::string& name) {
  for (Medal m : {Medal::Bronze, Medal::Silver, Medal::Gold})
    if (name == MedalName(m)) return m;
  return Medal::None;
}

std::optional<MedalBar> CampaignMedalBar(const std::string& level) {
  for (const MedalBar& b : kBars)
    if (level == b.Level) return b;
  return std::nullopt;
}

Medal MedalFor(const std::string& level, const LevelResult& r) {
  const std::optional<MedalBar> bar = CampaignMedalBar(level);
  if (!bar) return Medal::Bronze;
  if (r.Seconds <= bar->GoldSeconds && r.HP >= bar->GoldHP) return Medal::Gold;
  if (r.Seconds <= bar->SilverSeconds && r.HP >= bar->SilverHP) return Medal::Silver;
  return Medal::Bronze;
}
