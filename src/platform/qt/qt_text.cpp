#include "platform/qt/qt_text.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/codec.h"

namespace platform {

void QtTextPainter::TextOut(Bitmap& dst, int x, int y, const std::string& text, const FontSpec& font, uint32_t argb) {
  if (dst.Empty()) return;
  if (view_.constBits() != reinterpret_cast<const uchar*>(dst.pixels.data()) || view_.width() != dst.width ||
      view_.height() != dst.height)
    view_ = QImage(reinterpret_cast<uchar*>(dst.pixels.data()), dst.width, dst.height, dst.width * 4,
                   QImage::Format_RGB32);
  if (!haveFont_ || spec_.name != font.name || spec_.points != font.points || spec_.bold != font.bold ||
      spec_.italic != font.italic || spec_.underline != font.underline) {
    font_ = WindowsFont(font.name, font.points, font.bold, font.italic, font.underline);
    // Grey-scale smoothing only: colour fringes would follow each machine's settings.
    font_.setStyleStrategy(QFont::NoSubpixelAntialias);
    ascent_ = QFontMetrics(font_).ascent();
    glyphFont_ = QRawFont::fromFont(font_);
    // The font's kerned advances come from its old kerning table; the laid-out
    // line kerns by the newer positioning table where there is one. A face
    // with the newer table alone would kern there and not here.
    kernSeen_ = glyphFont_.isValid() &&
                (!glyphFont_.fontTable("kern").isEmpty() || glyphFont_.fontTable("GPOS").isEmpty());
    spec_ = font;
    haveFont_ = true;
    raw_.clear();
    shown_.clear();
    text_ = QStaticText();
    glyphs_ = QGlyphRun();
    byGlyphs_ = false;
  }
  if (raw_ != text || shown_.isEmpty()) {
    raw_ = text;
    shown_ = FromCp1252(text);
    byGlyphs_ = PlaceGlyphs();
    text_ = QStaticText();
    if (!byGlyphs_) {
      text_ = QStaticText(shown_);
      text_.setTextFormat(Qt::PlainText);
      text_.setPerformanceHint(QStaticText::AggressiveCaching);
      // Laid out in the font it is drawn in: unprepared, its size would be
      // measured in the application's default font, loaded for that alone.
      text_.prepare(QTransform(), font_);
    }
    inked_ = InkBox();
    drawn_ = false;
  }
  const QRect touched = inked_.translated(x, y) & QRect(0, 0, dst.width, dst.height);
  if (touched.isEmpty()) return;  // nothing of it falls on the surface
  auto copy = [&](bool out, std::vector<uint32_t>& keep) {
    keep.resize(static_cast<size_t>(touched.width()) * touched.height());
    for (int r = 0; r < touched.height(); ++r) {
      uint32_t* row = &dst.pixels[static_cast<size_t>(touched.y() + r) * dst.width + touched.x()];
      uint32_t* kept = &keep[static_cast<size_t>(r) * touched.width()];
      if (out) std::copy(kept, kept + touched.width(), row);
      else std::copy(row, row + touched.width(), kept);
    }
  };
  auto sameUnder = [&] {
    for (int r = 0; r < touched.height(); ++r) {
      const uint32_t* row = &dst.pixels[static_cast<size_t>(touched.y() + r) * dst.width + touched.x()];
      if (!std::equal(row, row + touched.width(), &before_[static_cast<size_t>(r) * touched.width()])) return false;
    }
    return true;
  };
  if (drawn_ && drawnBox_ == touched && drawnAt_ == QPoint(x, y) && drawnArgb_ == argb && sameUnder()) {
    // The same text in the same colour at the same place over the same
    // pixels as the last call: the same pixels come out, without a painter.
    copy(true, after_);
  } else {
    copy(false, before_);
    QPainter p(&view_);
    p.setFont(font_);
    p.setPen(QColor::fromRgb(argb));
    // The text's top left at (x, y): its baseline one ascent lower.
    if (byGlyphs_) p.drawGlyphRun(QPointF(x, y + ascent_), glyphs_);
    else p.drawStaticText(QPointF(x, y + ascent_ - QFontMetricsF(font_).ascent()), text_);
    p.end();
    copy(false, after_);
    drawn_ = true;
    drawnBox_ = touched;
    drawnAt_ = QPoint(x, y);
    drawnArgb_ = argb;
  }
  dst.Written.Add({touched.x(), touched.y(), touched.width(), touched.height()});
}

bool QtTextPainter::PlaceGlyphs() {
  glyphs_ = QGlyphRun();
  // Shaping changes nothing in a line of plain letters, figures and signs in
  // one font of its own: each glyph follows the one before by its advance,
  // and a pair of figures the font kerns ("11" in one of the faces the
  // system may give for the status text) by the font's kerned advance, as
  // the laid-out line places it. Other pairs the font kerns (the laid-out
  // line kerns letters otherwise), ligatures, letters the font lacks and
  // decorations are left to the laid-out line.
  if (!glyphFont_.isValid() || !kernSeen_ || shown_.isEmpty() || font_.underline() || font_.strikeOut() ||
      font_.overline())
    return false;
  for (const QChar c : shown_) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u > 0x7E || u == 'f') return false;
  }
  const QList<quint32> indexes = glyphFont_.glyphIndexesForString(shown_);
  if (indexes.size() != shown_.size()) return false;
  for (const quint32 g : indexes)
    if (g == 0) return false;
  const QList<QPointF> advances = glyphFont_.advancesForGlyphIndexes(indexes, QRawFont::SeparateAdvances);
  const QList<QPointF> kerned =
      glyphFont_.advancesForGlyphIndexes(indexes, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
  auto figure = [](QChar c) { return c >= u'0' && c <= u'9'; };
  for (qsizetype i = 0; i < advances.size(); ++i)
    if (advances[i] != kerned[i] && !(i + 1 < shown_.size() && figure(shown_[i]) && figure(shown_[i + 1]))) return false;
  QList<QPointF> at;
  at.reserve(indexes.size());
  QPointF pen(0, 0);
  for (const QPointF& a : kerned) {
    at << pen;
    pen += a;
  }
  glyphs_.setRawFont(glyphFont_);
  glyphs_.setGlyphIndexes(indexes);
  glyphs_.setPositions(at);
  glyphsWidth_ = pen.x();
  return true;
}

