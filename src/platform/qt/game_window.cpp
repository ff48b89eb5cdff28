#include "platform/qt/game_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <utility>

#include "platform/qt/display.h"

namespace platform {

GameWindow::GameWindow()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName("varnokGameWindow");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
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
