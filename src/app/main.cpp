// Varnok: defend the farm.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>

#include "app/command_line.h"
#include "app/navigator.h"
#include "app/start_up.h"
#include "frontend/form_parts.h"
#include "frontend/game_icon.h"
#include "frontend/modMIDI.h"
#include "level/catalogue.h"
#include "level/session.h"
#include "platform/audio/runtime/audio_system.h"
#include "platform/files.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"

int main(int argc, char** argv) {
  if (const auto answered = AnswerInformationOptions(argc, argv, stdout)) return *answered;
  if (!DisplayNamed()) {
    std::fprintf(stderr, "%s\n", kNoDisplay);
    return 1;
  }
  std::optional<DisplayGuard> guard(std::in_place);
  QApplication app(argc, argv);
  guard.reset();
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InitProgramFolderFromExecutable(argv[0]);
  // The sound device and the music on it; PlayWav and the music routines reach
  // them. Their libraries load once the first window is up (Start below).
  platform::audio::AudioSystem audio(platform::ProgramFolder());
  MidiMusicScope music(audio);

  platform::QtDialogs dialogs;
  platform::QtTextPainter text;
  const platform::ServiceScope services({.dialogs = &dialogs, .text = &text});
  // The font files go into the font database while the pictures decode.
  std::thread fonts;
  try {
    fonts = std::thread([] { platform::AddBundledFontFiles(platform::ProgramFolder()); });
  } catch (const std::system_error&) {  // no thread to be had: add them here
    platform::AddBundledFontFiles(platform::ProgramFolder());
  }
  const bool havePictures = LoadPicturesOrSayWhich(Pictures(), platform::ProgramFolder());
  if (fonts.joinable()) fonts.join();
  platform::MapWindowsFaces();
  if (!havePictures) return 1;
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(
      DrawGameIcon(frontend::ToImage(Pictures().Scene(ScenePicture::Barn)),
                   frontend::ToImage(Pictures().Scene(ScenePicture::PigRight)), 64))));

  AppNavigator nav(Pictures());
  const platform::ServiceScope navigation({.navigation = &nav});
  // The music's end is taken up as soon as the device tells of it, on the
  // event loop: nothing wakes the program between frames to ask.
  audio.SetNoticeHook([] {
    QMetaObject::invokeMethod(qApp, [] { PollMusicNotice(); }, Qt::QueuedConnection);
  });

  const QStringList args = QApplication::arguments();
  if (args.size() > 1) {
    // A designer's shortcut: play one level file straight away.
    const std::string path = QFileInfo(args[1]).absoluteFilePath().toStdString();
    if (!platform::ReadSmallFile(path, platform::kMaxProfileFileBytes)) {
      std::fprintf(stderr, "varnok: cannot read the level file %s\n", path.c_str());
      return 2;
    }
    Session().CurrentLevelFile = path;
    Session().CurrentLevelFromFile = false;
    nav.ShowLevel();
  } else {
    nav.ShowIntro();
  }
  // The first window is up: the sound's libraries load beside the event loop
  // (a level started from the command line has begun their load already).
  audio.Start();
  return app.exec();
}
