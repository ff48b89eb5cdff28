#pragma once
// The one piece of state the windows of a game share: which level is played
// and which comes next. Each name has a field of its own, and each field one
// writer: the menu (or the command line, or the editor's test play) chooses,
// the loading screen resolves, the level window records what the level names
// next.
#include <cstdint>
#include <optional>
#include <string>

#include "level/results.h"

struct GameSession {
  // The level file the player chose: "level1.ini" (or the furthest level
  // reached) for the campaign, the name typed for a custom level, a path for
  // a level started from the command line or test-played from the editor.
  std::string ChosenLevel;
  // The NEXT of the level the level window loaded last, exactly as stored: a
  // bare name, "end", or empty.
  std::string NextLevel;
  // True once a level won leads on: the next loading screen announces
  // NextLevel, a name from inside a level file that must stay inside the
  // program folder. False while ChosenLevel is the one to announce.
  bool FollowingNext = false;
  // The full path the loading screen made of that name; the level window
  // loads it.
  std::string LevelPath;
  // The folder the played level's own names (its NEXT, its MIDI) are looked
  // for in first, when it is not LevelPath's: the editor's test play plays a
  // scratch copy of a level that lies elsewhere. The loading screen clears it
  // as it resolves the next level.
  std::string NamesBeside;
  // True while the player plays the campaign (from the menu's Campaign),
  // whose progress is kept; false for a level chosen by name.
  bool InCampaign = false;

  // How the level just won went, for the next level's loading screen: set
  // when a level leads on to the next, taken when that screen shows.
  struct Cleared {
    std::string Name;  // the level's NAME, Windows-1252 as in the file
    int HP = 0;        // the player's hit points at the end
    int64_t Seconds = 0;
    int Shots = 0, Hits = 0, Saved = 0;
    Medal Earned = Medal::Bronze;
    bool NewBest = false;  // a campaign level's personal best bettered
  };
  std::optional<Cleared> LastCleared;

  // The player picks a level: the next loading screen announces it.
  void Choose(std::string name) {
    ChosenLevel = std::move(name);
    FollowingNext = false;
  }
  // The folder the played level's own names are looked for in first: NamesBeside
  // when set, else LevelPath's folder; empty when there is none.
  std::string NamesFolder() const;
  // The name the next loading screen announces.
  const std::string& NameToAnnounce() const { return FollowingNext ? NextLevel : ChosenLevel; }
};

GameSession& Session();

// A session of the calling thread's own, over the program's, while it lives:
// a level played headless on a worker thread leaves the game's session alone.
class ThreadSessionScope {
 public:
  ThreadSessionScope();
  ~ThreadSessionScope();
  ThreadSessionScope(const ThreadSessionScope&) = delete;
  ThreadSessionScope& operator=(const ThreadSessionScope&) = delete;

 private:
  GameSession own_;
  GameSession* before_;
};
