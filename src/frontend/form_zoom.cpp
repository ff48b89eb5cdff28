#include "frontend/form_zoom.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "platform/qt/display.h"
#include "platform/qt/game_window.h"

namespace frontend {

FormZoom::FormZoom(QWidget* form, QSize size, bool fullScreen) : QObject(form), form_(form), size_(size) {
  form_->installEventFilter(this);
  if (fullScreen) platform::InstallDisplayKeys(form_, [this] { ToggleFullScreen(); });
  else platform::InstallDisplayKeys(form_);
  connect(&platform::Zoom::Instance(), &platform::Zoom::Changed, this, &FormZoom::Apply);
  // A control on the stage that changes asks the window for an update; the
  // picture is taken again once the change's handler has returned.
  refresh_.setSingleShot(true);
  // An interval of 0 fires once the event loop is reached again, so several changes in one handler
  // lead to a single Render.
  refresh_.setInterval(0);
  connect(&refresh_, &QTimer::timeout, this, &FormZoom::Render);
}

void FormZoom::Place() {
  // The size is settled before the position, since the window is placed by the size it will have.
  if (!form_->property("varnokPlaced").toBool()) Apply();
  platform::PlaceGameWindow(form_);
}

bool FormZoom::Full() const { return form_->window()->isFullScreen(); }

void FormZoom::Apply() {
  if (Full()) {
    const QSize area = form_->screen() ? form_->screen()->geometry().size() : form_->size();
    scale_ = platform::FittingScale(size_, area);
    UseStage(true);
  } else {
    scale_ = platform::Zoom::Instance().ScaleFor(size_, form_->isVisible() ? form_->screen() : platform::GameScreen(),
                                                 form_);
    UseStage(scale_ > 1);
    platform::ResizeGameWindow(form_, size_ * scale_);
  }
  Render();
  form_->update();
}

void FormZoom::ToggleFullScreen() {
  if (platform::GameWindow* game = platform::GameWindow::Of(form_)) {
    // The game window goes full screen, or back, whatever stage it shows.
    game->ToggleFullScreen();
    if (!Full()) scale_ = 0;
    Apply();
    return;
  }
  if (!form_->isFullScreen()) {
    normal_ = form_->geometry();
    // Window managers keep tool windows out of full screen: an ordinary
    // window while it lasts.
    tool_ = form_->windowFlags().testFlag(Qt::Tool);
    if (tool_) form_->setWindowFlag(Qt::Tool, false);
    form_->setMinimumSize(0, 0);
    form_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form_->showFullScreen();
    Apply();
  } else {
    if (tool_) {
      form_->setWindowFlag(Qt::Tool, true);
      tool_ = false;
    }
    form_->showNormal();
    scale_ = 0;
    Apply();
    if (normal_.isValid()) form_->setGeometry(QRect(normal_.topLeft(), form_->size()));
  }
}

void FormZoom::UseStage(bool on) {
  if (on == (stage_ != nullptr)) return;
  QWidget* focus = form_->focusWidget();
  QWidget* from = on ? form_ : stage_;
  QWidget* to = nullptr;
  if (on) {
    stage_ = new QWidget(form_);
    stage_->setObjectName("stage");
    stage_->setPalette(form_->palette());
    stage_->setAutoFillBackground(form_->autoFillBackground());
    // Beside the window's own area, so it is never seen there.
    stage_->setGeometry(QRect(QPoint(-size_.width() - 64, 0), size_));
    to = stage_;
  } else {
    to = form_;
  }
  // In their order, so that the later ones stay on top.
  const auto children = from->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* c : children) {
    if (c == stage_) continue;
    const bool hidden = c->isHidden();
    c->setParent(to);
    // A control shown or hidden on the stage asks nobody for an update: the
    // picture is taken again all the same.
    if (on) c->installEventFilter(this);
    else c->removeEventFilter(this);
    c->setHidden(hidden);
  }
  if (on) {
    stage_->show();
  } else {
    refresh_.stop();
    delete stage_;
    stage_ = nullptr;
    picture_ = QImage();
  }
  if (focus) focus->setFocus();
}

void FormZoom::Render() {
  if (!stage_ || !form_->isVisible() || form_->isMinimized()) return;
  QImage next(size_, QImage::Format_RGB32);
  // A new QImage has undefined pixels, and any left unpainted would upset the comparison below.
  next.fill(form_->palette().color(QPalette::Window));
  stage_->render(&next);
  // This also ends a loop: the update below brings another UpdateRequest, which starts the refresh
  // timer and so calls Render again.
  if (next == picture_) return;
  picture_ = std::move(next);
  form_->update(PictureRect());
}

