#pragma once
// The player's progress through the campaign: the furthest level reached,
// kept per user in $XDG_CONFIG_HOME/varnok/progress.ini (~/.config/varnok/
// when XDG_CONFIG_HOME is not set), never in the program folder.
#include <string>
#include <vector>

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
