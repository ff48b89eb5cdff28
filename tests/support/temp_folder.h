#pragma once
// A fresh folder for one test, removed afterwards; also the program folder
// while it lives, when asked.
#include <string>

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
  std::string oldProgramFolder_;
  bool asProgramFolder_;
};
