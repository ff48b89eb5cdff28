#pragma once
// Scratch files of the program's own (the level as it stands, handed to a
// test play or a check): each in a fresh folder only this user may enter,
// made new and never through a link, and gone when it is done with, when the
// program ends or when a signal ends it.
#include <string>

namespace platform {

// Where scratch folders are made: $XDG_RUNTIME_DIR when it names a folder of
// this user's, else the temp folder ($TMPDIR, else /tmp).
std::string ScratchBase();

class ScratchFile {
 public:
  // Makes a private folder (mode 0700) under ScratchBase() and in it the file
  // name (mode 0600) holding contents. When that fails nothing is left
  // behind, Made() is false and Error() names the folder and the cause.
  ScratchFile(const std::string& name, const std::string& contents);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  std::string folder_, path_, error_;
  int slot_ = -1;  // its place among the files a signal removes
};

}  // namespace platform
