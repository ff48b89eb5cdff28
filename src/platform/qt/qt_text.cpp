#include "platform/qt/qt_text.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include "platform/qt/codec.h"

namespace platform {
namespace {
// 96 dots an inch.
constexpr int kSurfaceDotsPerMeter = 3780;
}  // namespace

void QtTextPainter::TextOut(Bitmap& dst, int x, int y, const std::string& text, const FontSpec& font, uint32_t argb) {
  if (dst.Empty()) return;
  QImage img(reinterpret_cast<uchar*>(dst.pixels.data()), dst.width, dst.height, dst.width * 4,
             QImage::Format_RGB32);
  // Points count at the usual 96 dots an inch, whatever the screen: game
  // surfaces are in pixels (12 points are 16 pixels), and a dense screen
  // enlarges the finished picture instead.
  img.setDotsPerMeterX(kSurfaceDotsPerMeter);
  img.setDotsPerMeterY(kSurfaceDotsPerMeter);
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
  return any;
}

QFont WindowsFont(const std::string& face, double points, bool bold, bool italic, bool underline) {
  QString family = QString::fromStdString(face);
  // The bundled face stands in even where the machine has a font of the
  // Windows name, so that text measures and looks the same everywhere.
  for (const char* windowsFace : {"Arial", "MS Sans Serif"})
    if (family.compare(QLatin1String(windowsFace), Qt::CaseInsensitive) == 0) family = QStringLiteral("Liberation Sans");
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStyleStrategy(QFont::PreferDefault);
  return f;
}

}  // namespace platform
