#pragma once
// Showing the level's pixels: the scene is drawn at its own pixel size and
// enlarged by a whole factor without smoothing (the screen's density times the
// player's zoom, or what fills the screen), so every scene pixel stays a
// crisp square of device pixels.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <optional>

namespace play_ui {

// The whole factor for a device pixel ratio: the nearest whole number, at least 1.
int WholeScale(qreal devicePixelRatio);

// Where the scene stands in the window: how many device pixels a scene pixel
// covers, and the device pixel its top left lands on (before any shake offset).
struct Presentation {
  int pixel = 1;
  QPoint origin;
};

// In a window of its own: WholeScale(dpr) x zoom, from the top left.
Presentation Windowed(qreal devicePixelRatio, int zoom = 1);
// Full screen: the largest whole factor at which the scene fits the client
// area (logical pixels), centred in it.
Presentation Filling(QSize scenePixels, QSize clientLogical, qreal devicePixelRatio);

// The window's client size in logical pixels that holds the scene enlarged
// by WholeScale(dpr) x zoom device pixels a pixel.
QSize ClientSizeFor(QSize scenePixels, qreal devicePixelRatio, int zoom = 1);

// The scene pixel under a point given in the window's logical pixels, with the
// picture drawn offset by offsetScene scene pixels.
QPointF ScenePoint(QPointF logical, qreal devicePixelRatio, QPoint offsetScene, const Presentation& at);
inline QPointF ScenePoint(QPointF logical, qreal devicePixelRatio, QPoint offsetScene) {
  return ScenePoint(logical, devicePixelRatio, offsetScene, Windowed(devicePixelRatio));
}

// The rectangle, in logical pixels, the scene covers.
QRectF SceneRect(QSize scenePixels, qreal devicePixelRatio, QPoint offsetScene, const Presentation& at);
// The window's logical pixels that show a part of the scene: whole pixels,
// rounded outwards, and one more all round where logical pixels do not fall
// on scene pixels' edges.
QRect WindowRectOf(const QRect& scenePart, qreal devicePixelRatio, QPoint offsetScene, const Presentation& at);

// Paints the part of the scene inside `dirty` (logical pixels) into a painter
// whose device has the given pixel ratio.
void PaintScene(QPainter& p, qreal devicePixelRatio, const QImage& scene, QPoint offsetScene, const Presentation& at,
                const QRect& dirty);
inline void PaintScene(QPainter& p, qreal devicePixelRatio, const QImage& scene, QPoint offsetScene) {
  PaintScene(p, devicePixelRatio, scene, offsetScene, Windowed(devicePixelRatio), QRect());
}

}  // namespace play_ui
