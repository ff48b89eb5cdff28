#pragma once
// The level window: shows the game's off-screen image, passes the mouse to
// the game and drives the frame loop from the event loop.
#include <QTimer>
#include <QWidget>

#include "platform/clock.h"
#include "play/level_play.h"
#include "play/ui/feedback_layer.h"
#include "play/ui/pixel_scale.h"

class frmLVL : public QWidget, public LevelHost {
  Q_OBJECT

 public:
  // nav shows the windows a level leads to (the title, the next loading screen).
  frmLVL(const Catalogue& pictures, platform::Clock& clock, platform::Navigator& nav, QWidget* parent = nullptr);

  LevelPlay& Game() { return game_; }

  // Shows the window for the level at the session's LevelPath; the window's
  // activation then loads and runs it, once the handler that showed it has
  // returned. A level that is still running is replaced.
  void ShowForLevel();

  // One pass of the loop at the window's clock, as its frame timer runs it:
  // a frame when one is due, then the event step and the refresh. Tests with
  // a manual clock call it after moving the clock.
  void Pass();

  // Where the window system ignores a program moving its window (Wayland),
  // the shake moves the picture inside the window instead.
  void SetShakeMovesPicture(bool on) { shakePicture_ = on; }
  bool ShakeMovesPicture() const { return shakePicture_; }
  QPoint PictureOffset() const { return pictureOffset_; }
  // The feedback effects over the frame (on unless turned off).
  void SetFeedbackShown(bool on) {
    feedbackShown_ = on;
    update();
  }

  // The player's zoom as this window shows it (screen pixels a game pixel,
  // on a screen of ordinary density), and full screen: the picture at the
  // largest whole scale that fits, centred on black; the shake then moves
  // the picture inside.
  int ZoomScale() const { return zoom_; }
  void ToggleFullScreen();

  // Game over as the game presents it: the last frame stays under a panel
  // with the message, the level's result so far and two choices, Retry
  // (Enter) and Title (Escape). Waits until the player chooses, as the
  // message box it stands for does; closing the window chooses Title.
  enum class GameOverChoice { None, Retry, Title };
  GameOverChoice PresentGameOver(const std::string& text);
  bool GameOverShown() const { return gameOver_; }
  // The choice made at the last game over, taken once: Retry plays the level
  // again from its file instead of going to the title.
  bool TakeRetry();
  // The panel's buttons, in scene pixels (for the pointer and for tests).
  QRect RetryButton() const;
  QRect TitleButton() const;

  // LevelHost
  void SetClientSize(int widthPx, int heightPx) override;
  void SetCaption(const std::string& caption) override;
  int32_t WindowLeft() override;
  int32_t WindowTop() override;
  bool MoveTo(int32_t leftTwips, int32_t topTwips) override;
  void HideWindow() override;
  void EventStep() override;
  void Refresh() override;

 protected:
  bool event(QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  // M turns the sound off and on again.
  void keyPressEvent(QKeyEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  void Activate();
  void ComeToRest();
  void ScheduleNextPass();
  void ApplySize();
  // The picture's place in the window as it stands now.
  play_ui::Presentation Presenting() const;
  // Full screen, the level's own window or the game window it shows in.
  bool Full() const;
  bool ShakesPicture() const { return shakePicture_ || Full(); }
  // Runs a change of the window's size or mode with a running shake taken
  // back to its resting place first, and that place read again afterwards.
  template <typename Change>
  void KeepingShakeRest(Change change);

  LevelPlay game_;
  platform::Clock& clock_;
  QTimer frameTimer_;
  bool inEventStep_ = false;
  bool loadPending_ = false;
  std::string pendingPath_;  // the level the coming activation loads
  // A level is loaded and its window shows: presses reach the game.
  bool levelShown_ = false;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  bool shakePicture_ = false;
  QPoint pictureOffset_;  // scene pixels
  int zoom_ = 1;
  QRect normalGeometry_;  // the window's place before it went full screen
  QImage view_;           // the off-screen image as Qt sees it, made again only when it moves
  QMetaObject::Connection screenWatch_;  // the native window's screen changes
  // Where the picture is drawn now: the shake's offset and an attack's jolt.
  QPoint DrawnOffset() const;
  play_ui::FeedbackLayer feedback_;
  bool feedbackShown_ = true;
  platform::WriteRecord effectsShown_;  // where the effects were at the last refresh, in scene pixels
  QPoint shownOffset_;  // where the picture was drawn at the last refresh
  qreal cursorRatio_ = 0;  // the pixel ratio the crosshair was made for

  // Game over.
  void Choose(GameOverChoice c);
  QRect PanelBox() const;
  void PaintGameOver(QPainter& p);
  QImage lastFrame_;  // the frame before game over cleared the image
  bool gameOver_ = false;
  QString gameOverText_;
  LevelResult gameOverResult_;
  GameOverChoice choice_ = GameOverChoice::None;
  bool retry_ = false;
  class QEventLoop* gameOverLoop_ = nullptr;
};
