#pragma once
// Owns the program's windows and shows one from another.
#include <QTimer>
#include <functional>
#include <memory>

#include "frontend/form_parts.h"
#include "platform/clock.h"
#include "editor/ui/editor_windows.h"
#include "platform/navigation.h"
#include "platform/qt/game_window.h"

class Catalogue;
class EditorWindows;
class frmIntro;
class frmLoad;
class frmLVL;
class frmPlayerOptions;
class frmLevelSelect;

class AppNavigator final : public platform::Navigator, public TestPlayStage {
 public:
  // clock: the level window's clock (nullptr: the game clock installed now,
  // normally the system's); timers: how the front end's windows run theirs.
  // Tests pass a manual clock and driven timers.
  explicit AppNavigator(const Catalogue& pictures, platform::Clock* clock = nullptr,
                        frontend::Timers timers = frontend::Timers::Real);
  ~AppNavigator() override;

  void ShowIntro() override;
  void ShowLoad() override;
  void ShowLevel() override;
  void ShowEditor() override;
  void ShowPlayerOptions() override;
  void ShowLevelSelect() override;

  // The editor's test plays run in the level window; while one runs, the
  // level's ways out lead back to the editor.
  void ShowLevelWindow() override { ShowLevel(); }
  void RouteLevelExits(platform::Navigator* exits) override;
  QWidget* TestPlayWindow() override;
  void EndLevel() override;

  // The one window the title, the loading screen and the level show in.
  platform::GameWindow& Game() { return game_; }
  // The windows, made when first needed.
  frmIntro& Intro();
  frmLoad& Load();
  frmLVL& Level();
  frmPlayerOptions& PlayerOptions();
  frmLevelSelect& LevelSelect();
  // The editor's windows over the program's editor model.
  EditorWindows& Editor();

  // The music poll that makes the level music repeat. The start-up window
  // runs it; until that window exists (a level started from the command
  // line) a stand-in timer does.
  void SetMusicPoll(std::function<void()> poll);

  // No sound device opened: the title says so once.
  void SayNoSound();

  // Game over while the level window shows: it presents the message as its
  // panel (Retry plays the level again, Title goes to the title). False when
  // there is no level window to present it.
  bool PresentGameOver(const std::string& text);

  // The program ends: every window goes at once, nothing is shown any more.
  void EndProgram();
  bool Ending() const { return ending_; }

 private:
  const Catalogue& pictures_;
  platform::Clock& clock_;
  frontend::Timers timers_;
  bool ending_ = false;
  bool noSound_ = false;
  platform::Navigator* levelExits_ = nullptr;
  std::function<void()> musicPoll_;
  QTimer standInPoll_;
  platform::GameWindow game_;  // before its stages: they go first
  std::unique_ptr<frmIntro> intro_;
  std::unique_ptr<frmLoad> load_;
  std::unique_ptr<frmLVL> level_;
  std::unique_ptr<frmPlayerOptions> options_;
  std::unique_ptr<frmLevelSelect> select_;
  std::unique_ptr<EditorModel> editorModel_;
  std::unique_ptr<EditorWindows> editor_;  // after the model: the windows go first
};
