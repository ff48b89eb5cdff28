/*
 * Gives tests two kinds of catalogue: one painted in memory, a flat colour per picture, and one
 * loaded from the built program folder. The loaded one is made on first request and then copied.
 * RealCatalogue keeps one shared copy, while UndecodedRealCatalogue copies afresh on each call.
 */
#include "support/fake_seams.h"
#include "platform/qt/picture_file.h"

#include <stdexcept>

Catalogue MakeTestCatalogue() {
  Catalogue c;
  auto sizeOfSprite = [](int i) -> PictureSize {
    if (i >= 17) return {40, 33};
    if ((i >= 6 && i <= 9) || (i >= 13 && i <= 16)) return {35, 34};
    return {35, 35};
  };
  for (int i = 0; i < kSpritePictures; ++i) {
    auto s = sizeOfSprite(i);
    // From index 15 the product passes 24 bits, but the OR keeps alpha at 0xFF: index 15 gives
    // 0xFF010100.
    c.SetGamePicture(true, i, platform::Bitmap(s.Width, s.Height, 0xFF000000u | static_cast<uint32_t>(0x101010 * (i + 1))));
  }
  for (int i = 0; i < kBGPictures; ++i)
    c.SetGamePicture(false, i, platform::Bitmap(kBGKinds[i].Picture.Width, kBGKinds[i].Picture.Height, 0xFF000000u | static_cast<uint32_t>(0x0F0F00 * (i + 1))));
  return c;
}

namespace {

// Checked once and never drawn from: every copy starts with nothing decoded.
const Catalogue& CheckedRealCatalogue() {
  static const Catalogue c = [] {
    Catalogue loaded;
    std::string failed;
    // A throw leaves the static unset, so the next call loads again.
    if (!LoadCatalogue(loaded, VARNOK_PROGRAM_DIR_FOR_SUPPORT, &failed, platform::DecodePicture))
      throw std::runtime_error("cannot load pictures: " + failed);
    return loaded;
  }();
  return c;
}

}  // namespace

const Catalogue& RealCatalogue() {
  static const Catalogue c = CheckedRealCatalogue();
  return c;
}

Catalogue UndecodedRealCatalogue() { return CheckedRealCatalogue(); }
