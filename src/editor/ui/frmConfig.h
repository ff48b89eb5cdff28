#pragma once
// The sprite properties dialog: one placed sprite's speeds, turning limits,
// hit points and hiding timers. It shows the slot afresh each time it comes
// to the front, so edits neither saved nor cancelled are dropped.
#include <QWidget>

#include "editor/ui/editor_widgets.h"

class EditorShell;
class QPushButton;

class frmConfig : public QWidget {
  Q_OBJECT

 public:
  explicit frmConfig(EditorShell& editor);

  // How many characters the position boxes take: a 16-bit number with its sign.
  static constexpr int kMaxPositionChars = 6;

  // The boxes from the slot in ConfigSlot.
  void Fill();

 protected:
  bool event(QEvent*) override;

 private:
  void Save();

  EditorShell& editor_;
  SpriteBoxWidgets boxes_;
  BoundedLineEdit* txtLeft_;  // where the sprite stands: LEFT and TOP
  BoundedLineEdit* txtTop_;
  QPushButton* cmdSave_;
  QPushButton* cmdCancle_;
};
