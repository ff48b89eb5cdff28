// varnok-pictures: draws every picture of the game and writes the PNG files
// the program loads from its pictures/ folder.
//   varnok-pictures OUTPUT_FOLDER
#include <QDir>
#include <QImage>
#include <cstdio>
#include <functional>
#include <string>

#include "art.h"
#include "level/bg_kinds.h"
#include "level/kinds.h"

namespace {

using art::Canvas;

// Refuses a picture whose size differs from what the caller expects, so a drawing and the kind
// tables cannot drift apart unnoticed. Failure is reported and returned, and the caller carries on
// with the other files.
bool Write(const QString& folder, const std::string& name, const Canvas& c, int w, int h) {
  if (c.Width() != w || c.Height() != h) {
    std::fprintf(stderr, "varnok-pictures: %s is %dx%d, must be %dx%d\n", name.c_str(), c.Width(), c.Height(), w, h);
    return false;
  }
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, c.At(x, y));
  const QString path = folder + "/" + QString::fromStdString(name);
  if (!img.save(path, "PNG")) {
    std::fprintf(stderr, "varnok-pictures: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
  }
  return true;
}

// Pads to two digits for the file names: 7 gives 07 and 12 stays 12.
std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// A thumbnail of size w x h with the picture's top-left at (x, y).
Canvas Framed(const Canvas& pic, int w, int h, int x, int y) {
  Canvas c(w, h);
  c.Stamp(pic, x, y);
  return c;
}

Canvas Plain(art::Colour colour) {
  Canvas c(10, 10);
  c.Rect(0, 0, 9, 9, colour);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: varnok-pictures OUTPUT_FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  // mkpath also succeeds when the folder is already there, so the tool can be run again over its
  // own output.
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "varnok-pictures: cannot make %s\n", argv[1]);
    return 1;
  }

  // Game pictures by kind. 15 and 16 are drawn from the files of 13 and 14.
  const Canvas pig = art::Pig(), cow = art::Cow(), sheep = art::Sheep();
  const Canvas wolf = art::GreyWolf(), winged = art::WingedWolf(), black = art::BlackWolf();
  const Canvas gunman = art::GunmanFacing(), profile = art::GunmanProfile(), dog = art::Dog(kKinds[kDogRight].Picture.Width, kKinds[kDogRight].Picture.Height);
  // Indexed by kind. Left-facing drawings come first with their mirror after them; the dog is
  // drawn looking right, so its mirror is the left one, and the facing gunman at 10 has no mirror.
  const Canvas sprites[kKindCount] = {pig,    pig.Mirrored(),    cow,           cow.Mirrored(),   sheep,
                              sheep.Mirrored(),          wolf,          wolf.Mirrored(),  winged,
                              winged.Mirrored(),         gunman,        profile,          profile.Mirrored(),
                              black,  black.Mirrored(),  black,         black.Mirrored(), dog,
                              dog.Mirrored()};
  const Canvas bgs[5] = {art::Tree(), art::Barn(), art::Hole(), art::Blood(), art::Fire()};


  // Gathered with &= rather than &&, so each Write still runs after an earlier one has failed and
  // one run reports all the bad pictures.
  bool ok = true;
  for (int i = 0; i < kKindCount; ++i) {
    const KindInfo& k = kKinds[static_cast<size_t>(i)];
    if (k.PictureFile != i) continue;  // drawn from another kind's file
    ok &= Write(out, "sprite" + Two(i) + ".png", sprites[i], k.Picture.Width, k.Picture.Height);
  }
  for (int i = 0; i < kFirstKitKind; ++i)
    ok &= Write(out, "bg" + Two(i) + ".png", bgs[i], kBGKinds[i].Picture.Width, kBGKinds[i].Picture.Height);
  // The scenery kit: each picture is also its own palette thumbnail.
  const std::function<Canvas()> kit[] = {
      art::Bush,      art::Hedge,       art::ShortFence, art::LongFence,  art::Gate,        art::Haystack,
      art::BurningHaystack, art::HayBale, art::Pond,     art::Rocks,      art::WheatField,  art::CornRows,
      art::PathAcross, art::PathDown,   art::Well,       art::Scarecrow,  art::Cart,        art::SignPost,
      art::Flowers,   art::GrassTuft,   art::SmallCloud, art::LargeCloud, art::Sun,         art::Moon,
      art::Stars,     art::DaySky,      art::DuskSky,    art::NightSky,   art::NightField,  art::BarnAtNight,
      art::TreeAtNight, art::Board, art::MiddleFence};
  // The table is read by position, so a new kind needs its drawing at the matching place; this
  // catches a wrong count but not a wrong order.
  static_assert(std::size(kit) == kBGKindCount - kFirstKitKind, "one drawing for every kind of the kit");
  for (int i = kFirstKitKind; i < kBGKindCount; ++i) {
    const Canvas pic = kit[i - kFirstKitKind]();
    const BGKindInfo& k = kBGKinds[i];
    ok &= Write(out, "bg" + Two(i) + ".png", pic, k.Picture.Width, k.Picture.Height);
    // The same canvas is checked against both sizes, so a kit kind's Picture and Thumb must be
    // equal.
    ok &= Write(out, "thumb_bg" + Two(i) + ".png", pic, k.Thumb.Width, k.Thumb.Height);
  }

  // Palette thumbnails: the game picture itself, except where the palette
  // shows a different frame or a mark.
  const art::Colour blue = art::Rgb(0x2040FF);
  // The slots start as empty 0 x 0 canvases. The loop fills those below the first marked wolf and
  // the next three lines the two wolves and the dog; a kind added to the palette needs its own
  // line here.
  Canvas thumbs[KindsWithThumbs()];
  for (int i = 0; i < kMarkedBlackWolfLeft; ++i) thumbs[i] = sprites[i];
  // The mark exists only in the palette: the blue edge goes onto a new canvas and the game sprite
  // stays as it was.
  thumbs[kMarkedBlackWolfLeft] = art::WithEdge(sprites[kMarkedBlackWolfLeft], blue);
  thumbs[kMarkedBlackWolfRight] = art::WithEdge(sprites[kMarkedBlackWolfRight], blue);
  // Drawn afresh at the palette's size instead of scaled, which keeps its pixels crisp.
  thumbs[kDogRight] = art::Dog(kKinds[kDogRight].Thumb.Width, kKinds[kDogRight].Thumb.Height);
  for (int i = 0; i < KindsWithThumbs(); ++i) {
    const KindSize s = kKinds[static_cast<size_t>(i)].Thumb;
    ok &= Write(out, "thumb_sprite" + Two(i) + ".png", thumbs[i], s.Width, s.Height);
  }
  // Small pictures are set in the palette's larger frame. The 8-row hole at y 7 fills rows 7 to 14
  // of 20, and the 21-row blood at y 12 fills rows 12 to 32 of 35.
  const Canvas bgThumbs[5] = {bgs[0], bgs[1], Framed(bgs[2], 20, 20, 0, 7), Framed(bgs[3], 35, 35, 0, 12),
                              Framed(bgs[4], 35, 35, 0, 0)};
  for (int i = 0; i < 5; ++i)
    ok &= Write(out, "thumb_bg" + Two(i) + ".png", bgThumbs[i], kBGKinds[i].Thumb.Width, kBGKinds[i].Thumb.Height);

  // Swatches: the green and the grey are drawn brighter than the colours they stand for.
  const uint32_t swatch[8] = {0x000000, 0x0000FF, 0x00FFFF, 0x00C600, 0xFF0000, 0xFFFFFF, 0xFFFF00, 0xC6C6C6};
  for (int i = 0; i < 8; ++i) ok &= Write(out, "swatch" + Two(i) + ".png", Plain(art::Rgb(swatch[i])), 10, 10);

  // The title and loading screens show copies of some thumbnails.
  ok &= Write(out, "scene_tree.png", bgThumbs[0], 90, 160);
  // The sizes of the scene files are fixed numbers here, so a change to one of these thumbnails in
  // the kind tables makes Write fail until they are changed as well.
  ok &= Write(out, "scene_barn.png", bgThumbs[1], 225, 169);
  ok &= Write(out, "scene_pig_right.png", thumbs[kPigRight], 35, 35);
  ok &= Write(out, "scene_cow_left.png", thumbs[kCowLeft], 35, 35);
  ok &= Write(out, "scene_sheep_left.png", thumbs[kSheepLeft], 35, 35);
  ok &= Write(out, "scene_dog.png", thumbs[kDogRight], 32, 32);
  // The exit code is 1 if even one file failed, though the others have been written.
  return ok ? 0 : 1;
}
