/*
 * Keeps pictures by group and index and turns a stored file into pixels at its first lookup.
 * SetPictureFile leaves bytes, size and decoder in Files; a lookup such as Picture or SpriteThumb
 * calls Ready, which decodes under one lock, fills the place and then clears its waiting flag, and
 * only then does Get read the place. The setters that take finished bitmaps call Forget first, so
 * that an older file still waiting is not decoded over them. Filling takes no lock, so it must not
 * overlap with lookups on other threads.
 */
#include "level/catalogue.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

// The pointer leads into the place's own bitmap, so it holds only until that place is filled again
// or reset.
template <typename A>
const platform::Bitmap* Get(const A& arr, int index) {
  if (index < 0 || index >= static_cast<int>(arr.size()) || !arr[static_cast<size_t>(index)]) return nullptr;
  return &*arr[static_cast<size_t>(index)];
}

constexpr uint32_t kSwatchValues[kSwatches] = {0x00000000, 0x00FF0000, 0x00FFFF00, 0x00008000,
                                               0x000000FF, 0x00FFFFFF, 0x0000FFFF, 0x00C0C0C0};
// Red is the lowest byte: Sky, 0x00FFFF80, is blue FF, green FF, red 80.
constexpr LevelColour kLevelColourTable[kLevelColours] = {
    {"Dark Green", 0x00008000}, {"Light Green", 0x0000C000}, {"Grey", 0x00C0C0C0},
    {"Red", 0x000000FF},        {"Sky", 0x00FFFF80}};

// Must keep the order of PictureGroup's enumerators, because At uses a group's number as an index
// here and adds up the sizes before it.
constexpr int kGroupSizes[] = {kSpritePictures, kBGPictures, kSpriteThumbs, kBGThumbs, kSwatches, kScenePictures};

}  // namespace

// Every place's checked file, in group order, until it is decoded.
struct Catalogue::Files {
  struct Waiting {
    std::string bytes;
    PictureSize size{};
    PictureDecoder decode;
    // While true, the picture has still to be made from bytes; once false, lookups take the place
    // as it stands, even when it is empty.
    std::atomic<bool> waiting{false};
  };
  static constexpr int kPlaces = kSpritePictures + kBGPictures + kSpriteThumbs + kBGThumbs + kSwatches + kScenePictures;
  std::array<Waiting, kPlaces> all;
  std::mutex lock;  // held while a file is decoded and put in
  std::atomic<int> decodes{0};

  // All groups lie end to end in one array, so a place is found by adding the sizes of the groups
  // before its own: BG 2 is at kSpritePictures + 2. Gives nullptr when there are no files at all
  // or the index is outside its group, which lets Ready and Forget pass any index on.
  static Waiting* At(Files* f, PictureGroup group, int index) {
    const int g = static_cast<int>(group);
    if (!f || index < 0 || index >= kGroupSizes[g]) return nullptr;
    int at = index;
    for (int i = 0; i < g; ++i) at += kGroupSizes[i];
    return &f->all[static_cast<size_t>(at)];
  }
};

// These are defaulted here and not in the header because unique_ptr needs the whole of Files to
// destroy it.
Catalogue::Catalogue() = default;
Catalogue::~Catalogue() = default;
Catalogue::Catalogue(Catalogue&&) noexcept = default;
Catalogue& Catalogue::operator=(Catalogue&&) noexcept = default;
Catalogue::Catalogue(const Catalogue& other) { *this = other; }

// Only other's lock is held, so no other thread may be using the target meanwhile. Files still
// waiting are copied as waiting, and the copy decodes them for itself, with its own count starting
// at 0.
Catalogue& Catalogue::operator=(const Catalogue& other) {
  if (this == &other) return *this;
  // Taken as one: no file of other is decoded halfway through.
  std::unique_lock<std::mutex> lock;
  std::unique_ptr<Files> files;
  if (other.files_) {
    lock = std::unique_lock<std::mutex>(other.files_->lock);
    files = std::make_unique<Files>();
    for (size_t i = 0; i < files->all.size(); ++i) {
      // Copied field by field, since the atomic flag makes Waiting itself uncopyable.
      const Files::Waiting& from = other.files_->all[i];
      Files::Waiting& to = files->all[i];
      to.bytes = from.bytes;
      to.size = from.size;
      to.decode = from.decode;
      to.waiting.store(from.waiting.load());
    }
  }
  sprite_ = other.sprite_, spriteMask_ = other.spriteMask_, bg_ = other.bg_, bgMask_ = other.bgMask_;
  spriteThumb_ = other.spriteThumb_, bgThumb_ = other.bgThumb_, scene_ = other.scene_, swatch_ = other.swatch_;
  spriteSize_ = other.spriteSize_, bgSize_ = other.bgSize_;
  files_ = std::move(files);
  return *this;
}

