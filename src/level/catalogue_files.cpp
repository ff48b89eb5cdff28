// Checking the catalogue's PNG files in the program folder's pictures/. Each
// file has the size the game relies on (hit boxes, turning limits, drawing); a
// file that is missing, does not decode or has another size stops the load, so
// the program never starts with a picture it cannot draw. Each is decoded
// once here and its pixels dropped: the catalogue decodes the bytes again
// where a picture is wanted.
#include "level/catalogue.h"
#include "level/kinds.h"
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct PictureFile {
  std::string name;
  int width, height;
  PictureGroup group;
  int index;
};

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Every file of the catalogue, in the catalogue's order.
std::vector<PictureFile> CatalogueFiles() {
  std::vector<PictureFile> files;
  // Some kinds draw the picture file of another.
  for (int i = 0; i < kSpritePictures; ++i) {
    const KindInfo& k = kKinds[static_cast<size_t>(i)];
    files.push_back({"sprite" + Two(k.PictureFile) + ".png", k.Picture.Width, k.Picture.Height, PictureGroup::Sprite, i});
  }
  for (int i = 0; i < kBGPictures; ++i) {
    const BGKindSize s = kBGKinds[i].Picture;
    files.push_back({"bg" + Two(i) + ".png", s.Width, s.Height, PictureGroup::BG, i});
  }
  for (int i = 0; i < kSpriteThumbs; ++i) {
    // A palette button can be smaller than the picture the game draws.
    const KindSize s = kKinds[static_cast<size_t>(i)].Thumb;
    files.push_back({"thumb_sprite" + Two(i) + ".png", s.Width, s.Height, PictureGroup::SpriteThumb, i});
  }
  for (int i = 0; i < kBGThumbs; ++i) {
    // The palette frames the hole, the blood and the fire in boxes of their own.
    const BGKindSize s = kBGKinds[i].Thumb;
    files.push_back({"thumb_bg" + Two(i) + ".png", s.Width, s.Height, PictureGroup::BGThumb, i});
  }
  for (int i = 0; i < kSwatches; ++i) files.push_back({"swatch" + Two(i) + ".png", 10, 10, PictureGroup::Swatch, i});
  const PictureFile scenes[] = {{"scene_tree.png", 90, 160, PictureGroup::Scene, 0},
                                {"scene_barn.png", 225, 169, PictureGroup::Scene, 1},
                                {"scene_pig_right.png", 35, 35, PictureGroup::Scene, 2},
                                {"scene_cow_left.png", 35, 35, PictureGroup::Scene, 3},
                                {"scene_sheep_left.png", 35, 35, PictureGroup::Scene, 4},
                                {"scene_dog.png", 32, 32, PictureGroup::Scene, 5}};
  files.insert(files.end(), std::begin(scenes), std::end(scenes));
  return files;
}

// The largest picture file read: far past any picture of the game.
constexpr long long kMostPictureFileBytes = 16LL * 1024 * 1024;

// A file as the check leaves it: its bytes, once they decoded at size.
struct Checked {
  std::string bytes;
  bool ok = false;
};

}  // namespace

// The files are shared out one at a time among the load's threads and the
// one that finishes: start-up waits for the slowest share instead of the sum.
struct CatalogueLoad::Work {
  std::string dir;
  PictureDecoder decode;
  std::vector<PictureFile> files = CatalogueFiles();
  std::vector<Checked> checked = std::vector<Checked>(files.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  std::optional<std::string> failed;  // once finished: empty when every file loaded

  void Decoding() {
    for (size_t i; (i = next.fetch_add(1)) < files.size();) {
      const PictureFile& f = files[i];
      Checked& c = checked[i];
      std::optional<std::string> bytes = platform::ReadSmallFile(dir + f.name, kMostPictureFileBytes);
      if (!bytes) continue;
      try {
        c.ok = Catalogue::Decode(f.group, *bytes, {f.width, f.height}, decode).has_value();
      } catch (const std::bad_alloc&) {
        c.ok = false;
      }
      if (c.ok) c.bytes = std::move(*bytes);
    }
  }
  void Join() {
    for (auto& t : threads) t.join();
    threads.clear();
  }
};

CatalogueLoad::CatalogueLoad(std::string folder, PictureDecoder decode) : work_(std::make_unique<Work>()) {
  work_->dir = std::move(folder) + "/pictures/";
  work_->decode = std::move(decode);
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
      if (!w.checked[i].ok) *w.failed = w.dir + w.files[i].name;
    if (w.failed->empty())
      for (size_t i = 0; i < w.files.size(); ++i)
        c.SetPictureFile(w.files[i].group, w.files[i].index, std::move(w.checked[i].bytes),
                         {w.files[i].width, w.files[i].height}, w.decode);
    // Only the result is wanted from here on.
    w.checked = {};
    w.files = {};
  }
  if (!w.failed->empty() && failedFile) *failedFile = *w.failed;
  return w.failed->empty();
}

bool LoadCatalogue(Catalogue& c, const std::string& folder, std::string* failedFile, const PictureDecoder& decode) {
  CatalogueLoad load(folder, decode);
  return load.Finish(c, failedFile);
}
