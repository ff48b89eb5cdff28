#pragma once
// The level file, described once: every section and key, the form of each
// value, how the game converts it, its limits, and how many slots of each
// kind the editor keeps and the game plays. The loader, the editor's open and
// save, the check, the loading screen and the tools take names and counts
// from here; no other file spells them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "level/bg_kinds.h"
#include "level/kinds.h"

namespace levelfile {

// How a value is written, and how its readers take it.
enum class Form : uint8_t {
  Number,     // a whole number in decimal; Bits says how the game converts it
  Text,       // free text, one line
  TrueFalse,  // "TRUE" or "FALSE"; readers compare with "TRUE", letter for letter
  TF,         // "T" or "F"; readers compare with "T"
};

// The marks and flags as files spell them. Anything else counts as false.
inline constexpr std::string_view kEmpty = "N";  // an empty slot's TYPE, LEFT and TOP; SHOW and HIDE unused
inline constexpr std::string_view kTrueText = "TRUE";
inline constexpr std::string_view kFalseText = "FALSE";
inline constexpr std::string_view kT = "T";
inline constexpr std::string_view kF = "F";
// The NEXT of the campaign's last level.
inline constexpr std::string_view kEndOfChain = "end";

// Who reads a key.
enum Reader : uint8_t {
  kLevelWindow = 1,    // the loader, and so the game, the check and the tools
  kLoadingScreen = 2,  // the screen before a level
  kEditorOpen = 4,     // the editor, opening a file
};

struct Key {
  std::string_view Name;
  levelfile::Form Form;
  int Bits;         // Number: the game converts it to a signed whole number of 16 or 32 bits; 0 for the rest
  int32_t Min;      // Number: the least value a level means by it (the game converts wider ones all the same)
  int32_t Max;      // Number: the largest; Text: the most characters the editor's box takes, 0 for no limit
  uint8_t Readers;  // Reader flags
  std::string_view Meaning;

