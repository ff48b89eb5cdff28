#pragma once
// The start-up window: the maker's intro, then the title scene with the main
// menu. It stays open for the whole run and carries the music poll; closing
// it stops the music and ends the program.
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "frontend/form_parts.h"
#include "frontend/intro_animation.h"
#include "platform/navigation.h"

class Catalogue;
class QLabel;

class frmIntro : public QWidget {
  Q_OBJECT

 public:
  // The client area; the layout's positions are inside it.
  static constexpr int kWidth = 511;
  static constexpr int kHeight = 317;
  // The letter label's height: the line height of the intro letter's face
  // at its size, which the intro's timing rests on.
  static constexpr int kLetterHeight = 136;

  // nav shows the windows this one leads to. Without playIntro the window
  // opens on the title scene: the intro plays once a run, when the program
  // starts at the title, never when a level played first comes back to it.
  frmIntro(const Catalogue& pictures, platform::Navigator& nav, frontend::Timers timers = frontend::Timers::Real,
           bool playIntro = true, QWidget* parent = nullptr);

  // The music poll's work (taking the music device's notice and replaying
  // on a normal end), installed by whoever owns the music. With real timers
  // the poll runs every 25 ms while one is installed; none (the default)
  // leaves the timer stopped, for music whose notices wake their own poll.
  void SetMusicPoll(std::function<void()> poll);
  // What ends the program once the window has closed (the default quits the
  // application's event loop).
  void SetProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }

  // Timer handlers, public so that tests drive them.
  void AnimationTick();
  void MusicPollTick();

  // The title scene, as the intro's last step and a click on the full line show it.
  void ShowTitleScene();

  // No sound device opened: the title says so, once, for a few seconds (at
  // once when the title scene is up, else when it comes).
  void SayNoSound();
  static constexpr const char* kNoSoundText = "No sound device: playing silently";
  static constexpr int kNoSoundMs = 5000;
  QTimer& NoSoundTimer() { return noSoundTimer_; }
  void NoSoundTick();  // the line's time is over

  const IntroAnimation& Animation() const { return anim_; }
  bool AnimationTimerOn() const { return anim_.AnimationOn; }
  QTimer& AnimationTimer() { return timeAnimation_; }
  QTimer& MusicTimer() { return timeMidi_; }

  // The quiet title piece, which follows the jingle and plays on, repeated,
  // through the menus until a level starts. Skipping the intro cuts the
  // jingle and starts it at once.
  static constexpr const char* kTitleMusic = "title.mid";
  static constexpr int kJingleMs = 9300;
  // Starts the title piece after ms; leaving the title for a level or the
  // editor before then drops it.
  void TitleMusicAfter(int ms);
  void TitleMusicTick();
  // A level starts: the title piece stops (a level without music of its own
  // would play on under it).
  void StopTitleMusic();
  bool JinglePlays() const { return jingle_; }
  bool TitleMusicDue() const { return titleMusicDue_; }
  bool TitleMusicOn() const { return titleMusicOn_; }
  QTimer& TitleMusicTimer() { return timeTitleMusic_; }

  // The menu.
  void cmdPlay_Click();
  void cmdCustom_Click();
  void cmdEditor_Click();
  void cmdOptions_Click();
  void cmdExit_Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Load();
  // A key or a click while the intro runs: the title scene at once.
  void SkipIntro();
  void ApplyLetter();
  void SyncAnimationTimer();
  void LeaveTitleMusic();

  platform::Navigator& nav_;
  frontend::Timers timers_;
  IntroAnimation anim_;
  QTimer timeMidi_;
  QTimer timeAnimation_;
  QTimer timeTitleMusic_;
  bool titleMusicDue_ = false;  // asked for, and not left since
  bool titleMusicOn_ = false;  // playing, as far as this window knows
  bool jingle_ = false;        // the intro's jingle, asked for and neither over nor cut
  std::function<void()> musicPoll_;
  std::function<void()> programEnd_;

  frontend::ShapeBox* shpSky_ = nullptr;
  std::array<frontend::PictureBox*, 4> imgTree_{};
  QLabel* lblOrvoEnt_ = nullptr;
  frontend::ClickLabel* lblFullOrvo_ = nullptr;
  frontend::PictureBox* imgTitle_ = nullptr;
  std::array<frontend::PictureBox*, 4> imgAnimal_{};
  QLabel* lblVarnok_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QLabel* lblNoSound_ = nullptr;
  QTimer noSoundTimer_;
  bool noSoundToSay_ = false;
  QPushButton* cmdPlay_ = nullptr;
  QPushButton* cmdCustom_ = nullptr;
  QPushButton* cmdEditor_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdOptions_ = nullptr;
};
