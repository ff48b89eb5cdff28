#pragma once
// What a level won is worth: its result (time, hit points left, shots, hits,
// animals saved) and a medal. Bronze for any win; silver and gold for a
// campaign level cleared at least as fast as, and with at least the hit
// points left of, the skilled and the expert player's medians there
// (varnok-replay --autoplay --player, seeds 1 to 5).
#include <cstdint>
#include <optional>
#include <string>

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// "bronze", "silver", "gold"; "" for none.
const char* MedalName(Medal m);
// The medal a name stands for; None for anything else.
Medal MedalNamed(const std::string& name);

struct LevelResult {
  int64_t Seconds = 0;  // from the level's first frame to its last, rounded
  int HP = 0;           // the player's hit points at the end
  int Shots = 0;        // presses of the left button
  int Hits = 0;         // shots that struck a raider
  int Saved = 0;        // animals saved
};

// The bars of one campaign level: a result as fast (in whole seconds) and
// with as many hit points left as these earns the medal.
struct MedalBar {
  const char* Level;  // the level's file name in the chain
  int SilverSeconds, SilverHP;
  int GoldSeconds, GoldHP;
};

// The bar of a campaign level by its file name; nullopt for any other level.
std::optional<MedalBar> CampaignMedalBar(const std::string& level);

// The medal a win earns: gold or silver past the level's bars, else bronze.
Medal MedalFor(const std::string& level, const LevelResult& r);
