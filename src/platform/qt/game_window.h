#pragma once
// The one top-level window the game shows in: the title, the loading screen
// and the level are its stages, one at a time. The window keeps its place and
// its full-screen state from stage to stage; in a window it takes the size of
// the stage it shows, keeping its centre; full screen, the stage fills it and
// centres its own picture on black. A stage shows itself as any widget does
// (show()); the window takes it up and puts the one before away.
#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class GameWindow final : public QWidget {
  Q_OBJECT

 public:
  GameWindow();
  ~GameWindow() override;

  // A stage with this property set has yet to learn its size (a level
  // before its load): the window keeps its own size until the stage clears
  // it and sizes itself (ResizeGameWindow).
  static constexpr const char* kSizePending = "varnokSizePending";

  // Makes widget one of the window's stages, hidden until it shows itself.
  void Adopt(QWidget* stage);
  // The stage shown now, or nullptr when the last one put itself away.
  QWidget* Stage() const;
  // The game window a stage shows in, or nullptr for a widget of its own.
  static GameWindow* Of(const QWidget* w);

  // Puts the window full screen or back; back in a window it takes the
  // stage's size around the centre it had before.
  void ToggleFullScreen();
  // Sizes the window to its stage (in a window) or the stage to the window
  // (full screen).
  void FitToStage();
  // Shows stage without bringing the window forward over other windows.
  void ShowQuietly(QWidget* stage);

  // Presses that only brought the window forward, and so did nothing else.
  int SwallowedPresses() const { return swallowed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  class ActivationClicks;
  void TakeUp(QWidget* stage);
  void Reveal();

  std::vector<QPointer<QWidget>> stages_;
  QPointer<QWidget> current_;
  QPixmap left_;  // the picture of a stage that put itself away, until the next one shows
  std::optional<QPoint> restCentre_;  // the window's centre before it went full screen
  bool quiet_ = false;
  bool showPending_ = false;  // the window is to show once its stage knows its size
  bool showQuiet_ = false;
  // The place last asked for on a change of stage, and when: a window
  // manager still placing the window may put it back where it stood.
  QRect asked_;
  QElapsedTimer askedAt_;
  int swallowed_ = 0;
  std::unique_ptr<ActivationClicks> activationClicks_;
};

}  // namespace platform
