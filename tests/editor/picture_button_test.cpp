// The palette's picture buttons draw a picture of their own.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "editor/ui/editor_widgets.h"

namespace {

TEST(PictureButton, DrawsItsOwnCopyWhateverBecomesOfThePixelsItWasMadeFrom) {
  // An image that only views pixels held elsewhere, as the catalogue's thumbnails are.
  std::vector<uint32_t> pixels(35 * 35, 0xFFCC2020u);
  const QImage view(reinterpret_cast<const uchar*>(pixels.data()), 35, 35, 35 * 4, QImage::Format_ARGB32);
  PictureButton button(view, QSize(35, 35), 3, nullptr);
  std::fill(pixels.begin(), pixels.end(), 0xFF2020CCu);  // the holder moves on
  const QImage shown = button.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(35, 35));
  EXPECT_EQ(shown.pixel(0, 0), 0xFFCC2020u);
  EXPECT_EQ(shown.pixel(34, 34), 0xFFCC2020u);
}

}  // namespace
