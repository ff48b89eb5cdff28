/*
 * Builds what the editor tests run on: a catalogue of plain-coloured pictures, text read back from
 * level files, and mouse events. TestApp dereferences qApp, so a QApplication must exist before
 * the call. Clicks go to the window's native handle, which must have been created, and Qt finds
 * the child under the point; a move goes straight to the widget given.
 */
#include "editor_test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "support/fake_seams.h"

QApplication& TestApp() { return *qApp; }

// The kind goes into the red byte: kind 6 gives 0x40 + 48 = 0x70, so 0xFF700020. Red stays within
// its byte up to kind 23.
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
  // The search starts at the header's own line break, so an empty section directly followed by
  // another ends at once and does not swallow its neighbour.
  size_t e = data.find("\r\n[", b + header.size() - 2);
  return data.substr(b, e == std::string::npos ? std::string::npos : e + 2 - b);
}

void ClickAt(QWidget* window, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods) {
  QTest::mouseClick(window->windowHandle(), button, mods, at);
}

void DoubleClickAt(QWidget* window, QPoint at) { QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at); }

void MoveAt(QWidget* widget, QPoint at) {
  QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QApplication::sendEvent(widget, &e);
}
