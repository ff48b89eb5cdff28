#pragma once
// The player settings dialog: speed, sound effects and music, kept in
// "settings.ini" beside the program. Nothing else reads the file.
#include <QWidget>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWindow;

class frmPlayerOptions : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 310;
  static constexpr int kHeight = 196;

  explicit frmPlayerOptions(QWidget* parent = nullptr);

  // The name of a speed, 1 "Slowest" to 5 "Fastest"; empty outside.
  static const char* SpeedName(int speed);
  // The settings file: the program folder and "settings.ini".
  static std::string SettingsPath();

  // Shows the dialog, read afresh from the file.
  void ShowDialog();
  // The reading done whenever the dialog becomes the active window.
  void ReadSettings();

  void cmdSave_Click();
  void cmdCancle_Click();

  QScrollBar* Speed() const { return hSpeed_; }
  QCheckBox* Sound() const { return chkSound_; }
  QCheckBox* Midi() const { return chkMidi_; }
  QCheckBox* AlwaysOnTop() const { return chkAlwaysOnTop_; }
  QLabel* SpeedLabel() const { return lblSpeed_; }

 private:
  void FocusWindowChanged(QWindow* now);

  QScrollBar* hSpeed_ = nullptr;
  QLabel* lblSpeed_ = nullptr;
  QCheckBox* chkSound_ = nullptr;
  QCheckBox* chkMidi_ = nullptr;
  QCheckBox* chkAlwaysOnTop_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QPushButton* cmdCancle_ = nullptr;
  QWindow* lastFocusWindow_ = nullptr;
};
