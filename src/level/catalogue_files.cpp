// Loading the catalogue from the PNG files in the program folder's pictures/.
// Each file has the size the game relies on (hit boxes, turning limits,
// drawing); a file that is missing, does not decode or has another size stops
// the load, so the program never starts with a picture it cannot draw.
#include "level/catalogue.h"
#include "level/kinds.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct PictureFile {
  std::string name;
  int width, height;
  bool oneTransparentColour = true;
  std::function<void(platform::Bitmap&&)> put;  // where the decoded picture goes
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

// Decodes every file, a few at a time on threads of their own: start-up waits
// for the slowest share instead of the sum.
std::vector<std::optional<platform::Bitmap>> DecodeAll(const PictureReader& read, const std::string& dir,
                                                       const std::vector<PictureFile>& files) {
  std::vector<std::optional<platform::Bitmap>> out(files.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < files.size();) {
      const PictureFile& f = files[i];
      out[i] = Decode(read, dir + f.name, f.width, f.height, f.oneTransparentColour);
    }
  };
  const unsigned helpers = std::min(3u, std::max(1u, std::thread::hardware_concurrency()) - 1);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones there are (and this one) do it all
    }
  }
  work();
  for (auto& t : threads) t.join();
  return out;
}

}  // namespace

bool LoadCatalogue(Catalogue& c, const std::string& folder, std::string* failedFile, const PictureReader& read) {
  std::vector<PictureFile> files;
  // Some kinds draw the picture file of another.
  for (int i = 0; i < kSpritePictures; ++i) {
    const KindInfo& k = kKinds[static_cast<size_t>(i)];
    files.push_back({"sprite" + Two(k.PictureFile) + ".png", k.Picture.Width, k.Picture.Height, false,
                     [&c, i](platform::Bitmap&& b) { c.SetGamePicture(true, i, b); }});
  }
  for (int i = 0; i < kBGPictures; ++i) {
    const BGKindSize s = kBGKinds[i].Picture;
    files.push_back({"bg" + Two(i) + ".png", s.Width, s.Height, false,
                     [&c, i](platform::Bitmap&& b) { c.SetGamePicture(false, i, b); }});
  }
  for (int i = 0; i < kSpriteThumbs; ++i) {
    // A palette button can be smaller than the picture the game draws.
    const KindSize s = kKinds[static_cast<size_t>(i)].Thumb;
    files.push_back({"thumb_sprite" + Two(i) + ".png", s.Width, s.Height, true,
                     [&c, i](platform::Bitmap&& b) { c.SetSpriteThumb(i, std::move(b)); }});
  }
  for (int i = 0; i < kBGThumbs; ++i) {
    // The palette frames the hole, the blood and the fire in boxes of their own.
    const BGKindSize s = kBGKinds[i].Thumb;
    files.push_back({"thumb_bg" + Two(i) + ".png", s.Width, s.Height, true,
                     [&c, i](platform::Bitmap&& b) { c.SetBGThumb(i, std::move(b)); }});
  }
  for (int i = 0; i < kSwatches; ++i)
    files.push_back({"swatch" + Two(i) + ".png", 10, 10, true,
                     [&c, i](platform::Bitmap&& b) { c.SetSwatchPicture(i, std::move(b)); }});
  const PictureFile scenes[] = {{"scene_tree.png", 90, 160, true, {}},      {"scene_barn.png", 225, 169, true, {}},
                                {"scene_pig_right.png", 35, 35, true, {}},  {"scene_cow_left.png", 35, 35, true, {}},
                                {"scene_sheep_left.png", 35, 35, true, {}}, {"scene_dog.png", 32, 32, true, {}}};
  for (int i = 0; i < 6; ++i) {
    PictureFile f = scenes[i];
    f.put = [&c, i](platform::Bitmap&& b) { c.SetScene(static_cast<ScenePicture>(i), std::move(b)); };
    files.push_back(std::move(f));
  }

  const std::string dir = folder + "/pictures/";
  std::vector<std::optional<platform::Bitmap>> decoded = DecodeAll(read, dir, files);
  // Taken in the catalogue's order, so the file named is the first that failed.
  for (size_t i = 0; i < files.size(); ++i) {
    if (!decoded[i]) {
      if (failedFile) *failedFile = dir + files[i].name;
      return false;
    }
    files[i].put(std::move(*decoded[i]));
  }
  return true;
}