QRect FormZoom::PictureRect() const {
  const QSize shown = size_ * std::max(scale_, 1);
  if (!Full()) return QRect(QPoint(0, 0), shown);
  return QRect(QPoint((form_->width() - shown.width()) / 2, (form_->height() - shown.height()) / 2), shown);
}

QPoint FormZoom::StagePoint(QPoint p) const {
  const QRect r = PictureRect();
  if (!r.contains(p)) return QPoint(-1, -1);
  const int k = std::max(scale_, 1);
  // With the picture at (210, 90) and scale 3, the point (213, 95) is stage pixel (1, 1).
  return QPoint((p.x() - r.left()) / k, (p.y() - r.top()) / k);
}

bool FormZoom::PassMouse(QEvent* e) {
  auto* m = static_cast<QMouseEvent*>(e);
  const QPoint at = StagePoint(m->position().toPoint());
  QWidget* target = nullptr;
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
    if (at.x() < 0) return true;  // outside the picture: nothing
    target = stage_->childAt(at);
    pressed_ = target;
  } else if (e->type() == QEvent::MouseButtonRelease) {
    target = pressed_;
    if (!m->buttons()) pressed_ = nullptr;
  } else {
    target = pressed_;
  }
  if (!target) {
    // The form's own background: the form hears it at its laid-out pixels.
    if (at.x() < 0 || e->type() == QEvent::MouseMove) return true;
    // Let through by the filter as the one event it passes on: the filter
    // stays on, so what the form's handler changes (its colour as the title
    // comes) still reaches the stage.
    QMouseEvent own(e->type(), QPointF(at), m->globalPosition(), m->button(), m->buttons(), m->modifiers());
    QEvent* const outer = own_;
    own_ = &own;
    QCoreApplication::sendEvent(form_, &own);
    own_ = outer;
    return true;
  }
  const QPoint onStage = at.x() < 0 ? (m->position().toPoint() - PictureRect().topLeft()) / std::max(scale_, 1) : at;
  QMouseEvent passed(e->type(), QPointF(target->mapFrom(stage_, onStage)), m->globalPosition(), m->button(),
                     m->buttons(), m->modifiers());
  QCoreApplication::sendEvent(target, &passed);
  Render();
  return true;
}

bool FormZoom::eventFilter(QObject* watched, QEvent* e) {
  if (stage_ && watched->parent() == stage_) {
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && !refresh_.isActive()) refresh_.start();
    return false;
  }
  if (watched != form_) {
    // A stage of the game window: the window hears of the updates its
    // controls ask for.
    if (watched == window_ && e->type() == QEvent::UpdateRequest && stage_ && form_->isVisible() &&
        !refresh_.isActive())
      refresh_.start();
    return false;
  }
  switch (e->type()) {
    case QEvent::ParentChange:
      if (window_) window_->removeEventFilter(this);
      window_ = form_->window() != form_ ? form_->window() : nullptr;
      if (window_) window_->installEventFilter(this);
      return false;
    case QEvent::Show:
      // A stage of the game window takes the zoom and the full screen of the
      // moment each time it shows.
      if (platform::GameWindow::Of(form_)) {
        Apply();
        platform::PlaceGameWindow(form_);
        return false;
      }
      // Placed before the window system first maps it.
      if (!form_->property("varnokPlaced").toBool()) Place();
      else platform::PlaceGameWindow(form_);
      if (picture_.isNull()) Render();
      return false;
    case QEvent::Hide:
      // A hidden form's picture is taken again when it shows: a stage left
      // for the next one (the title for the level) holds none meanwhile.
      picture_ = QImage();
      return false;
    case QEvent::Resize:
      if (Full()) Apply();
      return false;
    case QEvent::PaletteChange:
      // The form's background is the stage's.
      if (stage_) {
        stage_->setPalette(form_->palette());
        stage_->setAutoFillBackground(form_->autoFillBackground());
        refresh_.start();
      }
      return false;
    case QEvent::UpdateRequest:
      if (stage_ && !refresh_.isActive()) refresh_.start();
      return false;
    case QEvent::Paint: {
      if (!stage_) return false;
      QPainter p(form_);
      const QRect r = PictureRect();
      const QRegion around = QRegion(form_->rect()) - r;
      for (const QRect& a : around) p.fillRect(a, Full() ? QColor(Qt::black) : form_->palette().color(QPalette::Window));
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      if (!picture_.isNull()) p.drawImage(r, picture_);
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return stage_ && e != own_ ? PassMouse(e) : false;
    default:
      return false;
  }
}

}  // namespace frontend
