#pragma once
// The picture catalogue: every picture the game and the editor draw, reached
// by its index. One store, checked once at start-up, shared by the level window
// and the editor's palette. A checked file is kept as its bytes and decoded
// when first wanted (a level decodes what it draws as it loads), so a level
// holds no picture it does not use.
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
inline constexpr int kScenePictures = 6;

// The catalogue's sets of pictures, as their files fill them.
enum class PictureGroup { Sprite, BG, SpriteThumb, BGThumb, Swatch, Scene };

// Decodes one picture file's bytes into ARGB pixels; nothing when they do not
// decode (the program passes platform::DecodePicture). Called from several
// threads at once, and must give the same picture for the same bytes.
using PictureDecoder = std::function<std::optional<platform::Bitmap>(const std::string& bytes)>;

class Catalogue {
 public:
  Catalogue();
  ~Catalogue();
  Catalogue(Catalogue&&) noexcept;
  Catalogue& operator=(Catalogue&&) noexcept;
  Catalogue(const Catalogue& other);
  Catalogue& operator=(const Catalogue& other);

  // The ready-made surface of a game picture or mask; nullptr when the set
  // has no picture at that index. A checked file not yet decoded is decoded
  // here, once (safe from several threads at once).
  const platform::Bitmap* Picture(PictureSet set, int index) const;
  // Known from the start, without decoding.
  std::optional<PictureSize> Size(PictureSet set, int index) const;

  // Thumbnails (ARGB, transparent where the scene shows through); nullptr when missing.
  const platform::Bitmap* SpriteThumb(int index) const;
  const platform::Bitmap* BGThumb(int index) const;
  const platform::Bitmap* Scene(ScenePicture which) const;
  // A screen picture for a use of its own (the window icon): decoded for
  // it and not kept, unless the catalogue holds it already.
  std::optional<platform::Bitmap> SceneUnkept(ScenePicture which) const;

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

  // A file that was checked (it decodes, at size) put in to be decoded when
  // first wanted, by decode; the thumbnails', swatches' and scene pictures'
  // with one transparent colour (see LoadCatalogue).
  void SetPictureFile(PictureGroup group, int index, std::string bytes, PictureSize size, const PictureDecoder& decode);
  // The files decoded since they were put in: each at most once.
  int Decodes() const;
  // A file's bytes decoded for its place: at its size (nothing otherwise),
  // with one transparent colour in the groups that have it.
  static std::optional<platform::Bitmap> Decode(PictureGroup group, const std::string& bytes, PictureSize size,
                                                const PictureDecoder& decode);

 private:
  struct Files;
  // Decodes the file waiting for a place, if one is; every lookup asks first.
  void Ready(PictureGroup group, int index) const;
  // A place filled directly no longer waits for its file.
  void Forget(PictureGroup group, int index);
  // A picture held apart, so that an empty place costs a pointer, not a
  // surface (the catalogue has nearly two hundred places).
  class Held {
   public:
    Held() = default;
    Held(const Held& o) { *this = o; }
    Held& operator=(const Held& o) {
      p_ = o.p_ ? std::make_unique<platform::Bitmap>(*o.p_) : nullptr;
      return *this;
    }
    Held(Held&&) noexcept = default;
    Held& operator=(Held&&) noexcept = default;
    Held& operator=(platform::Bitmap b) {
      p_ = std::make_unique<platform::Bitmap>(std::move(b));
      return *this;
    }
    void reset() { p_.reset(); }
    explicit operator bool() const { return p_ != nullptr; }
    const platform::Bitmap& operator*() const { return *p_; }

   private:
    std::unique_ptr<platform::Bitmap> p_;
  };
  // The place of a group's picture; nullptr out of range.
  Held* Place(PictureGroup group, int index) const;

  // Filled as the files are decoded, hence mutable; a place is read only once
  // its file is no longer waiting (or it had none).
  mutable std::array<Held, kSpritePictures> sprite_, spriteMask_;
  mutable std::array<Held, kBGPictures> bg_, bgMask_;
  mutable std::array<Held, kSpriteThumbs> spriteThumb_;
  mutable std::array<Held, kBGThumbs> bgThumb_;
  mutable std::array<Held, kScenePictures> scene_;
  mutable std::array<Held, kSwatches> swatch_;
  std::array<std::optional<PictureSize>, kSpritePictures> spriteSize_;
  std::array<std::optional<PictureSize>, kBGPictures> bgSize_;
  std::unique_ptr<Files> files_;  // the checked files still to decode
};

// The program's catalogue.
Catalogue& Pictures();

// Checks every picture file of the catalogue in folder's pictures/: each is
// read once and decoded by decode, to see that it decodes at its picture's
// size, and the pixels dropped; the catalogue keeps the bytes and decodes a
// picture again when it is first wanted. On failure returns false, fills
// nothing and names the file that was missing, did not decode or did not have
// its picture's size. Thumbnails, swatches and screen pictures come out with
// one transparent colour: every pixel opaque or 0.
bool LoadCatalogue(Catalogue& catalogue, const std::string& folder, std::string* failedFile, const PictureDecoder& decode);

// The same check in two halves: made, it starts checking the files at once on
// threads of its own, so the program can go on starting meanwhile; Finish
// waits for them (and lends a hand) and only then fills the catalogue, all in
// one go, as LoadCatalogue does. A load that is never finished still waits
// for its threads when it goes.
class CatalogueLoad {
 public:
  CatalogueLoad(std::string folder, PictureDecoder decode);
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
