#include "platform/qt/display.h"

#include "platform/qt/game_window.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <string>

#include "platform/player_settings.h"
#include "platform/user_files.h"

namespace platform {
namespace {

// The tallest and the widest of the game windows at their own size (the
// level window of the usual field, the loading screen).
constexpr QSize kLargestWindow(537, 396);
constexpr int kMaxScale = 16;

// The zoom is kept with the player's other settings; display.ini is where an
// earlier version kept it, read only while settings.ini has no zoom of its own.
constexpr const char* kZoomSection = "GEN";
constexpr const char* kZoomKey = "ZOOM";
constexpr const char* kOldDisplayFile = "display.ini";

// A whole scale of at least 1 (held at the largest), else 0: none chosen.
int ChosenScale(const std::string& text) {
  bool ok = false;
  const int v = QString::fromStdString(text).trimmed().toInt(&ok);
  return ok && v >= 1 ? std::min(v, kMaxScale) : 0;
}

QMargins FrameOf(const QWidget* w) {
  if (w) w = w->window();
  if (!w || !w->isVisible()) return {};
  const QRect f = w->frameGeometry(), c = w->geometry();
  return QMargins(c.left() - f.left(), c.top() - f.top(), f.right() - c.right(), f.bottom() - c.bottom());
}

// The window the game's stages show in, else a start-up window of its own.
QWidget* StartUpWindow() {
  QWidget* intro = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<GameWindow*>(w)) return w;
    if (w->objectName() == QLatin1String("frmIntro")) intro = w;
  }
  return intro;
}

// The frame a window will get: its own once shown, else the start-up window's.
QMargins ExpectedFrame(const QWidget* w) {
  QMargins m = FrameOf(w);
  if (m.isNull()) m = FrameOf(StartUpWindow());
  return m;
}

// The room a window's client area has on the screen: the free area less the
// frame the window manager puts around it.
QSize FreeArea(const QScreen* screen, const QWidget* window) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return QSize(1280, 800);
  const QMargins m = ExpectedFrame(window);
  // With 1920x1040 free and a frame of 1, 30, 1 and 1 pixels, this leaves 1918x1009.
  return screen->availableGeometry().size() - QSize(m.left() + m.right(), m.top() + m.bottom());
}

class DisplayKeys final : public QObject {
 public:
  // The window is the filter's parent, so the filter is deleted along with it and does not go on
  // watching for a window that is gone.
  DisplayKeys(QWidget* window, std::function<void()> toggle) : QObject(window), window_(window), toggle_(std::move(toggle)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    // Keys go to the control that has the focus: any one of this window's
    // (or of this stage's, when it shows in the game window).
    if (!watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != window_ && !window_->isAncestorOf(target)) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    int zoom = 0;
    bool full = false;
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
      if (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Equal) zoom = 1;
      if (k->key() == Qt::Key_Minus || k->key() == Qt::Key_Underscore) zoom = -1;
    }
    if (toggle_) {
      if (k->key() == Qt::Key_F11 && mods == Qt::NoModifier) full = true;
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::AltModifier) full = true;
      if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier && window_->window()->isFullScreen()) full = true;
    }
    if (!zoom && !full) return false;
    // Claimed before any shortcut or the window sees it; acted on at the press.
    e->accept();
    if (e->type() == QEvent::KeyPress && !k->isAutoRepeat()) {
      if (zoom) Zoom::Instance().Step(zoom, window_);
      if (full) {
        toggle_();
        // The player's choice, kept for the levels to come and the next run.
        platform::KeepFullScreen(window_->window()->isFullScreen());
      }
    }
    return true;
  }

 private:
  QWidget* window_;
  std::function<void()> toggle_;
};

}  // namespace

// Division rounds down, so a 537x396 picture in 1918x1009 gives the smaller of 3 and 2, which is
// 2. A picture larger than the area still gets 1.
int FittingScale(QSize picture, QSize area) {
  if (picture.width() <= 0 || picture.height() <= 0) return 1;
  const int k = std::min(area.width() / picture.width(), area.height() / picture.height());
  return std::clamp(k, 1, kMaxScale);
}

// A 1920x1080 screen gives 864 / 396 = 2 by height and 1920 / 537 = 3 by width, so the scale is 2.
int DefaultScale(QSize screen) {
  const int byHeight = screen.height() * 4 / 5 / kLargestWindow.height();
  const int byWidth = screen.width() / kLargestWindow.width();
  return std::clamp(std::min(byHeight, byWidth), 1, kMaxScale);
}

Zoom& Zoom::Instance() {
  static Zoom* zoom = new Zoom;
  return *zoom;
}

void Zoom::Reload() { chosen_ = -1; }

int Zoom::Level(const QScreen* screen) {
  if (chosen_ < 0) {
    UserFile ini(kPlayerSettingsFile);
    const std::string own = ini.Read(kZoomSection, kZoomKey);
    if (!own.empty()) {
      chosen_ = ChosenScale(own);
    } else {
      // A zoom chosen before settings.ini held it carries over, once: copied
      // there, and display.ini left as it is. A copy that cannot be saved is
      // said, and the old file is read again next time.
      const UserFile old(kOldDisplayFile);
      chosen_ = ChosenScale(old.Read("display", "zoom"));
      if (chosen_ > 0 && ini.Write(kZoomSection, kZoomKey, std::to_string(chosen_))) ini.Save();
    }
  }
  if (chosen_ > 0) return chosen_;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return DefaultScale(screen ? screen->geometry().size() : QSize(1280, 800));
}

