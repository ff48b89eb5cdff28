#include "play/ui/frmLVL.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <tuple>
#include <utility>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "level/loader.h"
#include "level/session.h"
#include "platform/qt/codec.h"
#include "platform/qt/display.h"
#include "platform/player_settings.h"
#include "play/event_sounds.h"
#include "platform/qt/game_window.h"

frmLVL::frmLVL(const Catalogue& pictures, platform::Clock& clock, platform::Navigator& nav, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      game_(pictures, *this, nav),
      clock_(clock),
      feedback_(pictures) {
  ConnectEventSounds(game_);
  game_.OnLastFrame = [this] {
    const platform::Bitmap& img = game_.Image;
    lastFrame_ = img.Empty() ? QImage()
                             : QImage(reinterpret_cast<const uchar*>(img.pixels.data()), img.width, img.height,
                                      img.width * 4, QImage::Format_RGB32)
                                   .copy();
  };
  setWindowTitle(QString::fromStdString(game_.S.Caption));
  SetClientSize(game_.S.OuterWidthTwips / kTwipsPerPixel, game_.S.OuterHeightTwips / kTwipsPerPixel);
  setAttribute(Qt::WA_OpaquePaintEvent);
  shakePicture_ = QGuiApplication::platformName().startsWith("wayland");
  frameTimer_.setSingleShot(true);
  frameTimer_.setTimerType(Qt::PreciseTimer);
  connect(&frameTimer_, &QTimer::timeout, this, &frmLVL::Pass);
  platform::InstallDisplayKeys(this, [this] { ToggleFullScreen(); });
  connect(&platform::Zoom::Instance(), &platform::Zoom::Changed, this, [this] {
    KeepingShakeRest([this] { ApplySize(); });
  });
}

void frmLVL::keyPressEvent(QKeyEvent* e) {
  if (gameOver_) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Choose(GameOverChoice::Retry);
    if (e->key() == Qt::Key_Escape) return Choose(GameOverChoice::Title);
  }
  if (e->key() == Qt::Key_M && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !e->isAutoRepeat()) {
    platform::ToggleMute();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void frmLVL::ShowForLevel() {
  // A level still running gives way to the new one: its frames stop here and
  // the activation loads over its state.
  frameTimer_.stop();
  loadPending_ = true;
  // The path is taken now: what the session says later is not this level's.
  pendingPath_ = Session().LevelPath;
  ApplySize();
  // In the game window, the window takes the level's size at the load, not
  // the last level's on the way.
  if (platform::GameWindow::Of(this)) setProperty(platform::GameWindow::kSizePending, true);
  platform::PlaceGameWindow(this);
  show();
  // The player's choice to play full screen or not, taken up as each level
  // starts (the full-screen keys keep it; Options may have changed it since).
  if (platform::CurrentPlayerSettings().FullScreen != Full()) ToggleFullScreen();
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
  setProperty(platform::GameWindow::kSizePending, false);
  // The loading screen has made sure the file can be read.
  game_.Activate(pendingPath_);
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

bool frmLVL::Full() const { return window()->isFullScreen(); }

void frmLVL::ApplySize() {
  if (sceneWidth_ <= 0 || sceneHeight_ <= 0) return;
  if (Full()) {
    update();
    return;
  }
  const QSize scene(sceneWidth_, sceneHeight_);
  const qreal dpr = devicePixelRatioF();
  zoom_ = platform::Zoom::Instance().ScaleFor(play_ui::ClientSizeFor(scene, dpr),
                                              isVisible() ? screen() : platform::GameScreen(), this);
  platform::ResizeGameWindow(this, play_ui::ClientSizeFor(scene, dpr, zoom_));
  update();
}

play_ui::Presentation frmLVL::Presenting() const {
  if (Full()) return play_ui::Filling(QSize(sceneWidth_, sceneHeight_), size(), devicePixelRatioF());
  return play_ui::Windowed(devicePixelRatioF(), zoom_);
}

template <typename Change>
void frmLVL::KeepingShakeRest(Change change) {
  const bool shaking = game_.ShakeRestKnown;
  if (shaking) MoveTo(game_.ShakeRestLeft, game_.ShakeRestTop);
  change();
  if (shaking) {
    game_.ShakeRestLeft = WindowLeft();
    game_.ShakeRestTop = WindowTop();
  }
}

void frmLVL::ToggleFullScreen() {
  KeepingShakeRest([this] {
    if (platform::GameWindow* game = platform::GameWindow::Of(this)) {
      // The game window goes full screen, or back, and this stage with it.
      const bool going = !game->isFullScreen();
      if (going) pictureOffset_ = QPoint();
      game->ToggleFullScreen();
      if (!going) {
        if (!shakePicture_) pictureOffset_ = QPoint();
        ApplySize();
      }
      return;
    }
    if (!isFullScreen()) {
      normalGeometry_ = geometry();
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      pictureOffset_ = QPoint();
      showFullScreen();
    } else {
      showNormal();
      if (!shakePicture_) pictureOffset_ = QPoint();
      ApplySize();
      if (normalGeometry_.isValid()) setGeometry(QRect(normalGeometry_.topLeft(), size()));
    }
  });
  update();
}

void frmLVL::SetCaption(const std::string& caption) { setWindowTitle(platform::FromCp1252(caption)); }

// The rules place the window by its client area, in game pixels: the frame
// the window manager adds around it never enters the figures, so a window
// hidden and shown again (when the frame may not be known yet) stays put.
namespace {
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

// The window is the game window this stage shows in, or the level's own.
int32_t frmLVL::WindowLeft() {
  return ShakesPicture() ? pictureOffset_.x() * kTwipsPerPixel
                         : FloorDiv(window()->geometry().x(), zoom_) * kTwipsPerPixel;
}
int32_t frmLVL::WindowTop() {
  return ShakesPicture() ? pictureOffset_.y() * kTwipsPerPixel
                         : FloorDiv(window()->geometry().y(), zoom_) * kTwipsPerPixel;
}

bool frmLVL::MoveTo(int32_t leftTwips, int32_t topTwips) {
  QWidget* top = window();
  if (top->isMinimized()) return false;
  if (ShakesPicture()) {
    pictureOffset_ = QPoint(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel);
    update();
    return true;
  }
  // Game pixels stand for zoom_ screen pixels each; the part of the place
  // that is no whole game pixel stays as it is.
  const QRect now = top->geometry();
  const QPoint keep(now.x() - FloorDiv(now.x(), zoom_) * zoom_, now.y() - FloorDiv(now.y(), zoom_) * zoom_);
  const QPoint at(leftTwips / kTwipsPerPixel * zoom_ + keep.x(), topTwips / kTwipsPerPixel * zoom_ + keep.y());
  top->setGeometry(QRect(at, top->size()));
  return true;
}

void frmLVL::ComeToRest() {
  // A shake cut short leaves the window where it stood: the window may show
  // another stage next.
  if (game_.ShakeRestKnown && MoveTo(game_.ShakeRestLeft, game_.ShakeRestTop)) game_.ShakeRestKnown = false;
}

void frmLVL::HideWindow() {
  frameTimer_.stop();
  levelShown_ = false;
  ComeToRest();
  hide();
}

void frmLVL::EventStep() {
  if (inEventStep_) return;
  inEventStep_ = true;
  QCoreApplication::processEvents();
  inEventStep_ = false;
}

void frmLVL::Refresh() {
  // Only what the frame wrote is painted again, and where the effects over
  // it are and were; the rest of the window still shows it. A picture that
  // moved inside the window (an attack's jolt) is painted whole.
  const platform::WriteRecord changes = game_.TakeChanges();
  platform::WriteRecord effects;
  if (feedbackShown_) feedback_.Extent(game_, effects);
  const QPoint offset = DrawnOffset();
  if (offset != shownOffset_) {
    update();
  } else {
    // A sprite's place before and after its step overlap: one box for both
    // paints no more than the two, and costs the window system one rectangle.
    QRect boxes[3 * platform::WriteRecord::kMost];
    size_t n = 0;
    const platform::WriteRecord* records[] = {&changes, &effects, &effectsShown_};
    for (const platform::WriteRecord* record : records)
      for (const platform::PixelRect& r : *record) boxes[n++] = QRect(r.x, r.y, r.w, r.h);
    auto area = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
          const QRect both = boxes[i] | boxes[j];
          if (area(both) > area(boxes[i]) + area(boxes[j])) continue;
          boxes[i] = both;
          boxes[j--] = boxes[--n];
          merged = true;
        }
    }
    const play_ui::Presentation at = Presenting();
    const qreal dpr = devicePixelRatioF();
    for (size_t i = 0; i < n; ++i) update(play_ui::WindowRectOf(boxes[i], dpr, offset, at));
  }
  effectsShown_ = effects;
  shownOffset_ = offset;
}

bool frmLVL::event(QEvent* e) {
  // Moved to a screen of another density: keep the whole-factor size. The
  // native window exists once the window is first shown. The size is set
  // once the move is over, or the move's own geometry would undo it.
  if (e->type() == QEvent::Show && !screenWatch_ && window()->windowHandle())
    screenWatch_ = connect(window()->windowHandle(), &QWindow::screenChanged, this, [this] { ApplySize(); }, Qt::QueuedConnection);
  return QWidget::event(e);
}

void frmLVL::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const platform::Bitmap& img = game_.Image;
  const QColor around = Full() ? QColor(Qt::black) : QColor(0, 0x80, 0);
  if (img.Empty()) {
    p.fillRect(e->rect(), around);
    return;
  }
  if (view_.constBits() != reinterpret_cast<const uchar*>(img.pixels.data()) || view_.width() != img.width ||
      view_.height() != img.height)
    view_ = QImage(reinterpret_cast<const uchar*>(img.pixels.data()), img.width, img.height, img.width * 4,
                   QImage::Format_RGB32);
  const play_ui::Presentation at = Presenting();
  const qreal dpr = devicePixelRatioF();
  const QPoint offset = DrawnOffset();
  const QRect picture = play_ui::SceneRect(view_.size(), dpr, offset, at).toAlignedRect();
  if (!picture.contains(e->rect()))
    for (const QRect& r : e->region() - picture) p.fillRect(r, around);
  // Game over: the last frame under the panel, never the cleared image.
  const bool lastFrame = gameOver_ && lastFrame_.size() == view_.size();
  // Each rectangle of the region on its own: a frame's few small changes
  // copy a few small parts of the picture.
  for (const QRect& r : e->region()) play_ui::PaintScene(p, dpr, lastFrame ? lastFrame_ : view_, offset, at, r);
  if (gameOver_) {
    p.setClipRect(picture);
    p.setWorldTransform(play_ui::SceneTransform(dpr, offset, at));
    PaintGameOver(p);
    return;
  }
  if (feedbackShown_) {
    p.setClipRect(picture);  // over the field only, not the border round it
    p.setWorldTransform(play_ui::SceneTransform(dpr, offset, at));
    feedback_.Paint(p, game_);
  }
  if (cursorRatio_ != dpr) {
    cursorRatio_ = dpr;
    setCursor(play_ui::CrosshairCursor(cursorRatio_));
  }
}

QPoint frmLVL::DrawnOffset() const {
  return feedbackShown_ ? pictureOffset_ + play_ui::FeedbackLayer::Jolt(game_) : pictureOffset_;
}

QRect frmLVL::PanelBox() const {
  const int w = std::min(320, std::max(sceneWidth_ - 8, 0)), h = std::min(150, std::max(sceneHeight_ - 8, 0));
  return {(sceneWidth_ - w) / 2, (sceneHeight_ - h) / 2, w, h};
}

QRect frmLVL::RetryButton() const {
  const QRect b = PanelBox();
  return {b.center().x() - 125, b.bottom() - 42, 115, 30};
}

QRect frmLVL::TitleButton() const {
  const QRect b = PanelBox();
  return {b.center().x() + 10, b.bottom() - 42, 115, 30};
}

void frmLVL::PaintGameOver(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  // The field darkened, so the panel reads over any scene.
  p.fillRect(QRect(0, 0, sceneWidth_, sceneHeight_), QColor(0, 0, 0, 110));
  const QRect box = PanelBox();
  p.setPen(QPen(QColor(250, 230, 160), 2));
  p.setBrush(QColor(40, 24, 16, 235));
  p.drawRoundedRect(box, 8, 8);
  QFont big = p.font();
  big.setBold(true);
  big.setPixelSize(16);
  p.setFont(big);
  p.setPen(QColor(255, 90, 70));
  p.drawText(QRect(box.left(), box.top() + 12, box.width(), 28), Qt::AlignCenter, gameOverText_);
  QFont small = big;
  small.setPixelSize(12);
  p.setFont(small);
  p.setPen(QColor(240, 240, 230));
  const LevelResult& r = gameOverResult_;
  p.drawText(QRect(box.left(), box.top() + 46, box.width(), 18), Qt::AlignCenter,
             QString("%1 s, %2 HP, %3 shots, %4 hits, %5 animals saved")
                 .arg(r.Seconds)
                 .arg(r.HP)
                 .arg(r.Shots)
                 .arg(r.Hits)
                 .arg(r.Saved));
  // The level's name, as its caption gives it.
  p.drawText(QRect(box.left(), box.top() + 64, box.width(), 18), Qt::AlignCenter,
             platform::FromCp1252(LevelNameOf(game_.S.Caption)));
  for (const auto& [rect, label, hot] :
       {std::tuple{RetryButton(), QString("Retry  (Enter)"), true}, std::tuple{TitleButton(), QString("Title  (Esc)"), false}}) {
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.setBrush(hot ? QColor(250, 200, 60) : QColor(210, 210, 200));
    p.drawRoundedRect(rect, 5, 5);
    p.setPen(QColor(20, 20, 20));
    p.drawText(rect, Qt::AlignCenter, label);
  }
}

frmLVL::GameOverChoice frmLVL::PresentGameOver(const std::string& text) {
  gameOverText_ = QString::fromStdString(text);
  gameOverResult_ = game_.ResultSoFar();
  gameOver_ = true;
  choice_ = GameOverChoice::None;
  retry_ = false;
  unsetCursor();
  update();
  raise();
  activateWindow();
  setFocus();
  QEventLoop loop;
  gameOverLoop_ = &loop;
  if (choice_ == GameOverChoice::None) loop.exec();
  gameOverLoop_ = nullptr;
  gameOver_ = false;
  lastFrame_ = QImage();
  cursorRatio_ = 0;  // the crosshair again at the next paint
  retry_ = choice_ == GameOverChoice::Retry;
  update();
  return choice_;
}

bool frmLVL::TakeRetry() { return std::exchange(retry_, false); }

void frmLVL::Choose(GameOverChoice c) {
  if (!gameOver_ || choice_ != GameOverChoice::None) return;
  choice_ = c;
  if (gameOverLoop_) gameOverLoop_->quit();
}

void frmLVL::mousePressEvent(QMouseEvent* e) {
  if (gameOver_) {
    const QPointF at = play_ui::ScenePoint(e->position(), devicePixelRatioF(), DrawnOffset(), Presenting());
    if (RetryButton().contains(at.toPoint())) Choose(GameOverChoice::Retry);
    else if (TitleButton().contains(at.toPoint())) Choose(GameOverChoice::Title);
    return;
  }
  if (!levelShown_) return;
  int16_t button = 2;  // any other button counts as the right one
  switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
  }
  const play_ui::Presentation at = Presenting();
  const qreal dpr = devicePixelRatioF();
  // Full screen, the black around the picture is no part of the field.
  if (Full() &&
      !play_ui::SceneRect(QSize(sceneWidth_, sceneHeight_), dpr, DrawnOffset(), at).contains(e->position()))
    return;
  // A press lands on what is drawn under it, jolted or not.
  const QPointF pos = play_ui::ScenePoint(e->position(), dpr, DrawnOffset(), at);
  game_.MouseDown(button, 0, pos.x(), pos.y());
  // Its effects show at once, over the frame already shown; the next refresh
  // paints again where they are now.
  if (feedbackShown_ && play_ui::FeedbackLayer::Busy(game_)) {
    update();
    feedback_.Extent(game_, effectsShown_);
  }
}

void frmLVL::closeEvent(QCloseEvent* e) {
  // Closing the window over the game-over panel chooses the title.
  if (gameOver_) {
    Choose(GameOverChoice::Title);
    e->ignore();
    return;
  }
  frameTimer_.stop();
  levelShown_ = false;
  loadPending_ = false;
  setProperty(platform::GameWindow::kSizePending, false);
  ComeToRest();
  game_.Unload();
  e->accept();
}
