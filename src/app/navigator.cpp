#include "app/navigator.h"

#include <QApplication>

#include "level/catalogue.h"
#include "level/session.h"
#include "platform/files.h"
#include "play/ui/frmLVL.h"

AppNavigator::AppNavigator() = default;
AppNavigator::~AppNavigator() = default;

frmLVL& AppNavigator::Level() {
  if (!level_) level_ = std::make_unique<frmLVL>(Pictures(), clock_);
  return *level_;
}

void AppNavigator::ShowIntro() {
  // Until the start-up window exists, the program ends with the level.
  QApplication::quit();
}

void AppNavigator::ShowLoad() {
  // Without a loading screen the next level starts at once.
  Session().CurrentLevelFile = platform::ProgramPath(Session().CurrentLevelFile);
  ShowLevel();
}

void AppNavigator::ShowLevel() { Level().ShowForLevel(); }
void AppNavigator::ShowEditor() {}
void AppNavigator::ShowPlayerOptions() {}
