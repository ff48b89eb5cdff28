// The status text painter keeps its font and layout from call to call; what
// it draws must stay what a painter made afresh for each call draws.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "platform/bitmap.h"
#include "platform/qt/codec.h"
#include "platform/qt/qt_text.h"

namespace {

platform::Bitmap Fresh(const std::string& text, const platform::FontSpec& font, uint32_t argb,
                       uint32_t under = 0xFF008000u) {
  platform::Bitmap b(120, 40, under);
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
  // The same call again over other pixels (a sprite under the text) must
  // draw over those, not give back what it drew the last time.
  constexpr uint32_t green = 0xFF008000u, straw = 0xFFE0C070u;
  const struct {
    std::string text;
    platform::FontSpec font;
    uint32_t argb;
    uint32_t under;
  } calls[] = {{"HP: 100 %", bold, 0xFF000000u, green}, {"HP: 100 %", bold, 0xFF000000u, green},
               {"HP: 100 %", bold, 0xFF000000u, straw}, {"HP: 100 %", bold, 0xFF000000u, green},
               {"HP: 100 %", bold, 0xFFFFFFFFu, green}, {"HP: 90 %", bold, 0xFF000000u, green},
               {"HP: 90 %", italic, 0xFFFF0000u, green}, {"HP: -10 %", bold, 0xFF0000FFu, green},
               {"", bold, 0xFF000000u, green}};
  for (const auto& c : calls) {
    SCOPED_TRACE(c.text);
    platform::Bitmap b(120, 40, c.under);
    painter.TextOut(b, 3, 2, c.text, c.font, c.argb);
    ASSERT_EQ(b.pixels, Fresh(c.text, c.font, c.argb, c.under).pixels);
  }
  // A surface of another size, then the first again.
  platform::Bitmap other(60, 20, 0xFF008000u);
  painter.TextOut(other, 0, 0, "HP: 100 %", bold, 0xFF000000u);
  platform::Bitmap b(120, 40, 0xFF008000u);
  painter.TextOut(b, 3, 2, "HP: 100 %", bold, 0xFF000000u);
  EXPECT_EQ(b.pixels, Fresh("HP: 100 %", bold, 0xFF000000u).pixels);
}

// What the painter notes as written holds every pixel the text touched, in
// any face and style, with letters that reach below the line, above the
// capitals or past their advance, and at places partly off the surface.
TEST(QtTextPainter, NotesEveryPixelTheTextTouches) {
  platform::QtTextPainter painter;
  const platform::FontSpec fonts[] = {{"Arial", 12, true, false, false}, {"Arial", 12, false, true, false},
                                      {"Arial", 10, false, false, true}, {"Arial Black", 20, true, true, true},
                                      {"MS Sans Serif", 8, false, false, false}};
  const char* texts[] = {"HP: 100 %", "HP: -10 %", "gjpqy fff", "\xC5\xC9\xD1 WAVY//", "/", ""};
  const QPoint places[] = {{0, 0}, {40, 12}, {-6, -5}, {150, 50}};
  for (const auto& font : fonts)
    for (const char* text : texts)
      for (const QPoint at : places) {
        SCOPED_TRACE(testing::Message() << font.name << " " << font.points << (font.italic ? " italic" : "") << " '"
                                        << text << "' at " << at.x() << "," << at.y());
        platform::Bitmap b(200, 70, 0xFF008000u);
        b.Written.Clear();
        painter.TextOut(b, at.x(), at.y(), text, font, 0xFF000000u);
        long long area = 0;
        for (const platform::PixelRect& r : b.Written) area += static_cast<long long>(r.w) * r.h;
        EXPECT_LT(area, 200LL * 70 / 2) << "no more than the text's own box";
        for (int y = 0; y < b.height; ++y)
          for (int x = 0; x < b.width; ++x) {
            if (b.At(x, y) == 0xFF008000u) continue;
            bool noted = false;
            for (const platform::PixelRect& r : b.Written)
              noted = noted || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
            ASSERT_TRUE(noted) << x << "," << y;
          }
      }
}

}  // namespace
