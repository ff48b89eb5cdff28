#pragma once
// Showing the level's pixels on dense screens: the scene is drawn at its own
// pixel size and enlarged by a whole factor without smoothing, so every scene
// pixel stays a crisp square of device pixels.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QSize>

namespace play_ui {

// The whole factor for a device pixel ratio: the nearest whole number, at least 1.
int WholeScale(qreal devicePixelRatio);

// The window's client size in logical pixels that holds the scene enlarged
// by WholeScale(dpr) device pixels a pixel.
QSize ClientSizeFor(QSize scenePixels, qreal devicePixelRatio);

// The scene pixel under a point given in the window's logical pixels, with the
// picture drawn offset by offsetScene scene pixels.
QPointF ScenePoint(QPointF logical, qreal devicePixelRatio, QPoint offsetScene);

// Paints the scene into a painter whose device has the given pixel ratio,
// enlarged by WholeScale(dpr), its top left at offsetScene scene pixels.
void PaintScene(QPainter& p, qreal devicePixelRatio, const QImage& scene, QPoint offsetScene);

}  // namespace play_ui
