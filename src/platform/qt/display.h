#pragma once
// How the game's windows stand on the player's screen: the whole-number zoom
// they show their pictures at (kept per user in settings.ini, key ZOOM of
// section GEN), the keys that change it or go full screen (the full-screen
// choice kept there too), and where a new window opens.
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QScreen;
class QWidget;

namespace platform {

// The largest whole scale at which a picture of the given size fits into the
// area, at least 1.
int FittingScale(QSize picture, QSize area);

// The scale chosen when the player has chosen none: the largest one at which
// the tallest game window takes no more than about 80 % of the screen's height
// and fits its width.
int DefaultScale(QSize screen);

// The zoom of the game windows, one for the whole program.
class Zoom : public QObject {
  Q_OBJECT
 public:
  static Zoom& Instance();

  // The scale the player chose (read once from the settings file, or from an
  // older display.ini when that has none), or the default for the screen
  // when none was chosen.
  int Level(const QScreen* screen);
  // The scale a window whose picture is `picture` pixels shows at on the
  // screen: Level, but never more than fits the screen's free area with the
  // window's frame (or the start-up window's) around it.
  int ScaleFor(QSize picture, const QScreen* screen, const QWidget* window = nullptr);
  // One step up or down from a window, within 1 and what fits its screen;
  // kept in the settings file. Returns whether the level changed.
  bool Step(int delta, const QWidget* window);
  // Forgets what was read, so that the settings file is read again (tests).
  void Reload();

 signals:
  void Changed();

 private:
  int chosen_ = -1;  // -1: not read yet; 0: none chosen
};

// The game windows' own keys on a window: Ctrl+Plus and Ctrl+Minus zoom;
// when toggleFullScreen is given, F11 and Alt+Enter call it, and Escape does
// while the window is full screen; whether the window is then full screen is
// kept as the player's choice. The keys never reach the window itself.
void InstallDisplayKeys(QWidget* window, std::function<void()> toggleFullScreen = {});

// The screen the game's windows open on: the start-up window's, else the
// screen under the mouse pointer, else the primary one.
QScreen* GameScreen();

// Where a window with a client area of clientSize opens: centred on the
// screen's free area with its frame wholly inside it (as far as it fits).
// frameMargins: the frame's left, top, right and bottom widths.
QRect CentredClientRect(QSize clientSize, const QRect& available, const QMargins& frameMargins);

// Places a game window that is about to be shown: centred on GameScreen() the
// first time, and afterwards only when it would stand partly off its screen.
void PlaceGameWindow(QWidget* window);

// Keeps a shown window's centre where it was while its size changes to
// clientSize, within its screen.
// A stage of the game window takes the size, and the window with it.
void ResizeGameWindow(QWidget* window, QSize clientSize);
// The same around a given centre (the window's own may not be known yet).
void ResizeGameWindowAround(QWidget* window, QSize clientSize, QPoint centre);

}  // namespace platform