int Zoom::ScaleFor(QSize picture, const QScreen* screen, const QWidget* window) {
  return std::min(Level(screen), FittingScale(picture, FreeArea(screen, window)));
}

bool Zoom::Step(int delta, const QWidget* window) {
  const QScreen* screen = window ? window->screen() : nullptr;
  const int most = FittingScale(kLargestWindow, FreeArea(screen, window));
  const int now = std::min(Level(screen), most);
  const int next = std::clamp(now + delta, 1, most);
  if (next == Level(screen)) return false;
  chosen_ = next;
  // Kept with the rest of the file; a file that cannot take it is said, and
  // the zoom holds for this run all the same.
  UserFile ini(kPlayerSettingsFile);
  if (ini.Write(kZoomSection, kZoomKey, std::to_string(next))) ini.Save();
  emit Changed();
  return true;
}

void InstallDisplayKeys(QWidget* window, std::function<void()> toggleFullScreen) {
  if (!QCoreApplication::instance()) return;
  // The filter sits on the application, since a filter on the window alone would miss keys sent to
  // its child controls. Without an application object nothing is installed.
  QCoreApplication::instance()->installEventFilter(new DisplayKeys(window, std::move(toggleFullScreen)));
}

QScreen* GameScreen() {
  if (QWidget* intro = StartUpWindow(); intro && intro->isVisible() && intro->screen()) return intro->screen();
  if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) return s;
  return QGuiApplication::primaryScreen();
}

// A 537x396 client with a frame of 1, 30, 1 and 1 is 539x427 outside; in a 1920x1040 area at 0,0
// the frame starts at 690,306 and the client at 691,336.
QRect CentredClientRect(QSize client, const QRect& area, const QMargins& m) {
  const QSize outer(client.width() + m.left() + m.right(), client.height() + m.top() + m.bottom());
  int left = area.left() + (area.width() - outer.width()) / 2;
  int top = area.top() + (area.height() - outer.height()) / 2;
  // Wholly inside where it fits; the title bar stays on screen where it does not.
  left = std::max(area.left(), std::min(left, area.right() + 1 - outer.width()));
  // QRect's bottom() is the last row inside, hence the + 1. The outer max wins when the window is
  // taller than the area.
  top = std::max(area.top(), std::min(top, area.bottom() + 1 - outer.height()));
  return QRect(QPoint(left + m.left(), top + m.top()), client);
}

void PlaceGameWindow(QWidget* w) {
  if (!w->isWindow()) {
    // A stage: its window places itself when it first shows.
    w = w->window();
    if (!w->isVisible()) return;
  }
  if (w->isFullScreen()) return;
  const bool placed = w->property("varnokPlaced").toBool();
  QScreen* screen = placed && w->screen() ? w->screen() : GameScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins m = ExpectedFrame(w);
  const QRect outer = w->geometry().marginsAdded(m);
  if (placed && area.contains(outer)) return;
  w->setProperty("varnokPlaced", true);
  w->setGeometry(CentredClientRect(w->size(), area, m));
}

void ResizeGameWindow(QWidget* w, QSize client) {
  if (!w->isWindow()) {
    // A stage of the game window: full screen it fills the window; in a
    // window the window takes the size of the stage it shows.
    GameWindow* g = GameWindow::Of(w);
    const bool shown = g && g->Stage() == w;
    if (shown && g->isFullScreen()) return;
    if (w->size() != client || w->minimumSize() != w->maximumSize()) w->setFixedSize(client);
    if (shown) g->FitToStage();
    return;
  }
  if (w->size() == client) return;
  ResizeGameWindowAround(w, client, w->geometry().center());
}

void ResizeGameWindowAround(QWidget* w, QSize client, QPoint centre) {
  if (!w->isVisible() || w->isFullScreen() || !w->property("varnokPlaced").toBool()) {
    w->setFixedSize(client);
    return;
  }
  QScreen* screen = w->screen() ? w->screen() : GameScreen();
  if (!screen) {
    w->setFixedSize(client);
    return;
  }
  const QRect area = screen->availableGeometry();
  const QMargins m = ExpectedFrame(w);
  QRect r(QPoint(0, 0), client);
  r.moveCenter(centre);
  const QRect inside = CentredClientRect(client, area, m);
  const QRect outer = r.marginsAdded(m);
  if (!area.contains(outer)) {
    // Pushed back inside, along each side only as far as needed.
    const int dx = std::max(area.left() - outer.left(), 0) - std::max(outer.right() - area.right(), 0);
    const int dy = std::max(area.top() - outer.top(), 0) - std::max(outer.bottom() - area.bottom(), 0);
    r.translate(dx, dy);
    if (outer.width() > area.width()) r.moveLeft(inside.left());
    if (outer.height() > area.height()) r.moveTop(inside.top());
  }
  // Size and place in one request, with the old fixed size lifted first: a
  // window manager that took the size on its own would keep the top left.
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->setGeometry(r);
  w->setFixedSize(client);
}

}  // namespace platform
