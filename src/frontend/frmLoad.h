#pragma once
// The loading screen between the choice of a level and its play: the level's
// name, description and cheat text, a pig walking along a bar, a horn, and a
// key to start. Hidden, not destroyed, between levels.
#include <QTimer>
#include <QString>
#include <QWidget>

#include "level/session.h"
#include <array>

#include "frontend/form_parts.h"
#include "frontend/load_walk.h"
#include "platform/navigation.h"

class Catalogue;
class QLabel;

// The line under "Level cleared": shots, hits, animals saved and the medal
// (rich text), e.g. "25 shots, 20 hits, 3 animals saved: Silver medal, a new best!".
QString ResultLine(const GameSession::Cleared& c);

class frmLoad : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 537;
  static constexpr int kHeight = 259;

  enum class State { Hidden, Walking, Waiting };

  // nav shows the windows this one leads to.
  frmLoad(const Catalogue& pictures, platform::Navigator& nav, frontend::Timers timers = frontend::Timers::Real,
          QWidget* parent = nullptr);

  // Shows the screen for the bare level name the session announces (the
  // player's choice, or the NEXT of the level just won) and runs the start
  // step at once: the caller sets the session first.
  void ShowForLevel();

  // The start step and the bar's tick, public so that tests drive them.
  void StartStep();
  void LoadTick();

  State CurrentState() const { return state_; }
  const LoadWalk& Walk() const { return walk_; }
  QTimer& LoadTimer() { return timeLoad_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Says why the level cannot be played (naming the file and the cause) and goes back to the title.
  void Refuse(const std::string& text);
  // A key or a click once the walk is over starts the level.
  void StartLevel();

  platform::Navigator& nav_;
  frontend::Timers timers_;
  LoadWalk walk_;
  QTimer timeLoad_;
  State state_ = State::Hidden;

  QLabel* lblCheat_ = nullptr;
  QLabel* lblCheatCode_ = nullptr;
  QLabel* lblTitle_ = nullptr;
  QLabel* lblText_ = nullptr;
  QLabel* lblLoading_ = nullptr;
  QLabel* lblCleared_ = nullptr;  // how the level before went, when one was won
  QLabel* lblResult_ = nullptr;   // its shots, hits, animals saved and medal
  frontend::PictureBox* imgPig_ = nullptr;
  frontend::ShapeBox* shpLoad_ = nullptr;
};
