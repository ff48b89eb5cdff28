/*
 * Converts between scene pixels, device pixels and Qt's logical pixels. A Presentation holds a
 * whole number of device pixels per scene pixel and an origin in device pixels; Windowed or
 * Filling makes it. Drawing, repaint areas and mouse presses agree only if they get the same
 * Presentation, ratio and scene offset.
 */
#include "play/ui/pixel_scale.h"

#include <algorithm>
#include <cmath>

namespace play_ui {
namespace {

// Zero, negative and NaN ratios become 1, so nothing below divides by zero.
qreal Ratio(qreal dpr) { return dpr > 0 ? dpr : 1; }

// Division that rounds towards minus infinity.
int FloorDiv(long long a, int b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

// Rounds to the nearest whole factor: 1.25 gives 1, 1.5 gives 2.
int WholeScale(qreal dpr) {
  if (!(dpr > 1.0)) return 1;
  const long k = std::lround(dpr);
  return k < 1 ? 1 : static_cast<int>(k);
}

Presentation Windowed(qreal dpr, int zoom) { return {WholeScale(Ratio(dpr)) * std::max(zoom, 1), QPoint()}; }

Presentation Filling(QSize scene, QSize client, qreal dpr) {
  dpr = Ratio(dpr);
  const int w = static_cast<int>(std::lround(client.width() * dpr));
  const int h = static_cast<int>(std::lround(client.height() * dpr));
  if (scene.width() <= 0 || scene.height() <= 0) return {};
  // The tighter side decides: a 640x480 scene in 1920x1080 device pixels gives min(3, 2) = 2 and
  // origin (320, 60). A client smaller than the scene keeps factor 1 and gets a negative origin,
  // which crops both sides.
  const int k = std::max(1, std::min(w / scene.width(), h / scene.height()));
  return {k, QPoint((w - scene.width() * k) / 2, (h - scene.height() * k) / 2)};
}

QSize ClientSizeFor(QSize scene, qreal dpr, int zoom) {
  dpr = Ratio(dpr);
  const int k = Windowed(dpr, zoom).pixel;
  // Rounds up so the last device pixels fit: 101 scene pixels at ratio 1.5 and factor 2 need 202 /
  // 1.5, so 135. The small subtraction stops floating-point error from adding a pixel.
  auto logical = [&](int px) { return static_cast<int>(std::ceil(px * k / dpr - 1e-9)); };
  return QSize(logical(scene.width()), logical(scene.height()));
}

QPointF ScenePoint(QPointF logical, qreal dpr, QPoint offsetScene, const Presentation& at) {
  dpr = Ratio(dpr);
  // Presses come at whole device pixels; each belongs to the scene pixel drawn over it.
  const long long dx = std::llround(logical.x() * dpr) - at.origin.x();
  const long long dy = std::llround(logical.y() * dpr) - at.origin.y();
  const int k = std::max(at.pixel, 1);
  // Flooring keeps a press just left of or above the picture outside it: -1 at factor 2 gives -1,
  // where plain division would give 0.
  return QPointF(FloorDiv(dx, k) - offsetScene.x(), FloorDiv(dy, k) - offsetScene.y());
}

QRectF SceneRect(QSize scene, qreal dpr, QPoint offsetScene, const Presentation& at) {
  dpr = Ratio(dpr);
  const int k = std::max(at.pixel, 1);
  return QRectF((at.origin.x() + offsetScene.x() * k) / dpr, (at.origin.y() + offsetScene.y() * k) / dpr,
                scene.width() * k / dpr, scene.height() * k / dpr);
}

QRect WindowRectOf(const QRect& part, qreal dpr, QPoint offsetScene, const Presentation& at) {
  dpr = Ratio(dpr);
  const int k = std::max(at.pixel, 1);
  const QPointF topLeft = QPointF(at.origin + (offsetScene + part.topLeft()) * k) / dpr;
  const QRect r = QRectF(topLeft, QSizeF(part.width() * k / dpr, part.height() * k / dpr)).toAlignedRect();
  // At a fractional ratio logical and device edges don't line up, so a margin covers the pixels
  // shared at the border.
  return dpr == std::floor(dpr) ? r : r.adjusted(-1, -1, 1, 1);
}

void PaintScene(QPainter& p, qreal dpr, const QImage& scene, QPoint offsetScene, const Presentation& at,
                const QRect& dirty) {
  dpr = Ratio(dpr);
  const int k = std::max(at.pixel, 1);
  const QPoint topLeft = at.origin + offsetScene * k;
  QRect source = scene.rect();
  if (dirty.isValid()) {
    // Only the scene pixels under the dirty area, in whole pixels.
    const QRect device(static_cast<int>(std::floor(dirty.left() * dpr)), static_cast<int>(std::floor(dirty.top() * dpr)),
                       static_cast<int>(std::ceil(dirty.width() * dpr)) + 1,
                       static_cast<int>(std::ceil(dirty.height() * dpr)) + 1);
    // Division truncates towards zero, so one spare scene pixel each side covers the rounding; the
    // intersection trims any excess.
    const QPoint a((device.left() - topLeft.x()) / k - 1, (device.top() - topLeft.y()) / k - 1);
    const QPoint b((device.right() - topLeft.x()) / k + 1, (device.bottom() - topLeft.y()) / k + 1);
    source &= QRect(a, b);
    if (source.isEmpty()) return;
  }
  // Built from the trimmed source, so a partial repaint lands on the same grid as a full one.
  const QRect target(topLeft.x() + source.x() * k, topLeft.y() + source.y() * k, source.width() * k,
                     source.height() * k);
  p.save();
  // Work in device pixels, so that a scene pixel covers exactly k x k of them.
  p.scale(1.0 / dpr, 1.0 / dpr);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (k == 1) p.drawImage(target.topLeft(), scene, source);
  else p.drawImage(target, scene, source);
  p.restore();
}

}  // namespace play_ui
