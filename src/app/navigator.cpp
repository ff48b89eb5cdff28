#include "app/navigator.h"

#include <QApplication>
#include <QWidget>

#include "frontend/frmIntro.h"
#include "frontend/frmLoad.h"
#include "frontend/frmPlayerOptions.h"
#include "level/catalogue.h"
#include "play/ui/frmLVL.h"

AppNavigator::AppNavigator(const Catalogue& pictures) : pictures_(pictures) {}

AppNavigator::~AppNavigator() = default;

frmIntro& AppNavigator::Intro() {
  if (!intro_) {
    intro_ = std::make_unique<frmIntro>(pictures_);
    intro_->SetProgramEnd([this] { EndProgram(); });
  }
  return *intro_;
}

frmLoad& AppNavigator::Load() {
  if (!load_) load_ = std::make_unique<frmLoad>(pictures_);
  return *load_;
}

frmLVL& AppNavigator::Level() {
  if (!level_) level_ = std::make_unique<frmLVL>(pictures_, clock_);
  return *level_;
}

frmPlayerOptions& AppNavigator::PlayerOptions() {
  if (!options_) options_ = std::make_unique<frmPlayerOptions>();
  return *options_;
}

void AppNavigator::ShowIntro() {
  if (ending_) return;
  frmIntro& w = Intro();
  w.show();
  w.raise();
  w.activateWindow();
}

void AppNavigator::ShowLoad() {
  if (ending_) return;
  Load().ShowForLevel();
}

void AppNavigator::ShowLevel() {
  if (ending_) return;
  Level().ShowForLevel();
}

void AppNavigator::ShowEditor() {}

void AppNavigator::ShowPlayerOptions() {
  if (ending_) return;
  PlayerOptions().ShowDialog();
}

void AppNavigator::EndProgram() {
  ending_ = true;
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  // Leaves every event loop, a message box's included.
  QCoreApplication::exit(0);
}
