// Loading the catalogue from the PNG files in the program folder's pictures/.
// Each file has the size the game relies on (hit boxes, turning limits,
// drawing); a file that is missing, does not decode or has another size stops
// the load, so the program never starts with a picture it cannot draw.
#include "level/catalogue.h"
#include "level/kinds.h"

namespace {

struct PictureFile {
  std::string name;
  int width, height;
};

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// A picture of the expected size. With oneTransparentColour every pixel comes
// out either opaque or fully clear (0), so soft edges from an image editor
// cannot leave half-drawn pixels behind.
std::optional<platform::Bitmap> Decode(const PictureReader& read, const std::string& path, int width, int height,
                                       bool oneTransparentColour) {
  std::optional<platform::Bitmap> b = read(path);
  if (!b || b->width != width || b->height != height) return std::nullopt;
  if (oneTransparentColour)
    for (auto& p : b->pixels) p = (p >> 24) >= 0x80 ? (p | 0xFF000000u) : 0u;
  return b;
}

}  // namespace

bool LoadCatalogue(Catalogue& c, const std::string& folder, std::string* failedFile, const PictureReader& read) {
  const std::string dir = folder + "/pictures/";
  auto load = [&](const PictureFile& f, bool oneTransparentColour = true) -> std::optional<platform::Bitmap> {
    auto b = Decode(read, dir + f.name, f.width, f.height, oneTransparentColour);
    if (!b && failedFile) *failedFile = dir + f.name;
    return b;
  };
  // Some kinds draw the picture file of another.
  for (int i = 0; i < kSpritePictures; ++i) {
    const KindInfo& k = kKinds[static_cast<size_t>(i)];
    auto b = load({"sprite" + Two(k.PictureFile) + ".png", k.Picture.Width, k.Picture.Height}, false);
    if (!b) return false;
    c.SetGamePicture(true, i, *b);
  }
  for (int i = 0; i < kBGPictures; ++i) {
    const BGKindSize s = kBGKinds[i].Picture;
    auto b = load({"bg" + Two(i) + ".png", s.Width, s.Height}, false);
    if (!b) return false;
    c.SetGamePicture(false, i, *b);
  }
  for (int i = 0; i < kSpriteThumbs; ++i) {
    // A palette button can be smaller than the picture the game draws.
    const KindSize s = kKinds[static_cast<size_t>(i)].Thumb;
    auto b = load({"thumb_sprite" + Two(i) + ".png", s.Width, s.Height});
    if (!b) return false;
    c.SetSpriteThumb(i, std::move(*b));
  }
  for (int i = 0; i < kBGThumbs; ++i) {
    // The palette frames the hole, the blood and the fire in boxes of their own.
    const BGKindSize s = kBGKinds[i].Thumb;
    auto b = load({"thumb_bg" + Two(i) + ".png", s.Width, s.Height});
    if (!b) return false;
    c.SetBGThumb(i, std::move(*b));
  }
  for (int i = 0; i < kSwatches; ++i) {
    auto b = load({"swatch" + Two(i) + ".png", 10, 10});
    if (!b) return false;
    c.SetSwatchPicture(i, std::move(*b));
  }
  const PictureFile scenes[] = {{"scene_tree.png", 90, 160},       {"scene_barn.png", 225, 169},
                                {"scene_pig_right.png", 35, 35},   {"scene_cow_left.png", 35, 35},
                                {"scene_sheep_left.png", 35, 35},  {"scene_dog.png", 32, 32}};
  for (int i = 0; i < 6; ++i) {
    auto b = load(scenes[i]);
    if (!b) return false;
    c.SetScene(static_cast<ScenePicture>(i), std::move(*b));
  }
  return true;
}
