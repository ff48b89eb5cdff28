// Loading the catalogue from the PNG files in the program folder's pictures/.
#include <QImage>
#include <QString>

#include "level/catalogue.h"

namespace {

std::optional<platform::Bitmap> Decode(const std::string& path) {
  QImage img(QString::fromStdString(path));
  if (img.isNull()) return std::nullopt;
  img = img.convertToFormat(QImage::Format_ARGB32);
  platform::Bitmap b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
    std::copy(row, row + img.width(), b.pixels.begin() + static_cast<ptrdiff_t>(y) * img.width());
  }
  return b;
}

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

}  // namespace

bool LoadCatalogue(Catalogue& c, const std::string& folder, std::string* failedFile) {
  const std::string dir = folder + "/pictures/";
  auto load = [&](const std::string& name) -> std::optional<platform::Bitmap> {
    auto b = Decode(dir + name);
    if (!b && failedFile) *failedFile = dir + name;
    return b;
  };
  // 15 and 16 are the black wolf again: they share the files of 13 and 14.
  for (int i = 0; i < kSpritePictures; ++i) {
    int file = (i == 15 || i == 16) ? i - 2 : i;
    auto b = load("sprite" + Two(file) + ".png");
    if (!b) return false;
    c.SetGamePicture(true, i, *b);
  }
  for (int i = 0; i < kBGPictures; ++i) {
    auto b = load("bg" + Two(i) + ".png");
    if (!b) return false;
    c.SetGamePicture(false, i, *b);
  }
  for (int i = 0; i < kSpriteThumbs; ++i) {
    auto b = load("thumb_sprite" + Two(i) + ".png");
    if (!b) return false;
    c.SetSpriteThumb(i, std::move(*b));
  }
  for (int i = 0; i < kBGThumbs; ++i) {
    auto b = load("thumb_bg" + Two(i) + ".png");
    if (!b) return false;
    c.SetBGThumb(i, std::move(*b));
  }
  for (int i = 0; i < kSwatches; ++i) {
    auto b = load("swatch" + Two(i) + ".png");
    if (!b) return false;
    c.SetSwatchPicture(i, std::move(*b));
  }
  const char* scenes[] = {"scene_tree.png", "scene_barn.png", "scene_pig_right.png",
                          "scene_cow_left.png", "scene_sheep_left.png", "scene_dog.png"};
  for (int i = 0; i < 6; ++i) {
    auto b = load(scenes[i]);
    if (!b) return false;
    c.SetScene(static_cast<ScenePicture>(i), std::move(*b));
  }
  return true;
}
