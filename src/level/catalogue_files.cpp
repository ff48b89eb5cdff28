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

// Where in the catalogue a decoded file goes.
enum class Slot { Sprite, BG, SpriteThumb, BGThumb, Swatch, Scene };

struct PictureFile {
  std::string name;
  int width, height;
  bool oneTransparentColour;
  Slot slot;
  int index;
};

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Every file of the catalogue, in the catalogue's order.
std::vector<PictureFile> CatalogueFiles() {
  std::vector<PictureFile> files;
  // Some kinds draw the picture file of another.
  for (int i = 0; i < kSpritePictures; ++i) {
    const KindInfo& k = kKinds[static_cast<size_t>(i)];
    files.push_back({"sprite" + Two(k.PictureFile) + ".png", k.Picture.Width, k.Picture.Height, false, Slot::Sprite, i});
  }
  for (int i = 0; i < kBGPictures; ++i) {
    const BGKindSize s = kBGKinds[i].Picture;
    files.push_back({"bg" + Two(i) + ".png", s.Width, s.Height, false, Slot::BG, i});
  }
  for (int i = 0; i < kSpriteThumbs; ++i) {
    // A palette button can be smaller than the picture the game draws.
    const KindSize s = kKinds[static_cast<size_t>(i)].Thumb;
    files.push_back({"thumb_sprite" + Two(i) + ".png", s.Width, s.Height, true, Slot::SpriteThumb, i});
  }
  for (int i = 0; i < kBGThumbs; ++i) {
    // The palette frames the hole, the blood and the fire in boxes of their own.
    const BGKindSize s = kBGKinds[i].Thumb;
    files.push_back({"thumb_bg" + Two(i) + ".png", s.Width, s.Height, true, Slot::BGThumb, i});
  }
  for (int i = 0; i < kSwatches; ++i) files.push_back({"swatch" + Two(i) + ".png", 10, 10, true, Slot::Swatch, i});
  const PictureFile scenes[] = {{"scene_tree.png", 90, 160, true, Slot::Scene, 0},
                                {"scene_barn.png", 225, 169, true, Slot::Scene, 1},
                                {"scene_pig_right.png", 35, 35, true, Slot::Scene, 2},
                                {"scene_cow_left.png", 35, 35, true, Slot::Scene, 3},
                                {"scene_sheep_left.png", 35, 35, true, Slot::Scene, 4},
                                {"scene_dog.png", 32, 32, true, Slot::Scene, 5}};
  files.insert(files.end(), std::begin(scenes), std::end(scenes));
  return files;
}

// A decoded file as the catalogue takes it: game pictures already split
// into picture and mask, on the thread that decoded them.
struct Decoded {
  std::optional<platform::Bitmap> picture;
  Catalogue::GamePicture game;
};

void Put(Catalogue& c, const PictureFile& f, Decoded&& d) {
  switch (f.slot) {
    case Slot::Sprite: c.SetGamePicture(true, f.index, std::move(d.game)); break;
    case Slot::BG: c.SetGamePicture(false, f.index, std::move(d.game)); break;
    case Slot::SpriteThumb: c.SetSpriteThumb(f.index, std::move(*d.picture)); break;
    case Slot::BGThumb: c.SetBGThumb(f.index, std::move(*d.picture)); break;
    case Slot::Swatch: c.SetSwatchPicture(f.index, std::move(*d.picture)); break;
    case Slot::Scene: c.SetScene(static_cast<ScenePicture>(f.index), std::move(*d.picture)); break;
  }
}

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

// The files are shared out a few at a time among the load's threads and the
// one that finishes: start-up waits for the slowest share instead of the sum.
struct CatalogueLoad::Work {
  std::string dir;
  PictureReader read;
  std::vector<PictureFile> files = CatalogueFiles();
  std::vector<Decoded> decoded = std::vector<Decoded>(files.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  std::optional<std::string> failed;  // once finished: empty when every file loaded

  void Decoding() {
    for (size_t i; (i = next.fetch_add(1)) < files.size();) {
      const PictureFile& f = files[i];
      Decoded& d = decoded[i];
      d.picture = Decode(read, dir + f.name, f.width, f.height, f.oneTransparentColour);
      if (d.picture && (f.slot == Slot::Sprite || f.slot == Slot::BG)) {
        d.game = Catalogue::MakeGamePicture(*d.picture);
        d.picture->pixels = {};  // only its success is wanted from here on
      }
    }
  }
  void Join() {
    for (auto& t : threads) t.join();
    threads.clear();
  }
};

CatalogueLoad::CatalogueLoad(std::string folder, PictureReader read) : work_(std::make_unique<Work>()) {
  work_->dir = std::move(folder) + "/pictures/";
  work_->read = std::move(read);
  const unsigned helpers = std::min(3u, std::max(1u, std::thread::hardware_concurrency()) - 1);
  for (unsigned t = 0; t < helpers; ++t) {
    try {
      work_->threads.emplace_back([w = work_.get()] { w->Decoding(); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones there are (and Finish) do it all
    }
  }
}

CatalogueLoad::~CatalogueLoad() {
  if (!work_) return;
  work_->next = work_->files.size();  // what no thread has begun is not wanted any more
  work_->Join();
}

bool CatalogueLoad::Finish(Catalogue& c, std::string* failedFile) {
  Work& w = *work_;
  if (!w.failed) {
    w.Decoding();
    w.Join();
    w.failed.emplace();
    // Taken in the catalogue's order, so the file named is the first that failed.
    for (size_t i = 0; i < w.files.size() && w.failed->empty(); ++i)
      if (!w.decoded[i].picture) *w.failed = w.dir + w.files[i].name;
    if (w.failed->empty())
      for (size_t i = 0; i < w.files.size(); ++i) Put(c, w.files[i], std::move(w.decoded[i]));
  }
  if (!w.failed->empty() && failedFile) *failedFile = *w.failed;
  return w.failed->empty();
}

bool LoadCatalogue(Catalogue& c, const std::string& folder, std::string* failedFile, const PictureReader& read) {
  CatalogueLoad load(folder, read);
  return load.Finish(c, failedFile);
}
