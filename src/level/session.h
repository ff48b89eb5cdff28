#pragma once
// The one piece of state the windows of a game share: which level comes next.
#include <cstdint>
#include <optional>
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

  // How the level just won went, for the next level's loading screen: set
  // when a level leads on to the next, taken when that screen shows.
  struct Cleared {
    std::string Name;  // the level's NAME, Windows-1252 as in the file
    int HP = 0;        // the player's hit points at the end
    int64_t Seconds = 0;
  };
  std::optional<Cleared> LastCleared;
};

GameSession& Session();