Catalogue::Held* Catalogue::Place(PictureGroup group, int index) const {
  auto in = [index](auto& arr) -> Held* {
    return index >= 0 && index < static_cast<int>(arr.size()) ? &arr[static_cast<size_t>(index)] : nullptr;
  };
  switch (group) {
    case PictureGroup::Sprite: return in(sprite_);
    case PictureGroup::BG: return in(bg_);
    case PictureGroup::SpriteThumb: return in(spriteThumb_);
    case PictureGroup::BGThumb: return in(bgThumb_);
    case PictureGroup::Swatch: return in(swatch_);
    case PictureGroup::Scene: return in(scene_);
  }
  return nullptr;
}

// A picture of any other size than the one promised counts as not decoded, because Size has
// already given that size out.
std::optional<platform::Bitmap> Catalogue::Decode(PictureGroup group, const std::string& bytes, PictureSize size,
                                                  const PictureDecoder& decode) {
  std::optional<platform::Bitmap> b = decode(bytes);
  if (!b || b->width != size.Width || b->height != size.Height) return std::nullopt;
  // Soft edges from an image editor would leave half-drawn pixels behind:
  // every pixel of these comes out either opaque or fully clear (0).
  if (group != PictureGroup::Sprite && group != PictureGroup::BG)
    for (auto& p : b->pixels) p = (p >> 24) >= 0x80 ? (p | 0xFF000000u) : 0u;
  return b;
}

