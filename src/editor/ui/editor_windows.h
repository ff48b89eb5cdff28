#pragma once
// The editor's three windows and the way they reach one another. The
// program's navigator owns one, over an editor model of its own, and the main
// menu's Editor button shows it.
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "editor/editor_model.h"
#include "editor/ui/editor_shell.h"
#include "editor/ui/editor_widgets.h"
#include "level/catalogue.h"

class frmEditor;
class frmOptions;
class frmConfig;

namespace platform {
class Navigator;
}

// Where a test play runs: the game, which shows its level window for the
// level at the session's LevelPath, and which can send the level's
// ways out (the title screen, the next level's loading screen) elsewhere.
class TestPlayStage {
 public:
  virtual void ShowLevelWindow() = 0;
  // While set, the level's ways out go to exits; nullptr puts them back.
  virtual void RouteLevelExits(platform::Navigator* exits) = 0;
  // The top-level window the level plays in, watched while a test play runs
  // so that the editor comes back however it goes; nullptr: none to watch.
  virtual QWidget* TestPlayWindow() { return nullptr; }
  // Ends the level now, as closing its window does (its ways out are taken).
  virtual void EndLevel() {}

 protected:
  ~TestPlayStage() = default;
};

class EditorWindows : public QObject, public EditorShell {
  Q_OBJECT

 public:
  // Without a stage there is no level window to test-play in.
  EditorWindows(EditorModel& model, const Catalogue& pictures, TestPlayStage* stage = nullptr);
  ~EditorWindows() override;

  EditorModel& Model() override { return model_; }
  const Catalogue& Pictures() const override { return pictures_; }
  const EditorImages& Images() const override { return images_; }

  // The canvas with the palette beside it, each created when it is closed.
  void ShowEditor();
  // The canvas; a new one opens with every slot free and shows the palette.
  void ShowCanvas() override;
  // The palette; a new one starts with its start values.
  void ShowPalette() override;
  // The properties dialog for the slot in ConfigSlot, filled from it.
  void ShowConfig() override;

  // The open windows, or nullptr.
  frmEditor* Canvas() const;
  frmOptions* Palette() const;
  frmConfig* Config() const;

  // After save or open: the windows show the model again, and a canvas the
  // model opened on its own comes up.
  void ModelChanged() override;
  // Opens the level file at path (a bare name in the program folder, or a
  // full path) as the canvas's level. False, and the user told, when it
  // cannot be read.
  bool OpenFile(const std::string& path);
  void Edited() override;
  void ShowStatus(const std::string& text) override;
  void Undo() override;
  void Redo() override;
  bool MayDiscardLevel() override;
  void TestPlay() override;
  void Check() override;
  class frmCheck* CheckWindow() const;
  void ShowMeter() override;
  class frmMeter* MeterWindow() const;
  void ShowHelp() override;
  QWidget* HelpWindow() const;
  void FileSave() override;
  void FileOpen() override;
  void FileNew() override;
  void FileSaveAs() override;
  void Command(CanvasCommand what) override;
  void Zoom(int steps) override;
  // A test play is running: the editor's windows wait hidden.
  bool TestPlaying() const { return testPlay_ != nullptr; }
  // From now on the canvas's zoom and grid are those the designer chose last
  // and every change of them is kept for the next time (editor.ini).
  void RememberViewChoices();

 private:
  frmEditor& CreateCanvas();
  frmOptions& CreatePalette();
  void KeepViewChoices();

  EditorModel& model_;
  const Catalogue& pictures_;
  EditorImages images_;
  TestPlayStage* stage_;
  bool rememberView_ = false;
  CanvasView keptView_;  // as editor.ini holds it
  QPointer<frmEditor> canvas_;
  QPointer<frmOptions> palette_;
  QPointer<frmConfig> config_;
  QPointer<class frmCheck> check_;
  QPointer<class frmMeter> meter_;
  QPointer<QWidget> help_;
  class TestPlayNavigator;
  std::unique_ptr<TestPlayNavigator> testPlay_;
  void EndTestPlay();
  // The test play's window went without the level ending (hidden, closed or
  // destroyed from outside): the level ends and the editor comes back.
  void TestPlayWindowGone(bool nativeWindowDestroyed);
  bool eventFilter(QObject* watched, QEvent* e) override;
  QPointer<QWidget> playWindow_;
  QMetaObject::Connection playWindowGone_;
  // The check's findings again, while its window is open, a moment after the last edit.
  void RecheckSoon();
  void ShowCheck(bool bringUp);
  class QTimer* recheck_ = nullptr;
  std::vector<QPointer<QWidget>> hiddenForPlay_;
};

