/*
 * Keeps a uniquely named folder on disk for the object's lifetime and copies whole files in and
 * out byte for byte.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>


TempFolder::TempFolder(bool asProgramFolder) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "varnok-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so path_ is taken from tmpl only afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  if (asProgramFolder) programFolder_.emplace(platform::Services{.programFolder = path_});
}

TempFolder::~TempFolder() {
  // Ends the program folder scope while the folder it names still exists.
  programFolder_.reset();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& contents) const {
  std::ofstream f(File(name), std::ios::binary);
  f << contents;
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream f(File(name), std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

void UseFreshConfigFolder() {
  // The initialiser runs once; later calls keep the first folder.
  static TempFolder* folder = [] {
    auto* f = new TempFolder;
    setenv("XDG_CONFIG_HOME", f->Path().c_str(), 1);
    std::atexit([] { delete folder; });
    return f;
  }();
}
