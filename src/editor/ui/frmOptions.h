#pragma once
// The palette: the layer a press on the canvas works in, the kind it places,
// the values new sprites start with, the level colour and the level options,
// and the editor's menus.
#include <QMainWindow>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editor/ui/editor_widgets.h"

class EditorShell;
class QButtonGroup;
class QPlainTextEdit;
class QRadioButton;

class frmOptions : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmOptions(EditorShell& editor);

  // Shows the palette's values from the model again (after opening a level).
  void ShowModel();
  // Marks the thumbnail and swatch of the chosen index, and the menu's state.
  void ShowChosen();
  void ShowStatus(const QString& text);
  // The names the NEXT and MIDI boxes offer, looked for again.
  void ShowNameChoices();

  // The thumbnails and swatches, for the tests and the highlight.
  const std::vector<PictureButton*>& SpriteButtons() const { return spriteButtons_; }
  const std::vector<PictureButton*>& BGButtons() const { return bgButtons_; }
  const std::vector<PictureButton*>& SwatchButtons() const { return swatchButtons_; }

 protected:
  void closeEvent(QCloseEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildMenus();
  void BuildSpriteFrame();
  void BuildBGFrame();
  void BuildColorsFrame();
  void BuildLevelFrame();
  void ShowLayer();
  std::function<void(bool)> KeepCheck(bool PaletteModel::*field);
  void Save();
  void Open();
  void ChooseIndex(int index);
  void KeepLevelText(std::string PaletteModel::*field, const std::string& text, int box);

  EditorShell& editor_;
  bool showing_ = false;
  QString descAccepted_;  // the description box's text before the edit being checked
  QWidget* central_;
  QButtonGroup* layers_;
  std::array<CaptionFrame*, 4> frames_{};
  SpriteBoxWidgets sprite_;
  QCheckBox* chkSpriteHurt_ = nullptr;
  QCheckBox* chkFore_ = nullptr;
  QCheckBox* chkHurt_ = nullptr;
  QButtonGroup* levelColours_ = nullptr;
  BoundedLineEdit* txtLvlName_ = nullptr;
  QPlainTextEdit* txtLvlDesc_ = nullptr;
  BoundedLineEdit* txtMidi_ = nullptr;
  BoundedLineEdit* txtCheat_ = nullptr;
  BoundedLineEdit* txtNextLVL_ = nullptr;
  QButtonGroup* levelTypes_ = nullptr;
  BoundedLineEdit* txtMap_ = nullptr;
  BoundedLineEdit* txtMapX_ = nullptr;
  BoundedLineEdit* txtMapY_ = nullptr;
  std::vector<PictureButton*> spriteButtons_, bgButtons_, swatchButtons_;
  class QAction* undo_ = nullptr;
  class QAction* redo_ = nullptr;
  class QAction* guides_ = nullptr;
  class QAction* grid_ = nullptr;
  class QAction* pointer_ = nullptr;
  std::vector<class QAction*> gridSteps_;
};
