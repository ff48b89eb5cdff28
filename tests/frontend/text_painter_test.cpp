// The status text painter keeps its font and layout from call to call; what
// it draws must stay what a painter made afresh for each call draws.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "platform/bitmap.h"
#include "platform/qt/codec.h"
#include "platform/qt/qt_text.h"

namespace {

platform::Bitmap Fresh(const std::string& text, const platform::FontSpec& font, uint32_t argb) {
  platform::Bitmap b(120, 40, 0xFF008000u);
  QImage img(reinterpret_cast<uchar*>(b.pixels.data()), b.width, b.height, b.width * 4, QImage::Format_RGB32);
  QPainter p(&img);
  QFont f = platform::WindowsFont(font.name, font.points, font.bold, font.italic, font.underline);
  f.setStyleStrategy(QFont::NoSubpixelAntialias);
  p.setFont(f);
  p.setPen(QColor::fromRgb(argb));
  p.drawText(3, 2 + QFontMetrics(f).ascent(), platform::FromCp1252(text));
  return b;
}

TEST(QtTextPainter, KeptFontAndLayoutDrawTheSamePixels) {
  platform::QtTextPainter painter;
  platform::FontSpec bold;
  bold.bold = true;
  platform::FontSpec italic;
  italic.italic = true;
  italic.points = 10;
  const struct {
    std::string text;
    platform::FontSpec font;
    uint32_t argb;
  } calls[] = {{"HP: 100 %", bold, 0xFF000000u}, {"HP: 100 %", bold, 0xFF000000u}, {"HP: 90 %", bold, 0xFF000000u},
               {"HP: 90 %", italic, 0xFFFF0000u}, {"HP: -10 %", bold, 0xFF0000FFu}, {"", bold, 0xFF000000u}};
  for (const auto& c : calls) {
    SCOPED_TRACE(c.text);
    platform::Bitmap b(120, 40, 0xFF008000u);
    painter.TextOut(b, 3, 2, c.text, c.font, c.argb);
    ASSERT_EQ(b.pixels, Fresh(c.text, c.font, c.argb).pixels);
  }
  // A surface of another size, then the first again.
  platform::Bitmap other(60, 20, 0xFF008000u);
  painter.TextOut(other, 0, 0, "HP: 100 %", bold, 0xFF000000u);
  platform::Bitmap b(120, 40, 0xFF008000u);
  painter.TextOut(b, 3, 2, "HP: 100 %", bold, 0xFF000000u);
  EXPECT_EQ(b.pixels, Fresh("HP: 100 %", bold, 0xFF000000u).pixels);
}

}  // namespace
