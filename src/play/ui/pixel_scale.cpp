#include "play/ui/pixel_scale.h"

#include <cmath>

namespace play_ui {

int WholeScale(qreal dpr) {
  if (!(dpr > 1.0)) return 1;
  const long k = std::lround(dpr);
  return k < 1 ? 1 : static_cast<int>(k);
}

QSize ClientSizeFor(QSize scene, qreal dpr) {
  if (!(dpr > 0)) dpr = 1;
  const int k = WholeScale(dpr);
  auto logical = [&](int px) { return static_cast<int>(std::ceil(px * k / dpr - 1e-9)); };
  return QSize(logical(scene.width()), logical(scene.height()));
}

QPointF ScenePoint(QPointF logical, qreal dpr, QPoint offsetScene) {
  if (!(dpr > 0)) dpr = 1;
  const int k = WholeScale(dpr);
  return logical * dpr / k - QPointF(offsetScene);
}

void PaintScene(QPainter& p, qreal dpr, const QImage& scene, QPoint offsetScene) {
  if (!(dpr > 0)) dpr = 1;
  const int k = WholeScale(dpr);
  p.save();
  // Work in device pixels, so that a scene pixel covers exactly k x k of them.
  p.scale(1.0 / dpr, 1.0 / dpr);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRect(offsetScene.x() * k, offsetScene.y() * k, scene.width() * k, scene.height() * k), scene);
  p.restore();
}

}  // namespace play_ui
