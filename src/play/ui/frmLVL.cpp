#include "play/ui/frmLVL.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "level/loader.h"
#include "level/session.h"
#include "platform/qt/codec.h"
#include "play/ui/pixel_scale.h"

frmLVL::frmLVL(const Catalogue& pictures, platform::Clock& clock, platform::Navigator& nav, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      game_(pictures, *this, nav),
      clock_(clock),
      feedback_(pictures) {
  setWindowTitle(QString::fromStdString(game_.S.Caption));
  SetClientSize(game_.S.OuterWidthTwips / kTwipsPerPixel, game_.S.OuterHeightTwips / kTwipsPerPixel);
  setAttribute(Qt::WA_OpaquePaintEvent);
  shakePicture_ = QGuiApplication::platformName().startsWith("wayland");
  frameTimer_.setSingleShot(true);
  frameTimer_.setTimerType(Qt::PreciseTimer);
  connect(&frameTimer_, &QTimer::timeout, this, &frmLVL::Pass);
}

void frmLVL::ShowForLevel() {
  // A level still running gives way to the new one: its frames stop here and
  // the activation loads over its state.
  frameTimer_.stop();
  loadPending_ = true;
  show();
  raise();
  activateWindow();
  // The activation loads the level once the showing handler has returned.
  QTimer::singleShot(0, this, &frmLVL::Activate);
}

void frmLVL::Activate() {
  // Coming back to the window while its level runs loads nothing again: only
  // a level start does.
  if (!loadPending_) return;
  loadPending_ = false;
  levelShown_ = true;
  // The loading screen has made sure the file can be read.
  game_.Activate(Session().CurrentLevelFile);
  ScheduleNextPass();
}

void frmLVL::ScheduleNextPass() {
  if (!game_.S.Running || loadPending_) return;
  const int64_t wait = game_.NextFrameAt() - clock_.NowMs();
  frameTimer_.start(static_cast<int>(std::clamp<int64_t>(wait, 0, 1000)));
}

void frmLVL::Pass() {
  if (!game_.S.Running) return;
  if (game_.GameLoopPass(clock_.NowMs())) {
    // The event step: presses waiting now reach the game before the frame is shown.
    EventStep();
    Refresh();
  }
  ScheduleNextPass();
}

void frmLVL::SetClientSize(int widthPx, int heightPx) {
  if (widthPx <= 0 || heightPx <= 0) return;
  sceneWidth_ = widthPx;
  sceneHeight_ = heightPx;
  ApplySize();
}

void frmLVL::ApplySize() {
  if (sceneWidth_ <= 0 || sceneHeight_ <= 0) return;
  setFixedSize(play_ui::ClientSizeFor(QSize(sceneWidth_, sceneHeight_), devicePixelRatioF()));
}

void frmLVL::SetCaption(const std::string& caption) { setWindowTitle(platform::FromCp1252(caption)); }

int32_t frmLVL::WindowLeft() {
  return shakePicture_ ? pictureOffset_.x() * kTwipsPerPixel : x() * kTwipsPerPixel;
}
int32_t frmLVL::WindowTop() {
  return shakePicture_ ? pictureOffset_.y() * kTwipsPerPixel : y() * kTwipsPerPixel;
}

bool frmLVL::MoveTo(int32_t leftTwips, int32_t topTwips) {
  if (isMinimized()) return false;
  if (shakePicture_) {
    pictureOffset_ = QPoint(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel);
    return true;
  }
  move(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel);
  return true;
}

void frmLVL::HideWindow() {
  frameTimer_.stop();
  levelShown_ = false;
  hide();
}

void frmLVL::EventStep() {
  if (inEventStep_) return;
  inEventStep_ = true;
  QCoreApplication::processEvents();
  inEventStep_ = false;
}

void frmLVL::Refresh() { update(); }

bool frmLVL::event(QEvent* e) {
  // Moved to a screen of another density: keep the whole-factor size. The
  // native window exists once the window is first shown. The size is set
  // once the move is over, or the move's own geometry would undo it.
  if (e->type() == QEvent::Show && !screenWatch_ && windowHandle())
    screenWatch_ = connect(windowHandle(), &QWindow::screenChanged, this, [this] { ApplySize(); }, Qt::QueuedConnection);
  return QWidget::event(e);
}

void frmLVL::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0x80, 0));
  const platform::Bitmap& img = game_.Image;
  if (img.Empty()) return;
  const QImage view(reinterpret_cast<const uchar*>(img.pixels.data()), img.width, img.height, img.width * 4,
                    QImage::Format_RGB32);
  play_ui::PaintScene(p, devicePixelRatioF(), view, DrawnOffset());
  if (feedbackShown_) {
    p.setWorldTransform(play_ui::SceneTransform(devicePixelRatioF(), DrawnOffset()));
    feedback_.Paint(p, game_);
  }
  if (cursorRatio_ != devicePixelRatioF()) {
    cursorRatio_ = devicePixelRatioF();
    setCursor(play_ui::CrosshairCursor(cursorRatio_));
  }
}

QPoint frmLVL::DrawnOffset() const {
  return feedbackShown_ ? pictureOffset_ + play_ui::FeedbackLayer::Jolt(game_) : pictureOffset_;
}

void frmLVL::mousePressEvent(QMouseEvent* e) {
  if (!levelShown_) return;
  int16_t button = 2;  // any other button counts as the right one
  switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
  }
  // A press lands on what is drawn under it, jolted or not.
  const QPointF pos = play_ui::ScenePoint(e->position(), devicePixelRatioF(), DrawnOffset());
  game_.MouseDown(button, 0, pos.x(), pos.y());
  // Its effects show at once, over the frame already shown.
  if (feedbackShown_ && play_ui::FeedbackLayer::Busy(game_)) update();
}

void frmLVL::closeEvent(QCloseEvent* e) {
  frameTimer_.stop();
  levelShown_ = false;
  loadPending_ = false;
  game_.Unload();
  e->accept();
}
