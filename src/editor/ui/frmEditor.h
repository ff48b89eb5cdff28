#pragma once
// The canvas: a picture of the level in the level window's size, on which
// sprites, background objects and coloured areas are placed with the mouse,
// chosen, dragged and nudged.
#include <QPoint>
#include <QWidget>

#include <vector>

#include "editor/canvas_group.h"
#include "editor/canvas_objects.h"
#include "editor/ui/editor_shell.h"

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

  // Copy, cut, paste (at the pointer when it is over the canvas), duplicate,
  // choose all of the page's layer, remove: each one step of the history.
  void Command(CanvasCommand what);

  // The zoom, 1 to 4, keeping the level pixel under keep (window pixels; the
  // middle when left out) where it is.
  void SetZoom(int zoom, QPoint keep = QPoint(-1, -1));
  void SetGrid(bool on);
  // Where the view is scrolled to, in window pixels.
  QPoint Scroll() const { return scroll_; }

  // A press-and-drag must go further than this, in pixels, to move an object.
  static constexpr int kDragDistance = 4;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  // Place: a press placed; Object: a press on the chosen, which a drag moves;
  // Resize: an area's corner; Band: Shift or Ctrl held, a drag draws a band.
  enum class Gesture { None, Place, Object, Resize, Band };
  void ShowPosition();
  void ShowStatusAt(QPoint pt);
  void Nudge(int dx, int dy);
  void PaintGuides(class QPainter& p);
  // The level pixel under a point of the window.
  QPoint LevelPoint(QPointF at) const;
  // A level point on the grid, when it is on.
  QPoint Snapped(QPoint pt) const;
  // The window's size for the level at the zoom, and fitting the window to it.
  QSize ViewSize() const;
  void FitToZoom();
  void ClampScroll();
  void PlaceLabels();
  void PaintGrid(class QPainter& p);
  // The properties dialog for the first chosen sprite.
  void OpenProperties();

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
  QPoint startPos_;   // an area's size when resizing
  std::vector<PlacedAt> dragFrom_;  // where the chosen objects stood when the press came
  QPoint bandTo_;     // the band's far corner
  QPoint pointer_;    // the level pixel under the mouse, while pointerIn_
  bool pointerIn_ = false;
  QPoint pointerAt_;  // the same in window pixels
  QPoint scroll_;     // window pixels of the zoomed level scrolled out of sight
  class QScrollBar* hbar_;
  class QScrollBar* vbar_;
  bool fitting_ = false;  // the window is being sized to the zoom, not by the designer
  bool dragging_ = false;
  bool holding_ = false;
};
