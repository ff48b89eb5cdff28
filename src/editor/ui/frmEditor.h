#pragma once
// The canvas: a picture of the level in the level window's size, on which
// sprites, background objects and coloured areas are placed with the mouse,
// chosen, dragged and nudged.
#include <QPoint>
#include <QWidget>

#include "editor/canvas_objects.h"

class EditorShell;
class CanvasLabel;

class frmEditor : public QWidget {
  Q_OBJECT

 public:
  explicit frmEditor(EditorShell& editor);

  // Shows the model again: size, colour, objects, title and the position labels.
  void ShowModel();
  // The caption: the level's name, "*" while it has unsaved changes.
  QString Title() const;

  // A press-and-drag must go further than this, in pixels, to move an object.
  static constexpr int kDragDistance = 4;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  enum class Gesture { None, Place, Object, Resize };
  void ShowPosition();
  void ShowStatusAt(QPoint pt);
  void Nudge(int dx, int dy);
  void PaintGuides(class QPainter& p);
  CanvasHit PressTarget(CanvasHit hit, Qt::KeyboardModifiers mods) const;

  EditorShell& editor_;
  CanvasLabel* lblX_;
  CanvasLabel* lblXPos_;
  CanvasLabel* lblY_;
  CanvasLabel* lblYPos_;
  CanvasLabel* lblOptions_;
  // The press now held: what it went to, where, and where the object stood.
  Gesture gesture_ = Gesture::None;
  CanvasHit pressed_;
  Qt::MouseButton button_ = Qt::NoButton;
  QPoint pressAt_;
  QPoint startPos_;   // the object's top-left corner, or an area's size when resizing
  bool dragging_ = false;
  bool holding_ = false;
};
