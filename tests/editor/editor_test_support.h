#pragma once
// Shared pieces of the editor tests: a running application for the windows,
// a catalogue with thumbnails of the real sizes, and comparisons of levels.
#include <QApplication>
#include <QString>
#include <ostream>
#include <string>

#include "editor/editor_model.h"
#include "level/catalogue.h"

// Creates the application on first use (offscreen unless told otherwise).
QApplication& TestApp();

// Constructed first in a fixture, so that windows made later find the application.
struct AppFirst {
  AppFirst() { TestApp(); }
};

// The thumbnail of each kind is one plain opaque colour, different per kind.
uint32_t SpriteThumbColour(int kind);  // 0xAARRGGBB
uint32_t BGThumbColour(int kind);
// MakeTestCatalogue's game pictures plus thumbnails and swatches of the real sizes.
Catalogue MakeEditorCatalogue();

// A file's whole contents.
std::string ReadWholeFile(const std::string& path);

// The text of one section as it stands in a profile file: its header line and
// the lines below it up to the next section.
std::string SectionText(const std::string& fileContents, const std::string& section);

// A click on a window at a point of it, as the window system delivers one:
// to whatever child lies there.
void ClickAt(class QWidget* window, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = {});
// A double click with the left button, delivered the same way.
void DoubleClickAt(class QWidget* window, QPoint at);
// The pointer moved over a widget to a point of it, no button held: the move
// is sent to it. (QTest's move of a widget only sets the platform's cursor,
// which sends nothing when the cursor stands there already, as it does when
// a test runs again in the same process.)
void MoveAt(class QWidget* widget, QPoint at);

// Readable test output for texts of the windows.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
