/*
 * Paints the icon in layers on a transparent square, clipped to rounded corners: background first,
 * then the barn, then the pig over it.
 */
#include "frontend/game_icon.h"

#include <QPainter>
#include <QPainterPath>

QImage DrawGameIcon(const QImage& barn, const QImage& pig, int size) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Positions are laid out for 128 pixels; at size 64, s is 0.5 and the sky strip 20 pixels high.
  const double s = size / 128.0;
  QPainterPath frame;
  frame.addRoundedRect(QRectF(0, 0, size, size), 16 * s, 16 * s);
  p.setClipPath(frame);
  // The title scene's colours: sky strip and field.
  p.fillRect(QRectF(0, 0, size, 40 * s), QColor(0x00, 0xFF, 0xFF));
  p.fillRect(QRectF(0, 40 * s, size, size - 40 * s), QColor(0x00, 0xC0, 0x00));
  // Height follows the picture's proportions: at size 128, a 200 by 150 barn becomes 116 by 87.
  if (!barn.isNull()) p.drawImage(QRectF(6 * s, 14 * s, 116 * s, 116 * s * barn.height() / barn.width()), barn);
  if (!pig.isNull()) p.drawImage(QRectF(4 * s, 70 * s, 54 * s, 54 * s * pig.height() / pig.width()), pig);
  return icon;
}
