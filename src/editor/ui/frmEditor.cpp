#include "editor/ui/frmEditor.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "editor/canvas_edit.h"
#include "editor/ui/editor_widgets.h"
#include "editor/ui/editor_windows.h"
#include "platform/qt/qt_text.h"

namespace {

MouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::LeftButton) return MouseButton::Left;
  if (b == Qt::RightButton) return MouseButton::Right;
  return MouseButton::Middle;
}

QFont PositionFont() {
  // Arial Black, 36 points: sized in pixels, as everything on the canvas is.
  QFont f = platform::WindowsFont("Arial", 36, true);
  f.setWeight(QFont::Black);
  f.setPixelSize(48);
  return f;
}

CanvasLabel* RedLabel(const QString& text, QWidget* parent, int x, int y, const QFont& font) {
  auto* l = new CanvasLabel(text, parent);
  l->setFont(font);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
  l->setPalette(pal);
  l->move(x, y);
  l->adjustSize();
  return l;
}

}  // namespace

frmEditor::frmEditor(EditorWindows& editor)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      editor_(editor) {
  setObjectName("frmEditor");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle("Varnok: Editor");
  setMouseTracking(true);
  const QFont big = PositionFont();
  lblX_ = RedLabel("X:", this, 72, 320, big);
  lblXPos_ = RedLabel("0", this, 136, 320, big);
  lblY_ = RedLabel("Y:", this, 256, 320, big);
  lblYPos_ = RedLabel("0", this, 320, 320, big);
  lblOptions_ = RedLabel("Show Options Window", this, 0, 384, EditorFont());
  lblX_->setObjectName("lblX");
  lblXPos_->setObjectName("lblXPos");
  lblY_->setObjectName("lblY");
  lblYPos_->setObjectName("lblYPos");
  lblOptions_->setObjectName("lblOptions");
  connect(lblOptions_, &CanvasLabel::clicked, this, [this] { editor_.ShowPalette(); });
  const CanvasModel& c = editor_.Model().Canvas;
  setMaximumSize(kLargestCanvasPx, kLargestCanvasPx);  // every size saved reads back
  resize(c.WidthPx, c.HeightPx);
  ShowPosition();
}

void frmEditor::ShowModel() {
  const CanvasModel& c = editor_.Model().Canvas;
  if (width() != c.WidthPx || height() != c.HeightPx) resize(c.WidthPx, c.HeightPx);
  ShowPosition();
  update();
}

void frmEditor::ShowPosition() {
  const CanvasModel& c = editor_.Model().Canvas;
  lblXPos_->setText(QString::fromStdString(c.XPos));
  lblXPos_->adjustSize();
  lblYPos_->setText(QString::fromStdString(c.YPos));
  lblYPos_->adjustSize();
}

void frmEditor::paintEvent(QPaintEvent*) {
  const EditorModel& m = editor_.Model();
  const CanvasModel& c = m.Canvas;
  const EditorImages& images = editor_.Images();
  QPainter p(this);
  p.fillRect(rect(), FromWindowsColour(c.BackColor));
  for (int i = 1; i <= kColourSlots; ++i) {
    const ColourArea& a = c.shpColor[static_cast<size_t>(i)];
    if (a.Visible && a.Width > 0 && a.Height > 0)
      p.fillRect(QRect(a.Left, a.Top, a.Width, a.Height), FromWindowsColour(static_cast<uint32_t>(a.FillColor)));
  }
  auto draw = [&](const CanvasImage& img, const QImage& thumb, const ImageBox& box, int kind) {
    if (!img.Visible) return;
    if (box.Placeholder || thumb.isNull()) DrawPlaceholder(p, QRect(img.Left, img.Top, box.Width, box.Height), kind);
    else p.drawImage(img.Left, img.Top, thumb);
  };
  for (int i = 1; i <= kBGSlots; ++i) {
    const int kind = m.State.BGKind(static_cast<size_t>(i));
    draw(c.bg[static_cast<size_t>(i)], images.BGThumb(kind), BGImageBox(editor_.Pictures(), kind), kind);
  }
  for (int i = 1; i <= kSpriteSlots; ++i) {
    const int kind = m.State.SpriteKind(static_cast<size_t>(i));
    draw(c.Enemy[static_cast<size_t>(i)], images.SpriteThumb(kind), SpriteImageBox(editor_.Pictures(), kind), kind);
  }
}

void frmEditor::mousePressEvent(QMouseEvent* e) {
  EditorModel& m = editor_.Model();
  const QPoint pt = e->position().toPoint();
  if (holding_) return;  // a second button while one is held goes where the first went
  pressed_ = ObjectAt(m, editor_.Pictures(), pt.x(), pt.y());
  holding_ = true;
  switch (pressed_.Target) {
    case CanvasTarget::Bare:
    case CanvasTarget::Area:
      PressCanvas(m, editor_.Pictures(), ButtonOf(e->button()), pt.x(), pt.y());
      break;
    case CanvasTarget::Sprite:
      if (PressSprite(m, pressed_.Slot, ButtonOf(e->button()))) {
        holding_ = false;  // the dialog takes the focus; the release may never come here
        update();
        editor_.ShowConfig();
        return;
      }
      break;
    case CanvasTarget::BG: break;  // removed by the click, on release
  }
  update();
}

void frmEditor::mouseReleaseEvent(QMouseEvent* e) {
  if (!holding_) return;
  if (e->buttons() != Qt::NoButton) return;
  holding_ = false;
  if (pressed_.Target == CanvasTarget::BG) {
    const QPoint pt = e->position().toPoint();
    const CanvasHit now = ObjectAt(editor_.Model(), editor_.Pictures(), pt.x(), pt.y());
    if (now.Target == CanvasTarget::BG && now.Slot == pressed_.Slot) {
      ClickBG(editor_.Model(), pressed_.Slot, ButtonOf(e->button()));
      update();
    }
  }
}

void frmEditor::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (holding_ && e->buttons() != Qt::NoButton) {
    // While a button is held the mouse stays with what it was pressed on.
    if (pressed_.Target == CanvasTarget::Sprite || pressed_.Target == CanvasTarget::BG) return;
  } else {
    const CanvasHit over = ObjectAt(editor_.Model(), editor_.Pictures(), pt.x(), pt.y());
    if (over.Target == CanvasTarget::Sprite || over.Target == CanvasTarget::BG) return;
  }
  MoveOverCanvas(editor_.Model(), pt.x(), pt.y());
  ShowPosition();
  update();
}

void frmEditor::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The client area is the level's playfield, saved as its size.
  CanvasModel& c = editor_.Model().Canvas;
  c.WidthPx = width();
  c.HeightPx = height();
}

void frmEditor::closeEvent(QCloseEvent* e) {
  editor_.Model().UnloadCanvas();
  e->accept();
}
