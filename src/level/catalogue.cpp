/*
 * Keeps each picture in a fixed slot and hands out pointers into its own arrays, with nullptr or
 * nullopt for an index out of range or a slot not yet filled. A game picture is first split by
 * MakeGamePicture into picture and mask, which SetGamePicture then stores under one index, so the
 * two stay in step. Setters given a plain index ignore one that is out of range.
 */
#include "level/catalogue.h"

namespace {

// The range is tested before the cast, since a negative index would turn into a huge size_t. The
// pointer leads into the slot itself, so filling that slot again changes the bitmap a caller still
// holds.
template <typename A>
const platform::Bitmap* Get(const A& arr, int index) {
  if (index < 0 || index >= static_cast<int>(arr.size()) || !arr[static_cast<size_t>(index)]) return nullptr;
  return &*arr[static_cast<size_t>(index)];
}

constexpr uint32_t kSwatchValues[kSwatches] = {0x00000000, 0x00FF0000, 0x00FFFF00, 0x00008000,
                                               0x000000FF, 0x00FFFFFF, 0x0000FFFF, 0x00C0C0C0};
// Red sits in the low byte: Sky, 0x00FFFF80, is blue FF, green FF, red 80.
constexpr LevelColour kLevelColourTable[kLevelColours] = {
    {"Dark Green", 0x00008000}, {"Light Green", 0x0000C000}, {"Grey", 0x00C0C0C0},
    {"Red", 0x000000FF},        {"Sky", 0x00FFFF80}};

}  // namespace

const platform::Bitmap* Catalogue::Picture(PictureSet set, int index) const {
  switch (set) {
    case PictureSet::Sprite: return Get(sprite_, index);
    case PictureSet::SpriteMask: return Get(spriteMask_, index);
    case PictureSet::BG: return Get(bg_, index);
    case PictureSet::BGMask: return Get(bgMask_, index);
  }
  return nullptr;
}

std::optional<PictureSize> Catalogue::Size(PictureSet set, int index) const {
  const platform::Bitmap* b = Picture(set, index);
  if (!b) return std::nullopt;
  return PictureSize{b->width, b->height};
}

const platform::Bitmap* Catalogue::SpriteThumb(int index) const { return Get(spriteThumb_, index); }
const platform::Bitmap* Catalogue::BGThumb(int index) const { return Get(bgThumb_, index); }
// The enum's order is the slot order, so reordering ScenePicture moves the pictures.
const platform::Bitmap* Catalogue::Scene(ScenePicture which) const { return Get(scene_, static_cast<int>(which)); }
const platform::Bitmap* Catalogue::SwatchPicture(int index) const { return Get(swatch_, index); }

std::optional<uint32_t> Catalogue::SwatchColor(int index) const {
  if (index < 0 || index >= kSwatches) return std::nullopt;
  return kSwatchValues[index];
}

std::optional<LevelColour> Catalogue::LevelColourAt(int index) {
  if (index < 0 || index >= kLevelColours) return std::nullopt;
  return kLevelColourTable[index];
}

Catalogue::GamePicture Catalogue::MakeGamePicture(const platform::Bitmap& argb) {
  GamePicture made{platform::Bitmap(argb.width, argb.height), platform::Bitmap(argb.width, argb.height)};
  for (size_t i = 0; i < argb.pixels.size(); ++i) {
    // Alpha is cut at half: 0x80102030 gives picture 0xFF102030 and mask 0xFF000000, while
    // 0x7F102030 gives 0xFF000000 and 0xFFFFFFFF.
    bool covered = (argb.pixels[i] >> 24) >= 0x80;
    made.Picture.pixels[i] = covered ? (0xFF000000u | (argb.pixels[i] & 0x00FFFFFFu)) : 0xFF000000u;
    made.Mask.pixels[i] = covered ? 0xFF000000u : 0xFFFFFFFFu;
  }
  return made;
}

void Catalogue::SetGamePicture(bool sprite, int index, const platform::Bitmap& argb) {
  SetGamePicture(sprite, index, MakeGamePicture(argb));
}

void Catalogue::SetGamePicture(bool sprite, int index, GamePicture made) {
  if (sprite) {
    if (index < 0 || index >= kSpritePictures) return;
    sprite_[static_cast<size_t>(index)] = std::move(made.Picture);
    spriteMask_[static_cast<size_t>(index)] = std::move(made.Mask);
  } else {
    if (index < 0 || index >= kBGPictures) return;
    bg_[static_cast<size_t>(index)] = std::move(made.Picture);
    bgMask_[static_cast<size_t>(index)] = std::move(made.Mask);
  }
}

void Catalogue::SetSpriteThumb(int index, platform::Bitmap thumb) {
  if (index >= 0 && index < kSpriteThumbs) spriteThumb_[static_cast<size_t>(index)] = std::move(thumb);
}
void Catalogue::SetBGThumb(int index, platform::Bitmap thumb) {
  if (index >= 0 && index < kBGThumbs) bgThumb_[static_cast<size_t>(index)] = std::move(thumb);
}
void Catalogue::SetScene(ScenePicture which, platform::Bitmap pic) { scene_[static_cast<size_t>(which)] = std::move(pic); }
void Catalogue::SetSwatchPicture(int index, platform::Bitmap pic) {
  if (index >= 0 && index < kSwatches) swatch_[static_cast<size_t>(index)] = std::move(pic);
}

// Built on the first call, which C++ makes thread safe; later fills and reads take no lock.
Catalogue& Pictures() {
  static Catalogue catalogue;
  return catalogue;
}
