// The test program's one application object.
#include "support/qt_environment.h"

#include <cstdlib>

#include "platform/qt/qt_text.h"
#include "support/temp_folder.h"

namespace {

// The offscreen platform says so each time a window is raised; nothing to learn from it.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (msg.startsWith("This plugin does not support")) return;
  if (previousHandler) previousHandler(type, context, msg);
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

}  // namespace

void QtTestEnvironment::SetUp() {
  static int argc = 1;
  static char name[] = "varnok-test";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // No player's own settings (the zoom, say) reach a test.
  UseFreshConfigFolder();
  // The bundled fonts as the program offers them, before the application.
  platform::OfferBundledFonts(VARNOK_PROGRAM_DIR);
  app_ = new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  previousHandler = qInstallMessageHandler(QuietHandler);
  platform::MapWindowsFaces();
}

void QtTestEnvironment::TearDown() {
  qInstallMessageHandler(previousHandler);
  delete app_;
  app_ = nullptr;
}
