// varnok-editor: opens the level editor straight away, as the main menu's
// Editor button does. Levels are saved into and opened from the program folder.
#include <QApplication>

#include "editor/ui/editor_windows.h"
#include "level/catalogue.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/picture_file.h"
#include "platform/seams.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InitProgramFolderFromExecutable(argv[0]);
  platform::QtDialogs dialogs;
  const platform::ServiceScope services({.dialogs = &dialogs});
  platform::LoadBundledFonts(platform::ProgramFolder());

  std::string failed;
  if (!LoadCatalogue(Pictures(), platform::ProgramFolder(), &failed, platform::ReadPictureFile)) {
    platform::MsgBox("A picture of the game is missing or damaged:\n" + failed, "", platform::MsgIcon::Error);
    return 1;
  }
  ShowEditorWindows(Pictures());
  return app.exec();
}
