#pragma once
// The picture catalogue: every picture the game and the editor draw, reached
// by its index. One store, loaded once at start-up, shared by the level window
// and the editor's palette.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "level/bg_kinds.h"
#include "level/kinds.h"
#include "platform/bitmap.h"

enum class PictureSet { Sprite, SpriteMask, BG, BGMask };

inline constexpr int kSpritePictures = kKindCount;   // picSprite 0..18
inline constexpr int kBGPictures = kBGKindCount;      // picBG: the kinds of bg_kinds.h
inline constexpr int kSpriteThumbs = KindsWithThumbs();  // imgSprite 0..17
inline constexpr int kBGThumbs = kBGKindCount;        // imgBG: one for every kind
inline constexpr int kSwatches = 8;         // picColor 0..7
inline constexpr int kLevelColours = 5;     // chkBGColor 0..4

struct PictureSize {
  int32_t Width;
  int32_t Height;
};

struct LevelColour {
  const char* Caption;
  uint32_t Value;  // Windows colour 0x00BBGGRR
};

// Pictures the title and loading screens show.
enum class ScenePicture { Tree, Barn, PigRight, CowLeft, SheepLeft, Dog };

class Catalogue {
 public:
  // The ready-made surface of a game picture or mask; nullptr when the set
  // has no picture at that index.
  const platform::Bitmap* Picture(PictureSet set, int index) const;
  std::optional<PictureSize> Size(PictureSet set, int index) const;

  // Thumbnails (ARGB, transparent where the scene shows through); nullptr when missing.
  const platform::Bitmap* SpriteThumb(int index) const;
  const platform::Bitmap* BGThumb(int index) const;
  const platform::Bitmap* Scene(ScenePicture which) const;

  // Swatch colour values (what level files store) and their drawn pictures.
  std::optional<uint32_t> SwatchColor(int index) const;
  const platform::Bitmap* SwatchPicture(int index) const;
  static std::optional<LevelColour> LevelColourAt(int index);

  // Filling, used by the loader below and by tests that build small catalogues.
  // A game picture is given with alpha; its picture (black where transparent)
  // and mask (white where transparent, black elsewhere) are made here, once.
  void SetGamePicture(bool sprite, int index, const platform::Bitmap& argb);
  struct GamePicture {
    platform::Bitmap Picture, Mask;
  };
  // The same two steps apart: the picture and mask made (on any thread), then put in.
  static GamePicture MakeGamePicture(const platform::Bitmap& argb);
  void SetGamePicture(bool sprite, int index, GamePicture made);
  void SetSpriteThumb(int index, platform::Bitmap thumb);
  void SetBGThumb(int index, platform::Bitmap thumb);
  void SetScene(ScenePicture which, platform::Bitmap pic);
  void SetSwatchPicture(int index, platform::Bitmap pic);

 private:
  std::array<std::optional<platform::Bitmap>, kSpritePictures> sprite_, spriteMask_;
  std::array<std::optional<platform::Bitmap>, kBGPictures> bg_, bgMask_;
  std::array<std::optional<platform::Bitmap>, kSpriteThumbs> spriteThumb_;
  std::array<std::optional<platform::Bitmap>, kBGThumbs> bgThumb_;
  std::array<std::optional<platform::Bitmap>, 6> scene_;
  std::array<std::optional<platform::Bitmap>, kSwatches> swatch_;
};

// The program's catalogue.
Catalogue& Pictures();

// Decodes one picture file into ARGB pixels; nothing when the file is missing
// or does not decode (the program passes platform::ReadPictureFile).
using PictureReader = std::function<std::optional<platform::Bitmap>(const std::string& path)>;

// Loads every picture file of the catalogue from folder's pictures/, each
// decoded by read. On failure returns false and names the file that was
// missing, did not decode or did not have its picture's size. Thumbnails,
// swatches and screen pictures come out with one transparent colour: every
// pixel opaque or 0. read is called from several threads at once.
bool LoadCatalogue(Catalogue& catalogue, const std::string& folder, std::string* failedFile, const PictureReader& read);

// The same load in two halves: made, it starts decoding the files at once on
// threads of its own, so the program can go on starting meanwhile; Finish
// waits for them (and lends a hand) and only then fills the catalogue, all in
// one go, as LoadCatalogue does. A load that is never finished still waits
// for its threads when it goes.
class CatalogueLoad {
 public:
  CatalogueLoad(std::string folder, PictureReader read);
  ~CatalogueLoad();
  CatalogueLoad(const CatalogueLoad&) = delete;
  CatalogueLoad& operator=(const CatalogueLoad&) = delete;

  // The result and failedFile as LoadCatalogue's. The catalogue is filled by
  // the first call; later ones only tell the result again.
  bool Finish(Catalogue& catalogue, std::string* failedFile);

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};
