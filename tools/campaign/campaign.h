#pragma once
// The campaign's levels as a designer lays them out in the editor: coloured
// areas first, then the sprites with their values, then the trees, the barn
// and the rest of the scenery. Each is saved through the editor's own save.
#include <string>
#include <vector>

#include "level/bg_kinds.h"

// Swatch indexes of the palette's colour layer.
enum Swatch { Black = 0, Blue = 1, Cyan = 2, Green = 3, Red = 4, White = 5, Yellow = 6, LightGrey = 7 };

// Background kinds: the farm's first five, then the scenery kit (level/bg_kinds.h).
enum Scenery {
  Tree = 0, Barn = 1, Hole = kHoleKind, Blood = kBloodKind, Fire = 4,
  Bush, Hedge, ShortFence, LongFence, Gate, Haystack, BurningHaystack, HayBale, Pond, Rocks, WheatField,
  CornRows, PathAcross, PathDown, Well, Scarecrow, Cart, SignPost, Flowers, GrassTuft, SmallCloud, LargeCloud,
  Sun, Moon, Stars, DaySky, DuskSky, NightSky, NightField, BarnAtNight, TreeAtNight, Board, MiddleFence
};

struct AreaSpec {
  int Swatch = 0;
  int X = 0, Y = 0, W = 10, H = 10;
};

struct SceneSpec {
  int Kind = 0;
  int X = 0, Y = 0;
  bool Front = false;  // "Appears In Front Of Sprites"
};

// What the palette's sprite frame holds when the sprite is placed.
struct SpriteSpec {
  int Kind = 0;
  int X = 0, Y = 0;
  int HP = 1;
  int LimitLeft = 0, LimitRight = 0, LimitTop = 0, LimitBottom = 0;
  int SpeedX = 0, SpeedY = 0;
  bool ShowHide = false;  // "Shoots/Howls": hides and shows on its timers
  int Show = 0, Hide = 0;  // seconds
  bool Hidden = false;     // "Hidden At Start"
};

struct LevelSpec {
  std::string File;  // the answer to the save's file name box
  std::string Name, Desc, Midi, Next, Cheat;
  int LevelType = 0;  // 0 Regular, 1 Bonus, 2 Boss, 3 Cinematic
  int Width = 494, Height = 396;  // the canvas's client size, pixels
  std::vector<AreaSpec> Areas;
  std::vector<SpriteSpec> Sprites;
  std::vector<SceneSpec> Scenery;
};

// The campaign in playing order, level1.ini first.
std::vector<LevelSpec> CampaignLevels();
