#pragma once
// What lies on the canvas window frmEditor: the images that stand for placed
// sprites and background objects, the coloured areas, and the window's own
// values. A slot is used exactly when its image is visible.
#include <array>
#include <cstdint>
#include <string>

#include "editor/editor_state.h"

// The canvas's client area is the level's playfield; its first size.
inline constexpr int32_t kFirstCanvasWidthPx = 494;
inline constexpr int32_t kFirstCanvasHeightPx = 396;
// The largest client size whose size in twips (15 a pixel) a level file can
// hold and the game can read back: 32767 / 15.
inline constexpr int32_t kLargestCanvasPx = 2184;
inline constexpr uint32_t kDarkGreen = 0x00008000;  // Windows colour 0x00BBGGRR

struct CanvasImage {
  bool Visible = false;
  int32_t Left = 0;
  int32_t Top = 0;
  bool operator==(const CanvasImage&) const = default;
};

struct ColourArea {
  bool Visible = false;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t FillColor = 0;  // Windows colour value, kept as the file gave it
  bool operator==(const ColourArea&) const = default;
};

// What a point of the canvas, or the selection, names.
enum class CanvasTarget { Bare, Area, Sprite, BG };

struct CanvasHit {
  CanvasTarget Target = CanvasTarget::Bare;
  int Slot = 0;
  bool operator==(const CanvasHit&) const = default;
};

struct CanvasModel {
  std::array<CanvasImage, kSpriteSlots + 1> Enemy{};     // 0 is never used
  std::array<CanvasImage, kBGArraySlots + 1> bg{};       // 0 is never used
  std::array<ColourArea, kColourSlots + 1> shpColor{};  // 0 is never used
  int16_t CurrentSlot = kNoSlot;
  int32_t WidthPx = kFirstCanvasWidthPx;    // client area, pixels
  int32_t HeightPx = kFirstCanvasHeightPx;
  uint32_t BackColor = kDarkGreen;
  std::string XPos = "0";  // lblXPos
  std::string YPos = "0";  // lblYPos
};
