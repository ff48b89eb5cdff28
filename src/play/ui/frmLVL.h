#pragma once
// The level window: shows the game's off-screen image, passes the mouse to
// the game and drives the frame loop from the event loop.
#include <QTimer>
#include <QWidget>

#include "platform/clock.h"
#include "play/level_play.h"

class frmLVL : public QWidget, public LevelHost {
  Q_OBJECT

 public:
  frmLVL(const Catalogue& pictures, platform::Clock& clock, QWidget* parent = nullptr);

  LevelPlay& Game() { return game_; }

  // Shows the window for the level named by the session's CurrentLevelFile
  // (a full path by now); the activation then loads and runs it.
  void ShowForLevel();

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
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  void Activate();
  void Pass();
  void ScheduleNextPass();

  LevelPlay game_;
  platform::Clock& clock_;
  QTimer frameTimer_;
  bool inEventStep_ = false;
  // Where moving the window is ignored (Wayland), the shake moves the picture.
  bool shakePicture_ = false;
  QPoint pictureOffset_;
  QPoint pictureRest_;
};