  constexpr operator std::string_view() const { return Name; }
  operator std::string() const { return std::string(Name); }
};

inline constexpr uint8_t kPlayed = kLevelWindow | kEditorOpen;
inline constexpr int32_t kInt16Min = INT16_MIN, kInt16Max = INT16_MAX;

// GEN: the level's general values, in the order the editor writes them.
namespace gen {
inline constexpr std::string_view kSection = "GEN";
inline constexpr Key Width{"WIDTH", Form::Number, 16, 15, kInt16Max, kPlayed, "outer width of the level window, twips"};
inline constexpr Key Height{
    "HEIGHT", Form::Number, 16, 15, kInt16Max, kPlayed, "outer height of the level window, twips"};
inline constexpr Key Desc{
    "DESC", Form::Text, 0, 0, 0, kLoadingScreen | kEditorOpen, "the description the loading screen shows"};
inline constexpr Key Name{
    "NAME", Form::Text, 0, 0, 20, kPlayed | kLoadingScreen, "the level's name: caption and loading screen title"};
inline constexpr Key Midi{"MIDI", Form::Text, 0, 0, 60, kPlayed, "MIDI file of the program folder; empty for none"};
inline constexpr Key Next{"NEXT", Form::Text, 0, 0, 20, kPlayed, "level file that follows, or \"end\""};
inline constexpr Key Cheat{
    "CHEAT", Form::Text, 0, 0, 15, kLoadingScreen | kEditorOpen, "cheat code, shown on the loading screen only"};
// Written by the editor and read back by it alone: the game never reads
// either, and the level window stays green whatever COLOR says.
inline constexpr Key Color{"COLOR", Form::Number, 16, 0, 4, kEditorOpen, "the editor's background-colour option"};
inline constexpr Key LvlType{"LVLTYPE", Form::Number, 16, 0, 3, kEditorOpen, "the editor's level-type option"};
inline constexpr std::array<const Key*, 9> kKeys{&Width, &Height, &Desc, &Name, &Midi, &Next, &Cheat, &Color, &LvlType};
}  // namespace gen

// SPRITEn: one sprite slot each, keys in the order the editor writes a used slot.
namespace sprite {
inline constexpr std::string_view kSection = "SPRITE";
inline constexpr Key Type{"TYPE", Form::Number, 32, 0, kKindCount - 1, kPlayed, "sprite kind; \"N\" for an empty slot"};
inline constexpr Key Left{"LEFT", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "x of the left edge, pixels"};
inline constexpr Key Top{"TOP", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "y of the top edge, pixels"};
inline constexpr Key HP{"HP", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "hit points"};
inline constexpr Key LimitLeft{"LIMITLEFT", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "left turning line"};
inline constexpr Key LimitRight{"LIMITRIGHT", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "right turning line"};
inline constexpr Key LimitTop{"LIMITTOP", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "top turning line"};
inline constexpr Key LimitBottom{"LIMITBOTTOM", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "bottom turning line"};
inline constexpr Key SpeedX{"SPEEDX", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "pixels a frame, across"};
inline constexpr Key SpeedY{"SPEEDY", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "pixels a frame, down"};
inline constexpr Key ShowHide{"SHOWHIDE", Form::TrueFalse, 0, 0, 0, kPlayed, "hides and shows on its timers"};
inline constexpr Key Show{"SHOW", Form::Number, 32, 0, kInt16Max, kPlayed, "seconds shown; \"N\" when it never hides"};
inline constexpr Key Hide{"HIDE", Form::Number, 32, 0, kInt16Max, kPlayed, "seconds hidden; \"N\" when it never hides"};
inline constexpr Key Hidden{"HIDDEN", Form::TrueFalse, 0, 0, 0, kPlayed, "hidden at the start"};
inline constexpr std::array<const Key*, 14> kKeys{&Type,       &Left,     &Top,         &HP,     &LimitLeft,
                                                  &LimitRight, &LimitTop, &LimitBottom, &SpeedX, &SpeedY,
                                                  &ShowHide,   &Show,     &Hide,        &Hidden};
}  // namespace sprite

// BGn: one background object each.
namespace bg {
inline constexpr std::string_view kSection = "BG";
inline constexpr Key Type{
    "TYPE", Form::Number, 16, 0, kBGKindCount - 1, kPlayed, "background kind; \"N\" for an empty slot"};
inline constexpr Key Left{"LEFT", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "x of the left edge, pixels"};
inline constexpr Key Top{"TOP", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "y of the top edge, pixels"};
inline constexpr Key Fore{"FORE", Form::TF, 0, 0, 0, kPlayed, "drawn in front of the sprites"};
inline constexpr std::array<const Key*, 4> kKeys{&Type, &Left, &Top, &Fore};
}  // namespace bg

// COLn: one coloured rectangle each.
namespace col {
inline constexpr std::string_view kSection = "COL";
inline constexpr Key Color{"COLOR", Form::Number, 32, 0, 0x00FFFFFF, kPlayed, "fill colour 0x00BBGGRR, kept as text"};
inline constexpr Key Left{"LEFT", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "x of the left edge, pixels"};
inline constexpr Key Top{"TOP", Form::Number, 16, kInt16Min, kInt16Max, kPlayed, "y of the top edge, pixels"};
inline constexpr Key Width{"WIDTH", Form::Number, 16, 0, kInt16Max, kPlayed, "width, pixels"};
inline constexpr Key Height{"HEIGHT", Form::Number, 16, 0, kInt16Max, kPlayed, "height, pixels"};
inline constexpr Key Visible{"VISIBLE", Form::TF, 0, 0, 0, kPlayed, "drawn; a hidden rectangle is this key alone"};
inline constexpr std::array<const Key*, 6> kKeys{&Color, &Left, &Top, &Width, &Height, &Visible};
}  // namespace col

// A kind of numbered section: SPRITE1, BG12, COL3. Slot 0 is written free by
// the editor and read by nobody.
struct SlotSection {
  std::string_view Prefix;
  int EditorSlots;  // slots 1 to this the editor places into, shows and always writes
  int PlayedSlots;  // slots 1 to this the game reads and plays
  // The name of slot n's section.
  std::string operator()(int n) const { return std::string(Prefix) + std::to_string(n); }
};

inline constexpr SlotSection kSprites{sprite::kSection, 40, 20};
// The game plays ten background slots more than the editor places into; the
// editor shows and saves those it finds in a file.
inline constexpr SlotSection kBGs{bg::kSection, 30, 40};
inline constexpr SlotSection kColours{col::kSection, 20, 20};
// The most slots of any kind a file holds.
inline constexpr int kMostSlots = 40;

// What the game leaves on the field: background slots of its own, outside the file.
struct Marks {
  int Kind;   // the background picture drawn
  int Slots;  // how many are kept, the oldest replaced first
};
inline constexpr Marks kHoles{kHoleKind, 3};
inline constexpr Marks kSplats{kBloodKind, 10};

}  // namespace levelfile
