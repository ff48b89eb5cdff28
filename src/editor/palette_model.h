#pragma once
// The values the palette window frmOptions holds: the chosen layer, the
// values a new sprite starts with, the background layer's check box, the
// level colour and the level options. A new palette starts with these.
#include <string>

#include "level/level_schema.h"

// The boxes the palette's sprite frame and the properties dialog share.
struct SpriteBoxes {
  std::string txtX = "0";
  std::string txtY = "0";
  std::string txtLeftLimit = "0";
  std::string txtRightLimit = "0";
  std::string txtTopLimit = "0";
  std::string txtLimitBottem = "0";
  std::string txtHP = "1";
  std::string txtHide = "0";
  std::string txtShow = "0";
  bool chkShoot = false;
  bool chkHidden = false;
};

// How many characters a user may type into a box.
inline constexpr int kMaxSpeedChars = 2;   // txtX, txtY
inline constexpr int kMaxLimitChars = 3;   // the four limits
inline constexpr int kMaxHPChars = 2;      // txtHP
inline constexpr int kMaxNameChars = levelfile::gen::Name.Max;    // txtLvlName
inline constexpr int kMaxMidiChars = levelfile::gen::Midi.Max;    // txtMidi
inline constexpr int kMaxCheatChars = levelfile::gen::Cheat.Max;  // txtCheat
inline constexpr int kMaxNextChars = levelfile::gen::Next.Max;    // txtNextLVL

enum class PaletteLayer { Sprite, Background, Colors, LevelOptions };  // opSprite .. opLevel

inline constexpr int kNoOption = -1;  // no option button of the group is chosen

struct PaletteModel {
  PaletteLayer Layer = PaletteLayer::Sprite;

  SpriteBoxes NewSprite;
  bool chkMove = false;        // read by nothing
  bool chkSpriteHurt = false;  // read by nothing

  bool chkFore = false;
  bool chkHurt = false;  // read by nothing
  int chkBGColor = 0;    // index of the chosen level colour, or kNoOption

  std::string txtLvlName = "Farmer Joe's Farm";
  std::string txtLvlDesc = "Kill Wolves, save farm animals!\r\n";
  std::string txtMidi;
  std::string txtCheat;
  std::string txtNextLVL;
  int opLvlType = 0;  // 0 Regular, 1 Bonus, 2 Boss, 3 Cinematic, or kNoOption
  std::string txtMap = "Example.gif";  // the map boxes are neither saved nor opened
  std::string txtMapX = "0";
  std::string txtMapY = "0";
};

inline constexpr int kLevelTypes = levelfile::gen::LvlType.Max + 1;
inline constexpr const char* kLevelTypeCaptions[kLevelTypes] = {"Regular Level", "Bonus Level", "Boss Level",
                                                                "Cinematic"};
