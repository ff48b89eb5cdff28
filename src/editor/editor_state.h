#pragma once
// The editor's program-wide state: what a left press on the canvas does, the
// index chosen last in the palette, and the values of every sprite and
// background slot. It lives as long as the program; closing an editor window
// never clears it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "level/level_schema.h"
#include "level/level_state.h"  // VBool, Slots

inline constexpr int kSpriteSlots = levelfile::kSprites.EditorSlots;  // Enemy(1..40)
inline constexpr int kBGSlots = levelfile::kBGs.EditorSlots;          // bg(1..30): where new objects go
// Every background slot the game plays (bg(1..40)): those past kBGSlots come
// only from a file, and are shown, moved, removed and saved like the rest.
inline constexpr int kBGArraySlots = std::max(levelfile::kBGs.EditorSlots, levelfile::kBGs.PlayedSlots);
inline constexpr int kColourSlots = levelfile::kColours.EditorSlots;  // shpColor(1..20)
inline constexpr int16_t kNoSlot = 999;    // CurrentSlot when a press filled nothing

// Values of EditLayer.
inline constexpr uint8_t kLayerSprite = 1;
inline constexpr uint8_t kLayerBG = 2;
inline constexpr uint8_t kLayerColour = 3;
inline constexpr uint8_t kLayerStretch = 4;  // a coloured area follows the mouse

// One sprite slot's values besides its image; the texts are kept exactly as typed.
struct SpriteSlot {
  int16_t SpriteKind = 0;         // TYPE
  std::string SpriteHP;           // HP
  std::string SpriteLimitLeft;    // LIMITLEFT
  std::string SpriteLimitRight;   // LIMITRIGHT
  std::string SpriteLimitTop;     // LIMITTOP
  std::string SpriteLimitBottom;  // LIMITBOTTOM
  std::string SpriteSpeedX;       // SPEEDX
  std::string SpriteSpeedY;       // SPEEDY
  VBool SpriteShowHide = kFalse;  // SHOWHIDE
  std::string SpriteShow;         // SHOW
  std::string SpriteHide;         // HIDE
  VBool SpriteHidden = kFalse;    // HIDDEN
  bool operator==(const SpriteSlot&) const = default;
};

struct EditorState {
  uint8_t EditLayer = 0;
  int16_t SelectedKind = 0;  // one index for sprites, background objects and swatches
  int16_t ConfigSlot = 0;    // the sprite slot the properties dialog edits

  // Sprite slots 1..40, one record each.
  Slots<SpriteSlot, kSpriteSlots> Sprites;

  // The slot's values by their own names, for the code that reads and writes
  // level files key by key.
#define VARNOK_SPRITE_FIELD(Type, Name) \
  Type& Name(size_t i) { return Sprites(i).Name; } \
  const Type& Name(size_t i) const { return Sprites(i).Name; }
  VARNOK_SPRITE_FIELD(int16_t, SpriteKind)
  VARNOK_SPRITE_FIELD(std::string, SpriteHP)
  VARNOK_SPRITE_FIELD(std::string, SpriteLimitLeft)
  VARNOK_SPRITE_FIELD(std::string, SpriteLimitRight)
  VARNOK_SPRITE_FIELD(std::string, SpriteLimitTop)
  VARNOK_SPRITE_FIELD(std::string, SpriteLimitBottom)
  VARNOK_SPRITE_FIELD(std::string, SpriteSpeedX)
  VARNOK_SPRITE_FIELD(std::string, SpriteSpeedY)
  VARNOK_SPRITE_FIELD(VBool, SpriteShowHide)
  VARNOK_SPRITE_FIELD(std::string, SpriteShow)
  VARNOK_SPRITE_FIELD(std::string, SpriteHide)
  VARNOK_SPRITE_FIELD(VBool, SpriteHidden)
#undef VARNOK_SPRITE_FIELD

  // Background slots.
  Slots<int16_t, kBGArraySlots> BGKind;
  Slots<VBool, kBGArraySlots> BGFore;
};

inline bool IsSpriteSlot(int i) { return i >= 1 && i <= kSpriteSlots; }
inline bool IsBGSlot(int i) { return i >= 1 && i <= kBGArraySlots; }
inline bool IsColourSlot(int i) { return i >= 1 && i <= kColourSlots; }
