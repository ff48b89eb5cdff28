// Loading the catalogue from the PNG files in the program folder's pictures/.
// Each file has the size the game relies on (hit boxes, turning limits,
// drawing); a file that is missing, does not decode or has another size stops
// the load, so the program never starts with a picture it cannot draw.
#include <QImage>
#include <QString>

#include "level/catalogue.h"

namespace {

struct PictureFile {
  std::string name;
  int width, height;
};

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

PictureSize SpriteSize(int kind) {
  if (kind >= 17) return {40, 33};
  if ((kind >= 6 && kind <= 9) || (kind >= 13 && kind <= 16)) return {35, 34};
  return {35, 35};
}


// Decodes to 0xAARRGGBB. With oneTransparentColour every pixel comes out
// either opaque or fully clear (0), so soft edges from an image editor cannot
// leave half-drawn pixels behind.
std::optional<platform::Bitmap> Decode(const std::string& path, int width, int height, bool oneTransparentColour) {
  QImage img(QString::fromStdString(path));
  if (img.isNull() || img.width() != width || img.height() != height) return std::nullopt;
  img = img.convertToFormat(QImage::Format_ARGB32);
  platform::Bitmap b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
    std::copy(row, row + img.width(), b.pixels.begin() + static_cast<ptrdiff_t>(y) * img.width());
  }
  if (oneTransparentColour)
    for (auto& p : b.pixels) p = (p >> 24) >= 0x80 ? (p | 0xFF000000u) : 0u;
  return b;
}

}  // namespace

bool LoadCatalogue(Catalogue& c, const std::string& folder, std::string* failedFile) {
  const std::string dir = folder + "/pictures/";
  auto load = [&](const PictureFile& f, bool oneTransparentColour = true) -> std::optional<platform::Bitmap> {
    auto b = Decode(dir + f.name, f.width, f.height, oneTransparentColour);
    if (!b && failedFile) *failedFile = dir + f.name;
    return b;
  };
  // 15 and 16 are the black wolf again: they share the files of 13 and 14.
  for (int i = 0; i < kSpritePictures; ++i) {
    const int file = (i == 15 || i == 16) ? i - 2 : i;
    const PictureSize s = SpriteSize(i);
    auto b = load({"sprite" + Two(file) + ".png", s.Width, s.Height}, false);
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
    // The dog's palette button is smaller than the dog the game draws.
    const PictureSize s = i == 17 ? PictureSize{32, 32} : SpriteSize(i);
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
