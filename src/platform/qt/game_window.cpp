#include "platform/qt/game_window.h"

#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <cstring>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include "platform/qt/display.h"

namespace platform {

// A press that only brings the game window forward does nothing else. The
// window manager hands the window the focus (WM_TAKE_FOCUS) with the time of
// the event that asked for it; a press on the window no later than that is
// the one that did, and it goes, with its release, before anything sees it.
class GameWindow::ActivationClicks final : public QAbstractNativeEventFilter {
 public:
  explicit ActivationClicks(GameWindow& window) : window_(window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    protocols_ = Atom(c, "WM_PROTOCOLS");
    takeFocus_ = Atom(c, "WM_TAKE_FOCUS");
    // The mouse comes as events of the input extension where the server has it.
    constexpr const char* kInput = "XInputExtension";
    if (auto* r = xcb_query_extension_reply(c, xcb_query_extension(c, std::strlen(kInput), kInput), nullptr)) {
      if (r->present) inputOpcode_ = r->major_opcode;
      free(r);
    }
    qGuiApp->installNativeEventFilter(this);
  }
  ~ActivationClicks() override {
    if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const uint32_t self = static_cast<uint32_t>(window_.internalWinId());
    switch (e->response_type & 0x7F) {
      case XCB_CLIENT_MESSAGE: {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->window == self && m->format == 32 && m->type == protocols_ && m->data.data32[0] == takeFocus_ &&
            m->data.data32[1] != XCB_CURRENT_TIME) {
          // A window manager hands the focus over on every click; only one
          // that the window did not have before counts.
          focusTime_ = m->data.data32[1];
          focusNew_ = gainedFocus_ || !focused_;
          gainedFocus_ = false;
        }
        return false;
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT: {
        const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
        if (f->event != self || f->detail == XCB_NOTIFY_DETAIL_POINTER || f->mode == XCB_NOTIFY_MODE_GRAB ||
            f->mode == XCB_NOTIFY_MODE_UNGRAB)
          return false;
        const bool in = (e->response_type & 0x7F) == XCB_FOCUS_IN;
        if (in && !focused_) gainedFocus_ = true;
        if (!in) gainedFocus_ = false;
        focused_ = in;
        return false;
      }
      case XCB_BUTTON_PRESS: {
        const auto* b = reinterpret_cast<const xcb_button_press_event_t*>(e);
        return b->event == self && Press(b->detail, b->time);
      }
      case XCB_MOTION_NOTIFY:
      case XCB_KEY_PRESS:
        gainedFocus_ = false;
        return false;
      case XCB_BUTTON_RELEASE: {
        const auto* b = reinterpret_cast<const xcb_button_release_event_t*>(e);
        return b->event == self && Release(b->detail);
      }
      case XCB_GE_GENERIC: {
        const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        if (!inputOpcode_ || g->extension != inputOpcode_) return false;
        if (g->event_type == XCB_INPUT_MOTION || g->event_type == XCB_INPUT_KEY_PRESS) {
          gainedFocus_ = false;  // the player did something since the focus came
          return false;
        }
        if (g->event_type != XCB_INPUT_BUTTON_PRESS && g->event_type != XCB_INPUT_BUTTON_RELEASE) return false;
        const auto* b = reinterpret_cast<const xcb_input_button_press_event_t*>(e);
        if (b->event != self) return false;
        return g->event_type == XCB_INPUT_BUTTON_PRESS ? Press(b->detail, b->time) : Release(b->detail);
      }
      default:
        return false;
    }
  }

 private:
  // Whether the press goes: the first one since the focus came, no later than it.
  bool Press(uint32_t button, uint32_t time) {
    const bool activating = focusNew_ && static_cast<int32_t>(time - focusTime_) <= 0;
    focusNew_ = false;
    if (!activating || button >= 32) return false;
    dropping_ |= 1u << button;
    ++window_.swallowed_;
    return true;
  }
  bool Release(uint32_t button) {
    if (button >= 32 || !(dropping_ & (1u << button))) return false;
    dropping_ &= ~(1u << button);
    return true;
  }

  static xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(r);
    return a;
  }

  GameWindow& window_;
  xcb_atom_t protocols_ = XCB_ATOM_NONE, takeFocus_ = XCB_ATOM_NONE;
  uint8_t inputOpcode_ = 0;
  uint32_t focusTime_ = 0;
  bool focusNew_ = false;  // focus was handed over anew, and no press has come since
  bool focused_ = false;      // the window has the keyboard focus
  bool gainedFocus_ = false;  // it came since the last hand-over
  uint32_t dropping_ = 0;  // the buttons whose release goes with a swallowed press
};

