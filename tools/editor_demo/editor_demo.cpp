// varnok-editor [LEVELFILE]: opens the level editor straight away, as the
// main menu's Editor button does, on the given level file when there is one.
// Levels are saved into and opened from the program folder. The game's level
// window is there for test plays (F5).
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include "app/navigator.h"
#include "app/start_up.h"
#include "editor/ui/editor_windows.h"
#include "frontend/form_parts.h"
#include "frontend/game_icon.h"
#include "frontend/modMIDI.h"
#include "level/catalogue.h"
#include "platform/audio/runtime/audio_system.h"
#include "platform/files.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "platform/tool_options.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: varnok-editor [LEVELFILE]\n"
      "Opens the level editor straight away, on LEVELFILE when one is given (a bare name is a\n"
      "level of the program folder). F5 plays the level as it stands; F7 checks it.\n";
  if (const auto answered = platform::AnswerHelpOrRefuse(argc, argv, kUsage, platform::WindowSystemOptions()))
    return *answered;
  QApplication app(argc, argv);
  platform::InitProgramFolderFromExecutable(argv[0]);
  platform::audio::AudioSystem audio(platform::ProgramFolder());
  MidiModule music(&audio);
  platform::QtDialogs dialogs;
  platform::QtTextPainter text;
  const platform::ServiceScope services({.dialogs = &dialogs, .sound = &audio, .music = &music, .text = &text});
  platform::LoadBundledFonts(platform::ProgramFolder());

  if (!LoadPicturesOrSayWhich(Pictures(), platform::ProgramFolder())) return 1;
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(
      DrawGameIcon(frontend::ToImage(Pictures().Scene(ScenePicture::Barn)),
                   frontend::ToImage(Pictures().Scene(ScenePicture::PigRight)), 64))));

  AppNavigator nav(Pictures());
  const platform::ServiceScope navigation({.navigation = &nav});
  nav.SetMusicPoll(PollMusicNotice);
  EditorWindows& editor = nav.Editor();
  // The last editor window closed ends the program, but not the level
  // window of a test play, whose end brings the editor back.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&app, &QApplication::lastWindowClosed, [&editor] {
    if (!editor.TestPlaying()) QCoreApplication::quit();
  });

  const QStringList args = QApplication::arguments();
  if (args.size() > 1) {
    // A name of the program folder stays a bare name; anything else is taken where it lies.
    const bool bare = !args[1].contains('/');
    editor.OpenFile(bare ? args[1].toStdString() : QFileInfo(args[1]).absoluteFilePath().toStdString());
  }
  nav.ShowEditor();
  audio.Start();
  return app.exec();
}
