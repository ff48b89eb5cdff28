/*
 * Reads a picture through QImage, from a path or from bytes, and both ways end in one conversion
 * to the program's own bitmap.
 */
#include "support/qt_picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace {

std::optional<platform::Bitmap> FromQt(QImage img) {
  if (img.isNull()) return std::nullopt;
  img = img.convertToFormat(QImage::Format_ARGB32);
  platform::Bitmap b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) b.At(x, y) = img.pixel(x, y);
  return b;
}

}  // namespace

std::optional<platform::Bitmap> ReadPictureWithQt(const std::string& path) {
  return FromQt(QImage(QString::fromStdString(path)));
}

std::optional<platform::Bitmap> DecodePictureWithQt(const std::string& bytes) {
  // fromRawData does not copy, so bytes must stay alive until the decode ends, within this call.
  return FromQt(QImage::fromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}
