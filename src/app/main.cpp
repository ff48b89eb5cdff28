// Varnok: defend the farm.
#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <clocale>
#include <malloc.h>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/game_dialogs.h"
#include "app/navigator.h"
#include "app/start_up.h"
#include "frontend/form_parts.h"
#include "frontend/game_icon.h"
#include "frontend/modMIDI.h"
#include "level/catalogue.h"
#include "level/session.h"
#include "platform/audio/runtime/audio_system.h"
#include "platform/files.h"
#include "platform/player_settings.h"
#include "platform/qt/notice_line.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/seams.h"
#include "play/event_sounds.h"
#include "play/level_play.h"

int main(int argc, char** argv) {
  // One heap for every thread: the threads that start the program (pictures,
  // fonts, the soundfont's reading) each left an arena of their own behind,
  // with the pieces they freed in it, that the rest of the run never reused.
  mallopt(M_ARENA_MAX, 1);
  if (const auto answered = AnswerInformationOptions(argc, argv, stdout)) return *answered;
  if (!DisplayNamed()) {
    std::fprintf(stderr, "%s\n", kNoDisplay);
    return 1;
  }
  // The locale the application object would set, set before any other
  // thread runs: the font configuration read below reads numbers by it.
  std::setlocale(LC_ALL, "");
  platform::InitProgramFolderFromExecutable(argv[0]);
  // What needs no window system is under way while the application object is
  // made: the pictures decode, and the font configuration is read with the
  // program's own fonts in it.
  const std::unique_ptr<CatalogueLoad> pictures = StartPictureLoad(platform::ProgramFolder());
  BackgroundWork fontConfiguration([] { platform::OfferBundledFonts(platform::ProgramFolder()); });
  std::optional<DisplayGuard> guard(std::in_place);
  QApplication app(argc, argv);
  guard.reset();
  QApplication::setQuitOnLastWindowClosed(false);
  // A file of the player's own that cannot be kept is said on the window at hand.
  platform::ShowUserFileProblemsAsLines();
  // The first label asks whether a screen reader listens, which waits for
  // the session bus: it is connected beside the start instead.
  BackgroundWork bus([] { QDBusConnection::sessionBus(); });
  // The sound device and the music on it; PlayWav and the music routines reach
  // them. Their libraries load once the first window is up (Start below).
  platform::audio::AudioSystem audio(platform::ProgramFolder());
  // The player hears a sound for each outcome of a shot, not the one shot.
  EventSounds eventSounds(audio);
  MidiModule music(&audio);
  // What the player chose is heard from the first sound on, and at once when changed.
  platform::SetPlayerSettingsApplier([&eventSounds](const platform::PlayerSettings& s) {
    eventSounds.SetClassic(s.Classic);
    eventSounds.SetMixLevels(platform::LevelsFor(s));
  });
  platform::SetPlayerSettings(platform::ReadPlayerSettings());

  platform::QtDialogs systemDialogs;
  GameDialogs dialogs(systemDialogs);
  platform::QtTextPainter text;
  const platform::ServiceScope services({.dialogs = &dialogs, .sound = &eventSounds, .music = &music, .text = &text});
  // The font database is filled while the pictures are finished and the
  // rest of the program is made.
  fontConfiguration.Wait();
  BackgroundWork fonts([] { platform::FillFontDatabase(); });
  if (!LoadPicturesOrSayWhich(Pictures(), *pictures)) return 1;
  const QStringList args = QApplication::arguments();
  {
    std::optional<platform::Bitmap> barnOwn, pigOwn;
    auto scene = [&](ScenePicture which, std::optional<platform::Bitmap>& own) -> const platform::Bitmap* {
      // The title shows them at once: decoded once, for both.
      if (args.size() <= 1) return Pictures().Scene(which);
      // Not kept for the icon alone: a level played straight away never shows them.
      own = Pictures().SceneUnkept(which);
      return own ? &*own : nullptr;
    };
    const platform::Bitmap* barn = scene(ScenePicture::Barn, barnOwn);
    const platform::Bitmap* pig = scene(ScenePicture::PigRight, pigOwn);
    QApplication::setWindowIcon(
        QIcon(QPixmap::fromImage(DrawGameIcon(frontend::ToImage(barn), frontend::ToImage(pig), 64))));
  }

  AppNavigator nav(Pictures());
  const platform::ServiceScope navigation({.navigation = &nav});
  dialogs.PresentOwn = [&nav](const std::string& text) { return text == kGameOverText && nav.PresentGameOver(text); };
  // The music's end is taken up as soon as the device tells of it, on the
  // event loop: nothing wakes the program between frames to ask.
  audio.SetNoticeHook([] {
    QMetaObject::invokeMethod(qApp, [] { PollMusicNotice(); }, Qt::QueuedConnection);
  });
  // With no sound device the game plays silently, and the title says so.
  audio.SetLoadedHook([&audio, &nav] {
    QMetaObject::invokeMethod(qApp, [&audio, &nav] {
      if (!audio.Audible()) nav.SayNoSound();
    }, Qt::QueuedConnection);
  });
  // The windows want the fonts, under the names their layouts give.
  fonts.Wait();
  platform::MapWindowsFaces();

  if (args.size() > 1) {
    // A designer's shortcut: play one level file straight away.
    const std::string path = QFileInfo(args[1]).absoluteFilePath().toStdString();
    if (!platform::ReadSmallFile(path, platform::kMaxProfileFileBytes)) {
      std::fprintf(stderr, "varnok: cannot read the level file %s\n", path.c_str());
      return 2;
    }
    Session().Choose(path);
    Session().LevelPath = path;
    nav.ShowLevel();
  } else {
    nav.ShowIntro();
  }
  // The first window is up: the sound's libraries load beside the event loop
  // (a level started from the command line has begun their load already).
  audio.Start();
  return app.exec();
}