QRect QtTextPainter::InkBox() const {
  // Every pixel the text can touch, with its top left at (0, 0): the glyphs'
  // own box and the line's box, the underline, and a margin for the
  // smoothing and for what bold and italic letters reach past their advance.
  const QFontMetricsF m(font_);
  const qreal baseline = ascent_;
  QRectF box;
  qreal advance = 0;
  if (byGlyphs_) {
    // Measured glyph by glyph: measuring the string would lay it out.
    const QList<quint32> indexes = glyphs_.glyphIndexes();
    const QList<QPointF> at = glyphs_.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i)
      box |= glyphFont_.boundingRect(indexes[i]).translated(at[i].x(), baseline);
    advance = glyphsWidth_;
  } else {
    const QString s = text_.text();
    advance = std::max<qreal>(m.horizontalAdvance(s), text_.size().width());
    box = m.boundingRect(s).translated(0, baseline);
  }
  box |= QRectF(0, baseline - m.ascent(), advance, m.height());
  box |= QRectF(0, baseline, advance, m.underlinePos() + m.lineWidth() + 1);
  const qreal slant = font_.italic() ? m.height() / 3 : 0;
  return box.adjusted(-2 - slant, -2, 2 + slant, 2).toAlignedRect();
}

namespace {

// The font files of folder/fonts (not hidden ones), by name without regard to
// case. Looked for by hand: a listing with name patterns compiles them into
// regular expressions, whose library would stay in memory for this one look.
QStringList BundledFontFiles(const std::string& programFolder) {
  const QDir dir(QString::fromStdString(programFolder + "/fonts"));
  QStringList names;
  for (const QString& f : dir.entryList(QDir::Files)) {
    if (f.endsWith(".ttf", Qt::CaseInsensitive) || f.endsWith(".otf", Qt::CaseInsensitive)) names << f;
  }
  names.sort(Qt::CaseInsensitive);
  QStringList paths;
  for (const QString& f : names) paths << dir.filePath(f);
  return paths;
}

}  // namespace

bool OfferBundledFonts(const std::string& programFolder) {
  if (!FcInit()) return false;
  bool any = false;
  for (const QString& f : BundledFontFiles(programFolder)) {
    const QByteArray path = QFile::encodeName(f);
    if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.constData()))) any = true;
  }
  return any;
}

bool AddBundledFontFiles(const std::string& programFolder) {
  bool any = false;
  for (const QString& f : BundledFontFiles(programFolder))
    if (QFontDatabase::addApplicationFont(f) >= 0) any = true;
  return any;
}

void FillFontDatabase() { QFontDatabase::families(); }

void MapWindowsFaces() {
  // The faces the layouts name, mapped onto the bundled ones.
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Arial Black", "Lato Black");
}

bool LoadBundledFonts(const std::string& programFolder) {
  const bool any = AddBundledFontFiles(programFolder);
  MapWindowsFaces();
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