GameWindow::~GameWindow() = default;

GameWindow::GameWindow()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName("varnokGameWindow");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  activationClicks_ = std::make_unique<ActivationClicks>(*this);
}

GameWindow* GameWindow::Of(const QWidget* w) { return w ? qobject_cast<GameWindow*>(w->window()) : nullptr; }

void GameWindow::Adopt(QWidget* stage) {
  const QString title = stage->windowTitle();
  stage->setParent(this, Qt::Widget);
  stage->setWindowTitle(title);
  stage->hide();
  stage->move(0, 0);
  stage->installEventFilter(this);
  stages_.emplace_back(stage);
}

QWidget* GameWindow::Stage() const { return current_ && !current_->isHidden() ? current_.data() : nullptr; }

void GameWindow::ShowQuietly(QWidget* stage) {
  quiet_ = true;
  stage->show();
  quiet_ = false;
}

void GameWindow::TakeUp(QWidget* stage) {
  current_ = stage;
  left_ = QPixmap();
  for (const QPointer<QWidget>& s : stages_)
    if (s && s != stage && !s->isHidden()) s->hide();
  setWindowTitle(stage->windowTitle());
  setFocusProxy(stage);
  showPending_ = !isVisible();
  showQuiet_ = quiet_;
  FitToStage();
  // A level shows once it knows its size.
  if (showPending_ && !stage->property(kSizePending).toBool()) Reveal();
  if (!quiet_) {
    raise();
    activateWindow();
  }
  stage->setFocus();
  update();
}

void GameWindow::Reveal() {
  showPending_ = false;
  setAttribute(Qt::WA_ShowWithoutActivating, showQuiet_);
  show();
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  if (!showQuiet_) {
    raise();
    activateWindow();
  }
}

void GameWindow::FitToStage() {
  if (isVisible()) showPending_ = false;
  QWidget* s = Stage();
  if (!s) return;
  if (isFullScreen()) {
    s->setMinimumSize(0, 0);
    s->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    s->setGeometry(rect());
    return;
  }
  // A stage that still fills the screen it filled full screen has yet to
  // take its own size again, and a level its level's: the window follows
  // once it has.
  if (s->minimumSize() != s->maximumSize() || s->property(kSizePending).toBool()) return;
  s->move(0, 0);
  const QRect before = geometry();
  if (restCentre_ && isVisible()) {
    const QPoint centre = *restCentre_;
    restCentre_.reset();
    ResizeGameWindowAround(this, s->size(), centre);
  } else {
    ResizeGameWindow(this, s->size());
  }
  if (isVisible() && property("varnokPlaced").toBool() && geometry() != before) {
    asked_ = geometry();
    askedAt_.start();
  }
  if (!isVisible() && showPending_) Reveal();
}

void GameWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (!asked_.isValid() || isFullScreen()) return;
  const QRect asked = std::exchange(asked_, QRect());
  if (askedAt_.elapsed() < 1000 && geometry().size() == asked.size() && geometry().topLeft() != asked.topLeft())
    setGeometry(asked);
}

void GameWindow::ToggleFullScreen() {
  if (!isFullScreen()) {
    restCentre_ = geometry().center();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    showFullScreen();
    FitToStage();
  } else {
    // The stage takes its size again, and the window its own around the
    // centre it had before.
    showNormal();
    if (!restCentre_) restCentre_ = geometry().center();
  }
}

bool GameWindow::eventFilter(QObject* watched, QEvent* e) {
  auto* stage = qobject_cast<QWidget*>(watched);
  if (!stage || stage->parentWidget() != this) return false;
  switch (e->type()) {
    case QEvent::ShowToParent:
      TakeUp(stage);
      break;
    case QEvent::HideToParent:
      // Until the next stage shows, the window keeps the last picture of this one.
      if (stage == current_) {
        left_ = stage->grab();
        update();
      }
      break;
    case QEvent::WindowTitleChange:
      if (stage == current_) setWindowTitle(stage->windowTitle());
      break;
    default:
      break;
  }
  return false;
}

void GameWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (isFullScreen()) FitToStage();
}

void GameWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  PlaceGameWindow(this);
}

void GameWindow::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), Qt::black);
  if (!Stage() && !left_.isNull()) p.drawPixmap(0, 0, left_);
}

void GameWindow::closeEvent(QCloseEvent* e) {
  // The stage says what closing means: the title ends the program, the
  // loading screen and the level lead back to the title.
  e->ignore();
  if (QWidget* s = Stage()) s->close();
}

}  // namespace platform
