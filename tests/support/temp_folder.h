#pragma once
// A fresh folder for one test, removed afterwards; also the program folder
// while it lives, when asked.
#include <optional>
#include <string>

#include "platform/seams.h"

class TempFolder {
 public:
  explicit TempFolder(bool asProgramFolder = false);
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& contents) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
  std::optional<platform::ServiceScope> programFolder_;  // while it stands in for the program folder
};

// Points XDG_CONFIG_HOME at a fresh folder for the rest of the test process,
// so that no player's own settings reach a test; the folder goes at exit.
void UseFreshConfigFolder();
