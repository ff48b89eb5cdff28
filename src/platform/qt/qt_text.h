#pragma once
// Text output onto game surfaces with Qt's painter, and the fonts the
// program brings along (the Windows faces its layouts name are not on Linux).
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QStaticText>
#include <QString>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace platform {

class QtTextPainter final : public TextPainter {
 public:
  void TextOut(Bitmap& dst, int x, int y, const std::string& text, const FontSpec& font, uint32_t argb) override;
  // Whether the last text was drawn glyph by glyph, without a layout.
  bool DrewByGlyphs() const { return byGlyphs_; }

 private:
  // Places shown_'s glyphs in glyphs_ when drawing them so gives the pixels
  // the laid-out line gives; false when the line must be laid out.
  bool PlaceGlyphs();
  QRect InkBox() const;

  // What the last call used, kept while it stays the same: the same text in
  // the same font on the same surface (as every frame's status text) costs
  // no new font, layout or paint engine.
  QImage view_;
  FontSpec spec_;
  bool haveFont_ = false;
  QFont font_;
  int ascent_ = 0;
  std::string raw_;
  QString shown_;  // raw_ as Qt text
  // The text's glyphs placed by their advances, drawn straight from the
  // font: laying the text out through the shaper brings the shaping
  // library's pages into memory for a line that needs none of it. Used only
  // where it draws what the laid-out line draws (see PlaceGlyphs); otherwise
  // text_ is laid out and drawn.
  QRawFont glyphFont_;
  bool kernSeen_ = false;  // glyphFont_'s kerned advances are the kerning the laid-out line applies
  bool byGlyphs_ = false;
  QGlyphRun glyphs_;
  qreal glyphsWidth_ = 0;  // the pen's advance over glyphs_
  QStaticText text_;
  QRect inked_;  // what the text may touch, drawn at (0, 0)
  // The pixels under the last text drawn, before and after.
  bool drawn_ = false;
  QRect drawnBox_;
  QPoint drawnAt_;
  uint32_t drawnArgb_ = 0;
  std::vector<uint32_t> before_, after_;
};

// Loads the font files of folder/fonts and maps the Windows face names onto
// them. Needs a running Qt application. Returns false when none loaded.
bool LoadBundledFonts(const std::string& programFolder);
// Its two halves: the mapping (on the application's thread), and the files,
// which may be added from any thread while the program does other work.
void MapWindowsFaces();
bool AddBundledFontFiles(const std::string& programFolder);

// The program's way, which keeps the slow parts off its path. Before the
// application object exists (on any thread, while the window system starts)
// the system's font configuration is read and the font files of folder/fonts
// join the fonts it offers, so Qt finds them among the system's own; false
// when none joined. Then, with the application running, FillFontDatabase
// (on any thread) and MapWindowsFaces.
bool OfferBundledFonts(const std::string& programFolder);
// Fills Qt's font database with every font there is, which the first font
// lookup would otherwise do, on whatever thread this runs. Call it after the
// last font file has been added: adding one empties the database again.
void FillFontDatabase();

// The family of the bundled font that stands in for a Windows face name
// ("Arial Black", "Arial", "MS Sans Serif"); other names are returned as given.
QString BundledFace(const std::string& face);

// A font for a Windows face name at a size in points, as the layouts give them.
QFont WindowsFont(const std::string& face, double points, bool bold = false, bool italic = false,
                  bool underline = false);

}  // namespace platform
