#pragma once
// The canvas: a picture of the level in the level window's size, on which
// sprites, background objects and coloured areas are placed with the mouse.
#include <QWidget>

#include "editor/canvas_objects.h"

class EditorShell;
class CanvasLabel;

class frmEditor : public QWidget {
  Q_OBJECT

 public:
  explicit frmEditor(EditorShell& editor);

  // Shows the model again: size, colour, objects and the position labels.
  void ShowModel();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  void ShowPosition();

  EditorShell& editor_;
  CanvasLabel* lblX_;
  CanvasLabel* lblXPos_;
  CanvasLabel* lblY_;
  CanvasLabel* lblYPos_;
  CanvasLabel* lblOptions_;
  // What the press now held went to: the mouse stays with it until release.
  CanvasHit pressed_;
  bool holding_ = false;
};
