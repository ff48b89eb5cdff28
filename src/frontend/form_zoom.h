#pragma once
// A form laid out at fixed pixel positions, shown at a whole-number zoom or
// full screen: its controls stay at their own size on a stage the player does
// not see, and the form shows the stage's picture enlarged without smoothing.
// Presses are passed back to the control under them at the stage's pixels.
// At zoom 1 and not full screen there is no stage: the form is as laid out.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

class QWidget;

namespace frontend {

class FormZoom final : public QObject {
 public:
  // form: the window; size: its size as laid out. Follows the program's zoom
  // and handles the display keys (full screen when fullScreen is set).
  FormZoom(QWidget* form, QSize size, bool fullScreen);

  int Scale() const { return scale_; }
  // The stage pixel under a point of the form, or (-1, -1) outside the picture.
  QPoint StagePoint(QPoint formPoint) const;
  void ToggleFullScreen();
  // Where a new window opens; called just before it is shown.
  void Place();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Apply();
  // Full screen, the form's own window or the game window it shows in.
  bool Full() const;
  void UseStage(bool on);
  void Render();
  QRect PictureRect() const;
  bool PassMouse(QEvent* e);

  QWidget* form_;
  QSize size_;
  int scale_ = 1;
  QWidget* stage_ = nullptr;
  QImage picture_;
  QTimer refresh_;
  QPointer<QWidget> pressed_;
  QEvent* own_ = nullptr;  // the press being handed to the form itself
  QPointer<QWidget> window_;  // the game window the form shows in, if any
  QRect normal_;
  bool tool_ = false;
};

}  // namespace frontend
