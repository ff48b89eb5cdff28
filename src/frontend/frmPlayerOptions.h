#pragma once
// The player settings window behind the title's Options: sound effects and
// music on or off with their volumes, mute (also M in play), classic sound,
// the zoom and full screen. Kept per user in settings.ini, where the zoom and
// full-screen keys keep theirs too; what is saved is heard at once.
// The speed bar and "always on top" of the first layout are left out: the
// speed would change the rules' timing, and the desktop decides what stays on top.
#include <QWidget>
#include <string>

#include "platform/player_settings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QWindow;

class frmPlayerOptions : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 310;
  static constexpr int kHeight = 250;

  explicit frmPlayerOptions(QWidget* parent = nullptr);

  // The settings file.
  static std::string SettingsPath();

  // Shows the window, read afresh from the files, in the middle of the game
  // window it belongs to (of the screen without one), inside the screen.
  void ShowDialog();
  // The reading done whenever the window becomes the active window.
  void ReadSettings();
  // What the controls say now.
  platform::PlayerSettings Chosen() const;

  void cmdSave_Click();
  void cmdCancle_Click();

  QCheckBox* Sound() const { return chkSound_; }
  QCheckBox* Midi() const { return chkMidi_; }
  QSlider* EffectsVolume() const { return sldEffects_; }
  QSlider* MusicVolume() const { return sldMusic_; }
  QCheckBox* Mute() const { return chkMute_; }
  QCheckBox* Classic() const { return chkClassic_; }
  QSpinBox* ZoomLevel() const { return spnZoom_; }
  QCheckBox* FullScreen() const { return chkFullScreen_; }

 private:
  void FocusWindowChanged(QWindow* now);
  void PlaceOverGame();

  QCheckBox* chkSound_ = nullptr;
  QSlider* sldEffects_ = nullptr;
  QLabel* lblEffects_ = nullptr;
  QCheckBox* chkMidi_ = nullptr;
  QSlider* sldMusic_ = nullptr;
  QLabel* lblMusic_ = nullptr;
  QCheckBox* chkMute_ = nullptr;
  QCheckBox* chkClassic_ = nullptr;
  QSpinBox* spnZoom_ = nullptr;
  QCheckBox* chkFullScreen_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QPushButton* cmdCancle_ = nullptr;
  QWindow* lastFocusWindow_ = nullptr;
};
