/*
 * Loads a picture through QImage and copies it pixel by pixel into a platform::Bitmap.
 */
#include "support/qt_picture.h"

#include <QImage>
#include <QString>

std::optional<platform::Bitmap> ReadPictureWithQt(const std::string& path) {
  QImage img(QString::fromStdString(path));
  if (img.isNull()) return std::nullopt;
  // Brings every source format to 32 bits with unpremultiplied alpha.
  img = img.convertToFormat(QImage::Format_ARGB32);
  platform::Bitmap b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) b.At(x, y) = img.pixel(x, y);
  return b;
}
