#pragma once
// The editor's program-wide state: what a left press on the canvas does, the
// index chosen last in the palette, and the values of every sprite and
// background slot. It lives as long as the program; closing an editor window
// never clears it.
#include <cstdint>
#include <string>

#include "level/level_state.h"  // VBool, Slots

inline constexpr int kSpriteSlots = 40;    // Enemy(1..40)
inline constexpr int kBGSlots = 30;        // bg(1..30)
inline constexpr int kBGArraySlots = 40;   // BGKind/BGFore run to 40; 31..40 stay unused
inline constexpr int kColourSlots = 20;    // shpColor(1..20)
inline constexpr int16_t kNoSlot = 999;    // CurrentSlot when a press filled nothing

// Values of EditLayer.
inline constexpr uint8_t kLayerSprite = 1;
inline constexpr uint8_t kLayerBG = 2;
inline constexpr uint8_t kLayerColour = 3;
inline constexpr uint8_t kLayerStretch = 4;  // a coloured area follows the mouse

struct EditorState {
  uint8_t EditLayer = 0;
  int16_t SelectedKind = 0;  // one index for sprites, background objects and swatches
  int16_t ConfigSlot = 0;    // the sprite slot the properties dialog edits

  // Sprite slots 1..40; the texts are kept exactly as typed.
  Slots<int16_t, kSpriteSlots> SpriteKind;
  Slots<std::string, kSpriteSlots> SpriteHP;
  Slots<std::string, kSpriteSlots> SpriteLimitLeft;
  Slots<std::string, kSpriteSlots> SpriteLimitRight;
  Slots<std::string, kSpriteSlots> SpriteLimitTop;
  Slots<std::string, kSpriteSlots> SpriteLimitBottom;
  Slots<std::string, kSpriteSlots> SpriteSpeedX;
  Slots<std::string, kSpriteSlots> SpriteSpeedY;
  Slots<VBool, kSpriteSlots> SpriteShowHide;
  Slots<std::string, kSpriteSlots> SpriteShow;
  Slots<std::string, kSpriteSlots> SpriteHide;
  Slots<VBool, kSpriteSlots> SpriteHidden;

  // Background slots.
  Slots<int16_t, kBGArraySlots> BGKind;
  Slots<VBool, kBGArraySlots> BGFore;
};

inline bool IsSpriteSlot(int i) { return i >= 1 && i <= kSpriteSlots; }
inline bool IsBGSlot(int i) { return i >= 1 && i <= kBGSlots; }
inline bool IsColourSlot(int i) { return i >= 1 && i <= kColourSlots; }
