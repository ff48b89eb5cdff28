#include "platform/qt/picture_file.h"

#include <QImage>
#include <QString>

#include <algorithm>

namespace platform {

std::optional<Bitmap> ReadPictureFile(const std::string& path) {
  QImage img(QString::fromStdString(path));
  if (img.isNull()) return std::nullopt;
  img = img.convertToFormat(QImage::Format_ARGB32);
  Bitmap b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
    std::copy(row, row + img.width(), b.pixels.begin() + static_cast<ptrdiff_t>(y) * img.width());
  }
  return b;
}

}  // namespace platform
