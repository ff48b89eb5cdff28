#include "editor_test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "support/fake_seams.h"

namespace {
// The offscreen platform says so each time a window is raised; nothing to learn from it.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (msg.startsWith("This plugin does not support")) return;
  if (previousHandler) previousHandler(type, context, msg);
}
}  // namespace

QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "test_editor";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: Qt's own globals may go first at exit, and the
  // application must not outlive them.
  static QApplication* app = new QApplication(argc, argv);
  static const bool quiet = [] {
    previousHandler = qInstallMessageHandler(QuietHandler);
    return true;
  }();
  (void)quiet;
  return *app;
}

uint32_t SpriteThumbColour(int kind) { return 0xFF000000u | static_cast<uint32_t>(0x40 + kind * 8) << 16 | 0x20; }
uint32_t BGThumbColour(int kind) { return 0xFF000000u | static_cast<uint32_t>(0x30 + kind * 20) << 8 | 0x10; }

Catalogue MakeEditorCatalogue() {
  Catalogue c = MakeTestCatalogue();
  for (int i = 0; i < kSpriteThumbs; ++i) {
    int w = 35, h = 35;
    if ((i >= 6 && i <= 9) || (i >= 13 && i <= 16)) h = 34;
    if (i == 17) w = h = 32;
    c.SetSpriteThumb(i, platform::Bitmap(w, h, SpriteThumbColour(i)));
  }
  for (int i = 0; i < kBGThumbs; ++i)
    c.SetBGThumb(i, platform::Bitmap(kBGKinds[i].Thumb.Width, kBGKinds[i].Thumb.Height, BGThumbColour(i)));
  for (int i = 0; i < kSwatches; ++i)
    c.SetSwatchPicture(i, platform::Bitmap(10, 10, platform::FromWinColor(*c.SwatchColor(i))));
  return c;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

std::string SectionText(const std::string& data, const std::string& section) {
  const std::string header = "[" + section + "]\r\n";
  size_t b = data.find(header);
  if (b == std::string::npos) return {};
  size_t e = data.find("\r\n[", b + header.size() - 2);
  return data.substr(b, e == std::string::npos ? std::string::npos : e + 2 - b);
}

void ClickAt(QWidget* window, Qt::MouseButton button, QPoint at) {
  QTest::mouseClick(window->windowHandle(), button, {}, at);
}
