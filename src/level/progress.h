#pragma once
// The player's progress through the campaign: the furthest level reached,
// kept per user in $XDG_CONFIG_HOME/varnok/progress.ini (~/.config/varnok/
// when XDG_CONFIG_HOME is not set), never in the program folder.
#include <optional>
#include <string>
#include <vector>

#include "level/results.h"

// The progress file's path; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string ProgressFilePath();

// The campaign in playing order: level1.ini and the NEXT of each level after
// it in the program folder, up to "end", a missing file or a level seen before.
std::vector<std::string> CampaignChain();

// The furthest level reached, when it is a level of the campaign after the
// first; the empty text otherwise (a missing or broken file among them).
std::string FurthestCampaignLevel();

// Notes that the campaign has reached this level; kept only when it lies
// further along the chain than the level kept before, the rest of the file
// as it was. False when it could not be written (said once, as a line).
bool RecordCampaignLevel(const std::string& level);

// A campaign level's personal bests: the best medal, the shortest time and
// the most hit points left of every win there (each on its own).
struct PersonalBest {
  Medal BestMedal = Medal::None;
  int64_t Seconds = 0;
  int HP = 0;
};
// The bests kept for a level; nullopt when it was never won (or the file
// holds nothing readable for it).
std::optional<PersonalBest> BestOf(const std::string& level);
// Keeps a win at a campaign level, the only writer of the bests in
// progress.ini: each best that it betters changes, the rest of the file stays
// as it was. True when it bettered one (the player's new best); false when it
// bettered none or could not be written.
bool RecordBest(const std::string& level, Medal medal, const LevelResult& r);
