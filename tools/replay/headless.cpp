#include "headless.h"

#include <cstdio>
#include <cstdlib>

#include "level/catalogue.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/picture_file.h"

std::string FolderOfLevel(const std::string& level) {
  auto slash = level.rfind('/');
  return slash == std::string::npos ? "." : level.substr(0, slash);
}

int& HeadlessQt::Argc() {
  // Qt keeps a reference to the count for the application's life; the
  // offscreen platform is chosen before the application starts.
  static int argc = (setenv("QT_QPA_PLATFORM", "offscreen", 0), 1);
  return argc;
}

HeadlessQt::HeadlessQt(char** argv) : app_(Argc(), argv) {}

bool LoadOwnPictures(const char* argv0) {
  platform::InitProgramFolderFromExecutable(argv0);
  const std::string own = platform::ProgramFolder();
  std::string failed;
  if (!LoadCatalogue(Pictures(), own, &failed, platform::DecodePicture)) {
    std::fprintf(stderr, "varnok-replay: picture missing or damaged: %s\n", failed.c_str());
    return false;
  }
  platform::LoadBundledFonts(own);
  return true;
}
