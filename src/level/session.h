#pragma once
// The one piece of state the windows of a game share: which level comes next.
#include <string>

struct GameSession {
  // A bare level file name as the menu or the last level's NEXT gave it; the
  // loading screen turns it into a full path, the loader back into NEXT.
  std::string CurrentLevelFile;
  // True when CurrentLevelFile came from inside a level file (NEXT) rather
  // than from the player; such names must stay inside the program folder.
  bool CurrentLevelFromFile = false;
  // True while the player plays the campaign (from the menu's Campaign),
  // whose progress is kept; false for a level chosen by name.
  bool InCampaign = false;
};

GameSession& Session();
