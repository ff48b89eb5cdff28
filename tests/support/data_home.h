#pragma once
// XDG_DATA_HOME pointed at a fresh folder while it lives, so that the
// player's own levels are looked for there and nowhere of anyone's.
#include <filesystem>
#include <string>

#include "support/environment_value.h"
#include "support/temp_folder.h"

class DataHome {
 public:
  // With makeLevels, the levels folder is there from the start, as after a first save.
  explicit DataHome(bool makeLevels = false) {
    if (makeLevels) std::filesystem::create_directories(Levels());
  }
  std::string Levels() const { return home_.Path() + "/varnok/levels"; }
  void Write(const std::string& name, const std::string& text) const { home_.Write("varnok/levels/" + name, text); }

 private:
  TempFolder home_;
  EnvironmentValue value_{"XDG_DATA_HOME", home_.Path()};
};
