#pragma once
// Owns the program's windows and shows one from another.
#include <memory>

#include "platform/clock.h"
#include "platform/navigation.h"

class Catalogue;
class frmIntro;
class frmLoad;
class frmLVL;
class frmPlayerOptions;

class AppNavigator final : public platform::Navigator {
 public:
  explicit AppNavigator(const Catalogue& pictures);
  ~AppNavigator() override;

  void ShowIntro() override;
  void ShowLoad() override;
  void ShowLevel() override;
  void ShowEditor() override;
  void ShowPlayerOptions() override;

  // The windows, made when first needed.
  frmIntro& Intro();
  frmLoad& Load();
  frmLVL& Level();
  frmPlayerOptions& PlayerOptions();

  // The program ends: every window goes at once, nothing is shown any more.
  void EndProgram();
  bool Ending() const { return ending_; }

 private:
  const Catalogue& pictures_;
  platform::SteadyClock clock_;
  bool ending_ = false;
  std::unique_ptr<frmIntro> intro_;
  std::unique_ptr<frmLoad> load_;
  std::unique_ptr<frmLVL> level_;
  std::unique_ptr<frmPlayerOptions> options_;
};
