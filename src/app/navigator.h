#pragma once
// Owns the program's windows and shows one from another.
#include <memory>

#include "platform/clock.h"
#include "platform/navigation.h"

class frmLVL;

class AppNavigator final : public platform::Navigator {
 public:
  AppNavigator();
  ~AppNavigator() override;

  void ShowIntro() override;
  void ShowLoad() override;
  void ShowLevel() override;
  void ShowEditor() override;
  void ShowPlayerOptions() override;

  frmLVL& Level();

 private:
  platform::SteadyClock clock_;
  std::unique_ptr<frmLVL> level_;
};
