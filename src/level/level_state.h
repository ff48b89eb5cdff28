#pragma once
// The state of the level window: everything a running level consists of.
// It lives for the whole run of the program; a load overwrites it field by
// field and never clears it first.
#include <array>
#include <cstdint>
#include <string>

#include "level/level_schema.h"

// Booleans are kept as the original 16-bit values: true is -1, false is 0.
using VBool = int16_t;
inline constexpr VBool kTrue = -1;
inline constexpr VBool kFalse = 0;

inline constexpr int32_t kEmptySlot = 999;

// One record serves the sprite slots, the background objects, the bullet
// holes and the blood splats. For a background object Facing holds the layer:
// 1 behind the sprites, 2 in front of them.
struct LevelSprite {
  int32_t Type = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t LimitLeft = 0;
  int32_t LimitRight = 0;
  int32_t LimitTop = 0;
  int32_t LimitBottom = 0;
  int32_t SpeedX = 0;
  int32_t SpeedY = 0;
  int32_t HideFrames = 0;
  int32_t ShowFrames = 0;
  VBool ShowHide = kFalse;
  int32_t FrameCount = 0;
  VBool Active = kFalse;
  int32_t HP = 0;
  int16_t DirX = 0;
  int16_t DirY = 0;
  VBool Hidden = kFalse;
  int32_t Width = 0;
  int32_t Height = 0;
  int16_t Facing = 0;

  bool operator==(const LevelSprite&) const = default;
};
using LevelBG = LevelSprite;

// A coloured rectangle. The numbers are variant cells holding 16-bit values;
// a cell never assigned is empty and counts as 0.
struct ColorBlock {
  std::string Color;
  int16_t Left = 0;
  int16_t Top = 0;
  int16_t Width = 0;
  int16_t Height = 0;
  VBool Visible = kFalse;

  bool operator==(const ColorBlock&) const = default;
};

// Arrays numbered from 1, as the level file numbers its sections.
template <typename T, size_t N>
struct Slots {
  std::array<T, N> items{};
  T& operator()(size_t i) { return items.at(i - 1); }
  const T& operator()(size_t i) const { return items.at(i - 1); }
  static constexpr size_t size() { return N; }
  bool operator==(const Slots&) const = default;
};

struct LevelState {
  int16_t Delay = 0;
  int32_t FPS = 0;
  Slots<ColorBlock, levelfile::kColours.PlayedSlots> Colors;
  std::string MusicFile;
  int32_t ShakeCount = 0;
  VBool Running = kFalse;
  Slots<LevelSprite, levelfile::kSprites.PlayedSlots> Sprites;
  Slots<LevelBG, levelfile::kHoles.Slots> Holes;
  Slots<LevelBG, levelfile::kSplats.Slots> Splats;
  Slots<LevelBG, levelfile::kBGs.PlayedSlots> BGs;
  int16_t SplatIndex = 0;
  int16_t PlayerHP = 0;
  int16_t HoleIndex = 0;
  int64_t LastTick = 0;  // 0 until the first frame of the program
  int64_t NowTick = 0;

  // The window's caption and size as the last load set them.
  std::string Caption = "Varnok: Untitled Level";
  int32_t OuterWidthTwips = 3255;
  int32_t OuterHeightTwips = 1845;

  // The level's NEXT exactly as read: the level that follows, "end", or empty.
  std::string NextLevel;

  bool operator==(const LevelState&) const = default;
};