void Catalogue::Ready(PictureGroup group, int index) const {
  Files::Waiting* w = Files::At(files_.get(), group, index);
  // The quick way out for a place already settled. The acquire pairs with the release at the end,
  // so a thread that sees false also sees the finished picture.
  if (!w || !w->waiting.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(files_->lock);
  // Another thread may have decoded this file while this one waited for the lock.
  if (!w->waiting.load(std::memory_order_relaxed)) return;
  std::optional<platform::Bitmap> b;
  try {
    b = Decode(group, w->bytes, w->size, w->decode);
    // Counted even when the result is refused, but not when decoding ran out of memory.
    ++files_->decodes;
    if (b && (group == PictureGroup::Sprite || group == PictureGroup::BG)) {
      GamePicture made = MakeGamePicture(*b);
      const size_t i = static_cast<size_t>(index);
      if (group == PictureGroup::Sprite) {
        sprite_[i] = std::move(made.Picture);
        spriteMask_[i] = std::move(made.Mask);
      } else {
        bg_[i] = std::move(made.Picture);
        bgMask_[i] = std::move(made.Mask);
      }
    } else if (b) {
      *Place(group, index) = std::move(*b);
    }
  } catch (const std::bad_alloc&) {
    // No room to decode it: the place stays without a picture.
  }
  // Done after a failure too, so a file that did not decode is not tried again. Assigning a new
  // string gives the memory back, where clear would usually keep it.
  w->bytes = std::string();
  w->decode = nullptr;
  // Must come last: from here on other threads read the place without the lock.
  w->waiting.store(false, std::memory_order_release);
}

void Catalogue::SetPictureFile(PictureGroup group, int index, std::string bytes, PictureSize size,
                               const PictureDecoder& decode) {
  // Also checks the index, so At below cannot give nullptr.
  if (!Place(group, index)) return;
  if (!files_) files_ = std::make_unique<Files>();
  Files::Waiting& w = *Files::At(files_.get(), group, index);
  w.bytes = std::move(bytes);
  w.size = size;
  w.decode = decode;
  w.waiting.store(true, std::memory_order_release);
  Place(group, index)->reset();
  // The mask goes with the picture, as one decode makes both. The size is noted now, so Size can
  // answer before anything is decoded.
  if (group == PictureGroup::Sprite) spriteMask_[static_cast<size_t>(index)].reset(), spriteSize_[static_cast<size_t>(index)] = size;
  if (group == PictureGroup::BG) bgMask_[static_cast<size_t>(index)].reset(), bgSize_[static_cast<size_t>(index)] = size;
}

int Catalogue::Decodes() const { return files_ ? files_->decodes.load() : 0; }

void Catalogue::Forget(PictureGroup group, int index) {
  if (Files::Waiting* w = Files::At(files_.get(), group, index)) {
    w->waiting.store(false, std::memory_order_release);
    w->bytes = std::string();
  }
}

const platform::Bitmap* Catalogue::Picture(PictureSet set, int index) const {
  switch (set) {
    case PictureSet::Sprite: Ready(PictureGroup::Sprite, index); return Get(sprite_, index);
    // The mask waits under the Sprite group, so asking for picture and mask decodes the file once.
    case PictureSet::SpriteMask: Ready(PictureGroup::Sprite, index); return Get(spriteMask_, index);
    case PictureSet::BG: Ready(PictureGroup::BG, index); return Get(bg_, index);
    case PictureSet::BGMask: Ready(PictureGroup::BG, index); return Get(bgMask_, index);
  }
  return nullptr;
}

// Tells the size a place was given, not whether its picture exists: when a file fails to decode
// later, Size still answers and Picture gives nullptr.
std::optional<PictureSize> Catalogue::Size(PictureSet set, int index) const {
  if (index < 0) return std::nullopt;
  const size_t i = static_cast<size_t>(index);
  if (set == PictureSet::Sprite || set == PictureSet::SpriteMask)
    return i < spriteSize_.size() ? spriteSize_[i] : std::nullopt;
  return i < bgSize_.size() ? bgSize_[i] : std::nullopt;
}

const platform::Bitmap* Catalogue::SpriteThumb(int index) const {
  Ready(PictureGroup::SpriteThumb, index);
  return Get(spriteThumb_, index);
}
const platform::Bitmap* Catalogue::BGThumb(int index) const {
  Ready(PictureGroup::BGThumb, index);
  return Get(bgThumb_, index);
}
const platform::Bitmap* Catalogue::Scene(ScenePicture which) const {
  Ready(PictureGroup::Scene, static_cast<int>(which));
  return Get(scene_, static_cast<int>(which));
}
std::optional<platform::Bitmap> Catalogue::SceneUnkept(ScenePicture which) const {
  const int index = static_cast<int>(which);
  if (Files::Waiting* w = Files::At(files_.get(), PictureGroup::Scene, index)) {
    // Held through the decode, since Ready empties the bytes when it is done. The file stays
    // waiting and the decode is not counted.
    std::lock_guard<std::mutex> lock(files_->lock);
    if (w->waiting.load(std::memory_order_relaxed)) {
      try {
        return Decode(PictureGroup::Scene, w->bytes, w->size, w->decode);
      } catch (const std::bad_alloc&) {
        return std::nullopt;
      }
    }
  }
  if (const platform::Bitmap* kept = Get(scene_, index)) return *kept;
  return std::nullopt;
}

const platform::Bitmap* Catalogue::SwatchPicture(int index) const {
  Ready(PictureGroup::Swatch, index);
  return Get(swatch_, index);
}

std::optional<uint32_t> Catalogue::SwatchColor(int index) const {
  if (index < 0 || index >= kSwatches) return std::nullopt;
  return kSwatchValues[index];
}

std::optional<LevelColour> Catalogue::LevelColourAt(int index) {
  if (index < 0 || index >= kLevelColours) return std::nullopt;
  return kLevelColourTable[index];
}

// Splits each pixel at alpha 0x80: 0x80112233 gives picture 0xFF112233 and mask 0xFF000000, while
// 0x7F112233 gives picture 0xFF000000 and mask 0xFFFFFFFF.
Catalogue::GamePicture Catalogue::MakeGamePicture(const platform::Bitmap& argb) {
  GamePicture made{platform::Bitmap(argb.width, argb.height), platform::Bitmap(argb.width, argb.height)};
  for (size_t i = 0; i < argb.pixels.size(); ++i) {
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
  // Read before the bitmaps are moved away below.
  const PictureSize size{made.Picture.width, made.Picture.height};
  if (sprite) {
    if (index < 0 || index >= kSpritePictures) return;
    Forget(PictureGroup::Sprite, index);
    sprite_[static_cast<size_t>(index)] = std::move(made.Picture);
    spriteMask_[static_cast<size_t>(index)] = std::move(made.Mask);
    spriteSize_[static_cast<size_t>(index)] = size;
  } else {
    if (index < 0 || index >= kBGPictures) return;
    Forget(PictureGroup::BG, index);
    bg_[static_cast<size_t>(index)] = std::move(made.Picture);
    bgMask_[static_cast<size_t>(index)] = std::move(made.Mask);
    bgSize_[static_cast<size_t>(index)] = size;
  }
}

void Catalogue::SetSpriteThumb(int index, platform::Bitmap thumb) {
  if (index < 0 || index >= kSpriteThumbs) return;
  Forget(PictureGroup::SpriteThumb, index);
  spriteThumb_[static_cast<size_t>(index)] = std::move(thumb);
}
void Catalogue::SetBGThumb(int index, platform::Bitmap thumb) {
  if (index < 0 || index >= kBGThumbs) return;
  Forget(PictureGroup::BGThumb, index);
  bgThumb_[static_cast<size_t>(index)] = std::move(thumb);
}
void Catalogue::SetScene(ScenePicture which, platform::Bitmap pic) {
  Forget(PictureGroup::Scene, static_cast<int>(which));
  scene_[static_cast<size_t>(which)] = std::move(pic);
}
void Catalogue::SetSwatchPicture(int index, platform::Bitmap pic) {
  if (index < 0 || index >= kSwatches) return;
  Forget(PictureGroup::Swatch, index);
  swatch_[static_cast<size_t>(index)] = std::move(pic);
}


Catalogue& Pictures() {
  // Made empty at the first call, which the language keeps to one thread.
  static Catalogue catalogue;
  return catalogue;
}
