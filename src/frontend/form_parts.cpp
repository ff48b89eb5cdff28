/*
 * Builds and paints the small widgets that the front end's windows are laid out with. MakeLabel
 * creates a label and hands it to StyleLabel, which sets its look and fills any background through
 * SetBackground. The picture and shape boxes paint what they were built with and let the mouse
 * through to what lies beneath. ClickLabel carries a left press over to the release to tell a
 * click.
 */
#include "frontend/form_parts.h"

#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace frontend {

QImage ToImage(const platform::Bitmap* picture) {
  // No picture gives a null image, which PictureBox paints as nothing.
  if (!picture || picture->Empty()) return {};
  // Bitmap pixels are 0xAARRGGBB, the layout of a 32-bit Qt image. Read in
  // place: the title and the loading screen show the catalogue's own scene
  // pictures, which were otherwise held once more by each of them.
  return QImage(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->width, picture->height,
                picture->width * 4, QImage::Format_ARGB32);
}

void SetBackground(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
  // Buttons and check boxes fill with their button colour otherwise.
  w->setBackgroundRole(QPalette::Window);
  w->setAutoFillBackground(true);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                  const QFont& font, const QColor& fg, std::optional<QColor> bg, Qt::Alignment align,
                  bool wordWrap) {
  return StyleLabel(new QLabel(text, parent), name, geometry, font, fg, bg, align, wordWrap);
}

QLabel* StyleLabel(QLabel* l, const char* name, const QRect& geometry, const QFont& font, const QColor& fg,
                   std::optional<QColor> bg, Qt::Alignment align, bool wordWrap) {
  l->setObjectName(name);
  l->setGeometry(geometry);
  l->setFont(font);
  l->setAlignment(align);
  l->setWordWrap(wordWrap);
  // Keeps Qt from taking text with angle brackets for rich text.
  l->setTextFormat(Qt::PlainText);
  l->setContentsMargins(0, 0, 0, 0);
  l->setMargin(0);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, fg);
  l->setPalette(p);
  if (bg) {
    SetBackground(l, *bg);
  } else {
    // The label may come from elsewhere with its filling already on.
    l->setAutoFillBackground(false);
  }
  return l;
}

OutlinedLabel::OutlinedLabel(const QString& text, QWidget* parent, const QColor& outline, qreal outlineWidth)
    : QLabel(text, parent), outline_(outline), outlineWidth_(outlineWidth) {}

void OutlinedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect r = contentsRect();
  const QFontMetricsF fm(font());
  const qreal advance = fm.horizontalAdvance(text());
  qreal x = r.left();
  // In a box 100 wide from 0, text 40 wide starts at 30 when centred and at 60 when right-aligned;
  // QRect::right() is 99 there, hence the added 1.
  if (alignment() & Qt::AlignHCenter) x = r.left() + (r.width() - advance) / 2;
  else if (alignment() & Qt::AlignRight) x = r.right() + 1 - advance;
  QPainterPath path;
  path.addText(QPointF(x, r.top() + fm.ascent()), font(), text());
  // The pen runs centred on the letters' edge, so an outline of 2 takes a pen of 4, with 2 falling
  // outside. The fill must come second to cover the inner half.
  p.strokePath(path, QPen(outline_, outlineWidth_ * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.fillPath(path, palette().color(QPalette::WindowText));
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(e);
}

// Qt sends the release to the pressed label even when the pointer has left it, so the position is
// checked. Any button's release ends the press: a right release while the left is held cancels the
// click.
void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  const bool was = pressed_;
  pressed_ = false;
  QLabel::mouseReleaseEvent(e);
  if (was && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

PictureBox::PictureBox(QWidget* parent, const char* name, const QRect& geometry, QImage picture)
    : QWidget(parent), picture_(std::move(picture)) {
  setObjectName(name);
  setGeometry(geometry);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  p.drawImage(QPoint(0, 0), picture_);
}

ShapeBox::ShapeBox(QWidget* parent, const char* name, const QRect& geometry, const QColor& fill, bool rounded)
    : QWidget(parent), fill_(fill), rounded_(rounded) {
  setObjectName(name);
  setGeometry(geometry);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::NoPen);
  p.setBrush(fill_);
  if (rounded_) {
    p.setRenderHint(QPainter::Antialiasing);
    // The corner radius a rounded box gets from the smaller side.
    const double r = std::min(width(), height()) / 6.0;
    // A box of 90 by 24 gets a radius of 4.
    p.drawRoundedRect(QRectF(rect()), r, r);
  } else {
    p.drawRect(rect());
  }
}

QColor MedalColour(Medal m) {
  switch (m) {
    case Medal::Gold: return {0xFF, 0xD2, 0x3C};
    case Medal::Silver: return {0xE4, 0xE8, 0xEE};
    case Medal::Bronze: return {0xE8, 0xA0, 0x60};
    case Medal::None: break;
  }
  return {0xC0, 0xC0, 0xC0};
}

QString MedalTitle(Medal m) {
  QString medal = MedalName(m);
  // The check keeps an empty name from being indexed.
  if (!medal.isEmpty()) medal[0] = medal[0].toUpper();
  return medal;
}

}  // namespace frontend
