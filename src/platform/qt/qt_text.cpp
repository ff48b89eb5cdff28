#include "platform/qt/qt_text.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/qt/codec.h"

namespace platform {

void QtTextPainter::TextOut(Bitmap& dst, int x, int y, const std::string& text, const FontSpec& font, uint32_t argb) {
  if (dst.Empty()) return;
  QImage img(reinterpret_cast<uchar*>(dst.pixels.data()), dst.width, dst.height, dst.width * 4,
             QImage::Format_RGB32);
  QPainter p(&img);
  QFont f = WindowsFont(font.name, font.points, font.bold, font.italic, font.underline);
  // Grey-scale smoothing only: colour fringes would follow each machine's settings.
  f.setStyleStrategy(QFont::NoSubpixelAntialias);
  p.setFont(f);
  p.setPen(QColor::fromRgb(argb));
  QFontMetrics fm = p.fontMetrics();
  p.drawText(x, y + fm.ascent(), FromCp1252(text));
}

bool LoadBundledFonts(const std::string& programFolder) {
  QDir dir(QString::fromStdString(programFolder + "/fonts"));
  bool any = false;
  for (const QString& f : dir.entryList({"*.ttf", "*.otf"}, QDir::Files)) {
    if (QFontDatabase::addApplicationFont(dir.filePath(f)) >= 0) any = true;
  }
  // The faces the layouts name, mapped onto the bundled ones.
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Arial Black", "Lato Black");
  return any;
}

QString BundledFace(const std::string& face) {
  // Matched without case, as the window system matches face names.
  const QString f = QString::fromStdString(face);
  if (f.compare("Arial Black", Qt::CaseInsensitive) == 0) return "Lato Black";
  if (f.compare("Arial", Qt::CaseInsensitive) == 0 || f.compare("MS Sans Serif", Qt::CaseInsensitive) == 0)
    return "Liberation Sans";
  return f;
}

QFont WindowsFont(const std::string& face, double points, bool bold, bool italic, bool underline) {
  QFont f(BundledFace(face));
  // The layouts are laid out in pixels at 96 dots per inch; sizing in pixels
  // keeps them whatever the screen reports.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStyleStrategy(QFont::PreferDefault);
  return f;
}

}  // namespace platform
