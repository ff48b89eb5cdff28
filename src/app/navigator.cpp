#include "app/navigator.h"

#include <QApplication>
#include <QWidget>
#include <utility>

#include "editor/editor_model.h"
#include "editor/ui/editor_windows.h"
#include "frontend/frmIntro.h"
#include "frontend/frmLevelSelect.h"
#include "frontend/frmLoad.h"
#include "frontend/frmPlayerOptions.h"
#include "level/catalogue.h"
#include "play/ui/frmLVL.h"

namespace {
// Long enough for the game-over stinger to be heard alone.
constexpr int kTitleMusicReturnMs = 4000;
}  // namespace

// Without a clock the reference is bound to what GameClock gives at this moment; either way the
// clock must outlive the navigator.
AppNavigator::AppNavigator(const Catalogue& pictures, platform::Clock* clock, frontend::Timers timers)
    : pictures_(pictures), clock_(clock ? *clock : platform::GameClock()), timers_(timers) {
  standInPoll_.setInterval(25);
  QObject::connect(&standInPoll_, &QTimer::timeout, [this] {
    if (musicPoll_) musicPoll_();
  });
}

// Defined here because the unique_ptr members need the complete window types, which the header
// only declares.
AppNavigator::~AppNavigator() = default;

frmIntro& AppNavigator::Intro() {
  if (!intro_) {
    standInPoll_.stop();
    // The intro plays once a run, when the program starts at the title; a
    // level played first (from the command line) comes back to the title itself.
    intro_ = std::make_unique<frmIntro>(pictures_, *this, timers_, !level_);
    game_.Adopt(intro_.get());
    if (std::exchange(noSound_, false)) intro_->SayNoSound();
    intro_->SetProgramEnd([this] { EndProgram(); });
    intro_->SetMusicPoll(musicPoll_);
  }
  return *intro_;
}

frmLoad& AppNavigator::Load() {
  if (!load_) {
    load_ = std::make_unique<frmLoad>(pictures_, *this, timers_);
    game_.Adopt(load_.get());
  }
  return *load_;
}

frmLVL& AppNavigator::Level() {
  if (!level_) {
    level_ = std::make_unique<frmLVL>(pictures_, clock_, *this);
    game_.Adopt(level_.get());
  }
  return *level_;
}

frmLevelSelect& AppNavigator::LevelSelect() {
  if (!select_) {
    select_ = std::make_unique<frmLevelSelect>(*this);
    game_.Adopt(select_.get());
  }
  return *select_;
}

frmPlayerOptions& AppNavigator::PlayerOptions() {
  // Over the game window, which can then never bury it.
  if (!options_) options_ = std::make_unique<frmPlayerOptions>(&game_);
  return *options_;
}

EditorWindows& AppNavigator::Editor() {
  if (!editor_) {
    editorModel_ = std::make_unique<EditorModel>();
    editor_ = std::make_unique<EditorWindows>(*editorModel_, pictures_, this);
    editor_->RememberViewChoices();
  }
  return *editor_;
}

void AppNavigator::SetMusicPoll(std::function<void()> poll) {
  musicPoll_ = std::move(poll);
  if (intro_) {
    intro_->SetMusicPoll(musicPoll_);
  } else if (timers_ == frontend::Timers::Real && musicPoll_) {
    standInPoll_.start();
  }
}

void AppNavigator::RouteLevelExits(platform::Navigator* exits) {
  levelExits_ = exits;
  // A test play is over: the game window shows the title again behind the
  // editor, or goes when the title was never up.
  if (!exits && !game_.Stage()) {
    if (intro_) game_.ShowQuietly(intro_.get());
    else game_.hide();
  }
}

bool AppNavigator::PresentGameOver(const std::string& text) {
  if (ending_ || !level_ || !level_->isVisible()) return false;
  level_->PresentGameOver(text);
  return true;
}

void AppNavigator::ShowIntro() {
  if (ending_) return;
  // Retry at game over: the same level again, from its file. Taken even where
  // the level's ways out lead elsewhere, so it is never kept for a later return.
  const bool retry = level_ && level_->TakeRetry();
  if (levelExits_) return levelExits_->ShowIntro();
  if (retry) return level_->ShowForLevel();
  // Back from a level, the title piece comes back once the level's end has been heard.
  const bool back = intro_ || level_;
  frmIntro& w = Intro();
  if (back) w.TitleMusicAfter(kTitleMusicReturnMs);
  w.show();
  w.raise();
  w.activateWindow();
}

void AppNavigator::ShowLoad() {
  if (ending_) return;
  if (levelExits_) return levelExits_->ShowLoad();
  Load().ShowForLevel();
}

void AppNavigator::ShowLevel() {
  if (ending_) return;
  // The title's piece ends where play begins, the editor's test play included.
  if (intro_) intro_->StopTitleMusic();
  Level().ShowForLevel();
}

void AppNavigator::ShowEditor() {
  if (ending_) return;
  Editor().ShowEditor();
}

void AppNavigator::ShowLevelSelect() {
  if (ending_) return;
  LevelSelect().ShowForCampaign();
}

void AppNavigator::ShowPlayerOptions() {
  if (ending_) return;
  PlayerOptions().ShowDialog();
}

void AppNavigator::SayNoSound() {
  if (intro_) intro_->SayNoSound();
  else noSound_ = true;
}

QWidget* AppNavigator::TestPlayWindow() { return &game_; }

void AppNavigator::EndLevel() {
  // Its own flag: the window around it may be hidden already.
  if (level_ && !level_->isHidden()) level_->close();
}

void AppNavigator::EndProgram() {
  // Set before the windows hide, so a window that reacts by showing another is refused.
  ending_ = true;
  standInPoll_.stop();
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  // Leaves every event loop, a message box's included.
  QCoreApplication::exit(0);
}
