#include "editor/ui/frmEditor.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

#include "editor/canvas_edit.h"
#include "editor/kind_names.h"
#include "editor/level_files.h"
#include "editor/ui/editor_widgets.h"
#include "editor/ui/editor_shell.h"
#include "platform/qt/qt_text.h"

namespace {

// Any button other than left and right, such as a back button, counts as Middle. Outside the
// stretch layer mousePressEvent does nothing to the level with it.
MouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::LeftButton) return MouseButton::Left;
  if (b == Qt::RightButton) return MouseButton::Right;
  return MouseButton::Middle;
}

QFont PositionFont() {
  // Arial Black, 36 points: sized in pixels, as everything on the canvas is.
  QFont f = platform::WindowsFont("Arial", 36, true);
  f.setWeight(QFont::Black);
  // At 96 dots per inch, 36 points are 36 * 96 / 72 = 48 pixels. A pixel size keeps the labels at
  // their fixed places on screens of another density.
  f.setPixelSize(48);
  return f;
}

// The labels are in no layout, so each is moved by hand and has to be sized to its text here.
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

frmEditor::frmEditor(EditorShell& editor)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      editor_(editor) {
  setObjectName("frmEditor");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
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
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  hbar_->setObjectName("barScrollX");
  vbar_->setObjectName("barScrollY");
  hbar_->hide();
  vbar_->hide();
  connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
    scroll_.setX(v);
    update();
  });
  connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
    scroll_.setY(v);
    update();
  });
  // The position labels are only shown over the canvas: what lies under them stays in reach.
  for (CanvasLabel* l : {lblX_, lblXPos_, lblY_, lblYPos_}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(lblOptions_, &CanvasLabel::clicked, this, [this] { editor_.ShowPalette(); });
  auto shortcut = [this](const char* name, QList<QKeySequence> keys, auto fn) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    a->setShortcuts(keys);
    connect(a, &QAction::triggered, this, fn);
    addAction(a);
  };
  shortcut("actUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { editor_.Undo(); });
  shortcut("actRedo", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
           [this] { editor_.Redo(); });
  shortcut("actTestPlay", {QKeySequence(Qt::Key_F5)}, [this] { editor_.TestPlay(); });
  shortcut("actCheck", {QKeySequence(Qt::Key_F7)}, [this] { editor_.Check(); });
  shortcut("actMeter", {QKeySequence(Qt::Key_F8)}, [this] { editor_.ShowMeter(); });
  shortcut("actHelp", {QKeySequence(Qt::Key_F1)}, [this] { editor_.ShowHelp(); });
  shortcut("actSave", {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { editor_.FileSave(); });
  shortcut("actNew", {QKeySequence(Qt::CTRL | Qt::Key_N)}, [this] { editor_.FileNew(); });
  shortcut("actSaveAs", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { editor_.FileSaveAs(); });
  shortcut("actOpen", {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { editor_.FileOpen(); });
  shortcut("actCopy", {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] { Command(CanvasCommand::Copy); });
  shortcut("actCut", {QKeySequence(Qt::CTRL | Qt::Key_X)}, [this] { Command(CanvasCommand::Cut); });
  shortcut("actPaste", {QKeySequence(Qt::CTRL | Qt::Key_V)}, [this] { Command(CanvasCommand::Paste); });
  shortcut("actDuplicate", {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { Command(CanvasCommand::Duplicate); });
  shortcut("actSelectAll", {QKeySequence(Qt::CTRL | Qt::Key_A)}, [this] { Command(CanvasCommand::SelectAll); });
  shortcut("actZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
           [this] { SetZoom(editor_.Model().View.Zoom + 1); });
  shortcut("actZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { SetZoom(editor_.Model().View.Zoom - 1); });
  shortcut("actZoomOne", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { SetZoom(1); });
  shortcut("actGuides", {QKeySequence(Qt::CTRL | Qt::Key_L)}, [this] {
    editor_.Model().ShowGuides = !editor_.Model().ShowGuides;
    editor_.Edited();
  });
  setMaximumSize(kLargestCanvasPx, kLargestCanvasPx);  // every size saved reads back
  FitToZoom();
  setWindowTitle(Title());
  ShowPosition();
  // Until the mouse comes over the canvas there is no position to show.
  for (CanvasLabel* l : {lblX_, lblXPos_, lblY_, lblYPos_}) l->hide();
}

QSize frmEditor::ViewSize() const {
  const EditorModel& m = editor_.Model();
  const int z = m.View.Zoom;
  QSize want(m.Canvas.WidthPx * z, m.Canvas.HeightPx * z);
  if (z > 1 && screen()) {
    // A zoomed level larger than the screen is seen through a smaller window
    // and scrolled. The window keeps to the room from where it stands to the
    // screen's edge, so that the window manager need not move it over the
    // palette to its left, and its scroll bars stay on the screen.
    const QRect screenRoom = screen()->availableGeometry();
    const QPoint from = frameGeometry().topLeft() - screenRoom.topLeft();
    const QSize room = screenRoom.size() - QSize(40, 80) - QSize(std::max(0, from.x()), std::max(0, from.y()));
    want = want.boundedTo(room.expandedTo(QSize(200, 150)));
  }
  return want;
}

void frmEditor::FitToZoom() {
  const QSize want = ViewSize();
  fitting_ = true;
  if (size() != want) resize(want);
  fitting_ = false;
  ClampScroll();
}

void frmEditor::ClampScroll() {
  const EditorModel& m = editor_.Model();
  const int z = m.View.Zoom;
  const int mostX = std::max(0, m.Canvas.WidthPx * z - width());
  const int mostY = std::max(0, m.Canvas.HeightPx * z - height());
  scroll_.setX(std::clamp(scroll_.x(), 0, mostX));
  scroll_.setY(std::clamp(scroll_.y(), 0, mostY));
  // Scroll bars only where the zoomed level does not fit, along its edges.
  const int thick = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSignalBlocker quietX(hbar_), quietY(vbar_);
  hbar_->setRange(0, mostX);
  hbar_->setPageStep(width());
  hbar_->setValue(scroll_.x());
  vbar_->setRange(0, mostY);
  vbar_->setPageStep(height());
  vbar_->setValue(scroll_.y());
  hbar_->setVisible(mostX > 0);
  vbar_->setVisible(mostY > 0);
  hbar_->setGeometry(0, height() - thick, width() - (mostY > 0 ? thick : 0), thick);
  vbar_->setGeometry(width() - thick, 0, thick, height() - (mostX > 0 ? thick : 0));
}

void frmEditor::SetZoom(int zoom, QPoint keep) {
  EditorModel& m = editor_.Model();
  zoom = ClampZoom(zoom);
  if (zoom == m.View.Zoom) return;
  // The level pixel under keep (the pointer, or the middle) stays under it.
  if (keep.x() < 0) keep = QPoint(width() / 2, height() / 2);
  const QPoint at = LevelPoint(keep);
  m.View.Zoom = zoom;
  FitToZoom();
  scroll_ = QPoint(at.x() * zoom - keep.x(), at.y() * zoom - keep.y());
  ClampScroll();
  editor_.ShowStatus("Zoom x" + std::to_string(zoom));
  editor_.Edited();
}

void frmEditor::SetGrid(bool on) {
  editor_.Model().View.Grid = on;
  editor_.ShowStatus(on ? "Grid on: placing and dragging snap to " + std::to_string(editor_.Model().View.GridStep) +
                              " px"
                        : std::string("Grid off"));
  editor_.Edited();
}

// A level with no file name and no changes gets the bare caption. Unsaved changes win over
// JustSaved, so the star and "(saved)" do not appear together.
QString frmEditor::Title() const {
  const EditorModel& m = editor_.Model();
  QString t = "Varnok: Editor";
  if (!m.FileName.empty() || m.Unsaved()) t += " - " + QString::fromStdString(LevelTitleName(m));
  if (m.Unsaved()) t += "*";
  else if (m.JustSaved) t += " (saved)";
  return t;
}

void frmEditor::ShowModel() {
  FitToZoom();
  setWindowTitle(Title());
  ShowPosition();
  update();
}

void frmEditor::ShowPosition() {
  const CanvasModel& c = editor_.Model().Canvas;
  lblXPos_->setText(QString::fromStdString(c.XPos));
  lblXPos_->adjustSize();
  lblYPos_->setText(QString::fromStdString(c.YPos));
  lblYPos_->adjustSize();
  PlaceLabels();
}

// Names the topmost hit that ObjectAt reports, with its slot and stored position. The slot is used
// as an index only inside the cases for real objects, since a bare hit has none to look up.
void frmEditor::ShowStatusAt(QPoint pt) {
  const EditorModel& m = editor_.Model();
  std::string text = "X " + std::to_string(pt.x()) + ", Y " + std::to_string(pt.y());
  const CanvasHit over = ObjectAt(m, editor_.Pictures(), pt.x(), pt.y());
  const auto n = static_cast<size_t>(over.Slot);
  switch (over.Target) {
    case CanvasTarget::Sprite: {
      const CanvasImage& e = m.Canvas.Enemy[n];
      text += "   sprite " + std::to_string(over.Slot) + ": " + SpriteKindName(m.State.Sprites(n).SpriteKind) +
              ", LEFT " + std::to_string(e.Left) + ", TOP " + std::to_string(e.Top);
      break;
    }
    case CanvasTarget::BG: {
      const CanvasImage& g = m.Canvas.bg[n];
      text += "   object " + std::to_string(over.Slot) + ": " + BGKindName(m.State.BGKind(n)) +
              (m.State.BGFore(n) != kFalse ? " (in front)" : "") + ", LEFT " + std::to_string(g.Left) + ", TOP " +
              std::to_string(g.Top);
      break;
    }
    case CanvasTarget::Area: {
      const ColourArea& a = m.Canvas.shpColor[n];
      text += "   area " + std::to_string(over.Slot) + ": LEFT " + std::to_string(a.Left) + ", TOP " +
              std::to_string(a.Top) + ", " + std::to_string(a.Width) + " x " + std::to_string(a.Height);
      break;
    }
    case CanvasTarget::Bare: break;
  }
  editor_.ShowStatus(text);
}

void frmEditor::PaintGuides(QPainter& p) {
  const EditorModel& m = editor_.Model();
  const CanvasModel& c = m.Canvas;
  p.save();
  QFont f = EditorFont();
  f.setBold(true);
  p.setFont(f);
  for (int i = 1; i <= kBGArraySlots; ++i) {
    const auto n = static_cast<size_t>(i);
    if (!c.bg[n].Visible || m.State.BGFore(n) == kFalse) continue;
    const CanvasRect r = ObjectRect(m, editor_.Pictures(), {CanvasTarget::BG, i});
    p.setPen(QPen(QColor(0, 200, 255), 1, Qt::DashLine));
    p.drawRect(r.Left, r.Top, r.Width - 1, r.Height - 1);
    p.drawText(r.Left + 2, r.Top + 11, "front");
  }
  for (int i = 1; i <= kSpriteSlots; ++i) {
    const auto n = static_cast<size_t>(i);
    if (!c.Enemy[n].Visible) continue;
    const SpriteSlot& s = m.State.Sprites(n);
    const CanvasRect r = ObjectRect(m, editor_.Pictures(), {CanvasTarget::Sprite, i});
    const int l = QString::fromStdString(s.SpriteLimitLeft).toInt();
    const int rt = QString::fromStdString(s.SpriteLimitRight).toInt();
    const int t = QString::fromStdString(s.SpriteLimitTop).toInt();
    const int b = QString::fromStdString(s.SpriteLimitBottom).toInt();
    // The box in which the sprite turns, and the way it sets off: left and up.
    p.setPen(QPen(QColor(255, 255, 0), 1, Qt::DotLine));
    p.drawRect(QRect(QPoint(l, t), QPoint(rt, b)).normalized());
    p.setPen(QPen(QColor(255, 255, 0), 2));
    const QPoint mid(r.Left + r.Width / 2, r.Top + r.Height / 2);
    const int sx = QString::fromStdString(s.SpriteSpeedX).toInt();
    const int sy = QString::fromStdString(s.SpriteSpeedY).toInt();
    if (sx != 0 || sy != 0) {
      const QPoint to = mid + QPoint(sx != 0 ? -14 : 0, sy != 0 ? -14 : 0);
      p.drawLine(mid, to);
      p.drawEllipse(to, 2, 2);
    }
    if (s.SpriteHidden != kFalse) {
      p.setPen(QColor(255, 255, 255));
      p.drawText(r.Left + 1, r.Top + r.Height - 2, "hidden");
    }
  }
  p.restore();
}

void frmEditor::PaintGrid(QPainter& p) {
  const EditorModel& m = editor_.Model();
  const int step = std::max(2, m.View.GridStep);
  p.save();
  // Thin lines whatever the zoom, light enough to leave the level readable.
  QPen pen(QColor(255, 255, 255, 110), 0);
  p.setPen(pen);
  for (int x = 0; x <= m.Canvas.WidthPx; x += step) p.drawLine(x, 0, x, m.Canvas.HeightPx);
  for (int y = 0; y <= m.Canvas.HeightPx; y += step) p.drawLine(0, y, m.Canvas.WidthPx, y);
  p.restore();
}

void frmEditor::paintEvent(QPaintEvent*) {
  const EditorModel& m = editor_.Model();
  const CanvasModel& c = m.Canvas;
  const EditorImages& images = editor_.Images();
  QPainter p(this);
  p.fillRect(rect(), FromWindowsColour(c.BackColor));
  // Everything is drawn in level pixels, each a square of zoom window pixels.
  p.translate(-scroll_);
  p.scale(m.View.Zoom, m.View.Zoom);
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
  for (int i = 1; i <= kBGArraySlots; ++i) {
    const int kind = m.State.BGKind(static_cast<size_t>(i));
    draw(c.bg[static_cast<size_t>(i)], images.BGThumb(kind), BGImageBox(editor_.Pictures(), kind), kind);
  }
  for (int i = 1; i <= kSpriteSlots; ++i) {
    const int kind = m.State.Sprites(static_cast<size_t>(i)).SpriteKind;
    draw(c.Enemy[static_cast<size_t>(i)], images.SpriteThumb(kind), SpriteImageBox(editor_.Pictures(), kind), kind);
  }
  if (m.View.Grid) PaintGrid(p);
  if (m.ShowGuides) PaintGuides(p);
  for (CanvasHit chosen : m.Selected.Items()) {
    const CanvasRect sel = ObjectRect(m, editor_.Pictures(), chosen);
    if (sel.Empty()) continue;
    // Black and white dashes read on any colour.
    const QRect r(sel.Left - 1, sel.Top - 1, sel.Width + 1, sel.Height + 1);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(r);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(r);
    if (chosen.Target == CanvasTarget::Area && m.Selected.Size() == 1)
      p.fillRect(sel.Left + sel.Width - 4, sel.Top + sel.Height - 4, 5, 5, Qt::white);
  }
  if (gesture_ == Gesture::Band && dragging_) {
    const QRect band = QRect(pressAt_, bandTo_).normalized();
    p.fillRect(band, QColor(255, 255, 255, 48));
    p.setPen(QPen(Qt::white, 1, Qt::DashLine));
    p.drawRect(band);
  }
}

QPoint frmEditor::LevelPoint(QPointF at) const {
  // Whole level pixels: a press anywhere inside a pixel's square means that pixel.
  const int z = editor_.Model().View.Zoom;
  return QPoint(LevelCoordinate(at.x(), scroll_.x(), z), LevelCoordinate(at.y(), scroll_.y(), z));
}

QPoint frmEditor::Snapped(QPoint pt) const {
  const CanvasView& v = editor_.Model().View;
  return QPoint(Snap(v, pt.x()), Snap(v, pt.y()));
}

void frmEditor::mousePressEvent(QMouseEvent* e) {
  EditorModel& m = editor_.Model();
  const QPoint pt = LevelPoint(e->position());
  if (holding_) return;  // a second button while one is held goes where the first went
  setFocus(Qt::MouseFocusReason);
  holding_ = true;
  button_ = e->button();
  pressAt_ = pt;
  dragging_ = false;
  gesture_ = Gesture::None;
  pressed_ = {};
  const MouseButton button = ButtonOf(e->button());
  if (m.State.EditLayer == kLayerStretch) {
    // The press that fixes an area is the end of the step that made it.
    RecordEdit(m, "Add area", [&] { PressCanvas(m, editor_.Pictures(), button, pt.x(), pt.y()); }, kMergeStretch);
    m.History.Seal();
    editor_.Edited();
    return;
  }
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  // Shift or Ctrl chooses; both together place over whatever lies there.
  const bool placeOver = mods == (Qt::ShiftModifier | Qt::ControlModifier);
  const bool choosing = mods != Qt::NoModifier && !placeOver;
  // Each page works on its own layer: presses on the others pass through.
  const CanvasHit hit =
      placeOver ? CanvasHit{} : ObjectOfLayerAt(m, editor_.Pictures(), PageLayer(m), pt.x(), pt.y());
  if (button == MouseButton::Right) {
    if (hit.Target == CanvasTarget::Bare) return;
    RecordEdit(m, "Remove", [&] { RemoveObject(m, hit); });
    editor_.Edited();
    return;
  }
  if (button != MouseButton::Left) return;
  if (choosing) {
    // A drag draws a band; a click adds the object or takes it out again.
    gesture_ = Gesture::Band;
    pressed_ = hit;
    bandTo_ = pt;
    return;
  }
  if (hit.Target == CanvasTarget::Bare) {
    const bool options = m.PaletteLoaded && m.Palette.Layer == PaletteLayer::LevelOptions;
    m.Selected.Clear();
    if (options) {  // the level options place nothing
      editor_.Edited();
      return;
    }
    const uint8_t layer = m.State.EditLayer;
    const char* what = layer == kLayerSprite ? "Place sprite" : layer == kLayerBG ? "Place object" : "Add area";
    // With the grid on, the new object's corner goes to the nearest grid point.
    const QPoint at = Snapped(pt);
    RecordEdit(m, what, [&] { PressCanvas(m, editor_.Pictures(), button, at.x(), at.y()); },
               layer == kLayerColour ? kMergeStretch : kMergeNone);
    // What was placed is selected, ready for the arrow keys. A new area is
    // not: the swatch chosen next is for the next area, not a re-colouring.
    if (m.Canvas.CurrentSlot != kNoSlot && layer != kLayerColour)
      m.Selected = CanvasHit{layer == kLayerSprite ? CanvasTarget::Sprite : CanvasTarget::BG, m.Canvas.CurrentSlot};
    gesture_ = Gesture::Place;
    editor_.Edited();
    return;
  }
  // A press on a chosen object keeps the choice, so that the whole group moves.
  if (!m.Selected.Contains(hit)) m.Selected = hit;
  pressed_ = hit;
  gesture_ = Gesture::Object;
  dragFrom_ = SelectionPlaces(m);
  if (hit.Target == CanvasTarget::Area && m.Selected.Size() == 1) {
    const ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(hit.Slot)];
    // The corner grip resizes.
    if (pt.x() >= a.Left + a.Width - 6 && pt.y() >= a.Top + a.Height - 6) {
      gesture_ = Gesture::Resize;
      startPos_ = QPoint(a.Width, a.Height);
    }
  }
  editor_.Edited();
}

void frmEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  EditorModel& m = editor_.Model();
  const QPoint pt = LevelPoint(e->position());
  if (e->button() == Qt::LeftButton && m.State.EditLayer != kLayerStretch && PageLayer(m) == CanvasTarget::Sprite &&
      !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
    const CanvasHit hit = ObjectOfLayerAt(m, editor_.Pictures(), CanvasTarget::Sprite, pt.x(), pt.y());
    if (hit.Target == CanvasTarget::Sprite) {
      m.Selected = hit;
      OpenProperties();
      return;
    }
  }
  // Elsewhere the second press of a double click is a press like any other.
  mousePressEvent(e);
}

void frmEditor::OpenProperties() {
  EditorModel& m = editor_.Model();
  for (CanvasHit h : m.Selected.Items()) {
    if (h.Target != CanvasTarget::Sprite) continue;
    if (PressSprite(m, h.Slot, MouseButton::Left)) editor_.ShowConfig();
    return;
  }
}

void frmEditor::mouseReleaseEvent(QMouseEvent* e) {
  if (!holding_) return;
  if (e->buttons() != Qt::NoButton) return;
  holding_ = false;
  EditorModel& m = editor_.Model();
  const Gesture g = gesture_;
  gesture_ = Gesture::None;
  m.History.Seal();
  if (g == Gesture::Band) {
    // The band reaches where the button came up, whatever moves were merged on the way.
    if (dragging_) bandTo_ = LevelPoint(e->position());
    if (dragging_) {
      for (CanvasHit h : ObjectsInBand(m, editor_.Pictures(), PageLayer(m), pressAt_.x(), pressAt_.y(), bandTo_.x(),
                                       bandTo_.y()))
        m.Selected.Add(h);
    } else if (pressed_.Target != CanvasTarget::Bare) {
      m.Selected.Toggle(pressed_);
    }
    editor_.Edited();
    return;
  }
  // A click on one of a group, without a drag, chooses that one alone.
  if (g == Gesture::Object && !dragging_ && m.Selected.Size() > 1) {
    m.Selected = pressed_;
    editor_.Edited();
  }
}

void frmEditor::mouseMoveEvent(QMouseEvent* e) {
  EditorModel& m = editor_.Model();
  const QPoint pt = LevelPoint(e->position());
  pointer_ = pt;
  pointerAt_ = e->position().toPoint();
  pointerIn_ = true;
  ShowStatusAt(pt);
  // The labels follow the pointer everywhere on the canvas, over objects too.
  m.TheCanvas().XPos = std::to_string(pt.x());
  m.TheCanvas().YPos = std::to_string(pt.y());
  ShowPosition();
  if (holding_ && button_ == Qt::LeftButton &&
      (gesture_ == Gesture::Object || gesture_ == Gesture::Resize || gesture_ == Gesture::Band)) {
    const QPoint d = pt - pressAt_;
    if (!dragging_ && d.manhattanLength() <= kDragDistance) return;
    dragging_ = true;
    if (gesture_ == Gesture::Band) {
      bandTo_ = pt;
      update();
      return;
    }
    if (gesture_ == Gesture::Resize) {
      RecordEdit(m, "Resize area", [&] { ResizeArea(m, pressed_.Slot, startPos_.x() + d.x(), startPos_.y() + d.y()); },
                 kMergeResize);
    } else {
      // The object under the mouse lands on the grid; the others keep their places beside it.
      QPoint by = d;
      for (const PlacedAt& p : dragFrom_)
        if (p.What == pressed_) by = Snapped(QPoint(p.Left, p.Top) + d) - QPoint(p.Left, p.Top);
      RecordEdit(m, "Move", [&] { MoveGroupBy(m, dragFrom_, by.x(), by.y()); }, kMergeMove);
    }
    editor_.Edited();
    return;
  }
  if (holding_ && e->buttons() != Qt::NoButton) {
    // While a button is held the mouse stays with what it was pressed on.
    if (pressed_.Target == CanvasTarget::Sprite || pressed_.Target == CanvasTarget::BG) return;
  } else {
    const CanvasHit over = ObjectAt(m, editor_.Pictures(), pt.x(), pt.y());
    if (over.Target == CanvasTarget::Sprite || over.Target == CanvasTarget::BG) return;
  }
  if (m.State.EditLayer == kLayerStretch) {
    const QPoint corner = Snapped(pt);
    RecordEdit(m, "Add area", [&] { MoveOverCanvas(m, corner.x(), corner.y()); }, kMergeStretch);
    editor_.Edited();
  } else {
    MoveOverCanvas(m, pt.x(), pt.y());
  }
  ShowPosition();
  update();
}

void frmEditor::Command(CanvasCommand what) {
  EditorModel& m = editor_.Model();
  if (m.State.EditLayer == kLayerStretch) return;  // an area is still being drawn
  auto told = [this](int left, const char* done) {
    editor_.ShowStatus(left == 0 ? done
                                 : std::to_string(left) + (left == 1 ? " object" : " objects") +
                                       " found no free slot and were left out");
  };
  switch (what) {
    case CanvasCommand::Copy:
      if (CopySelection(m)) editor_.ShowStatus(std::to_string(m.Clipboard.Objects.size()) + " copied");
      return;
    case CanvasCommand::Cut:
      if (!CopySelection(m)) return;
      RecordEdit(m, "Cut", [&] { RemoveSelection(m); });
      break;
    case CanvasCommand::Paste: {
      if (m.Clipboard.Empty()) return;
      int left = 0;
      if (pointerIn_) {
        const QPoint at = Snapped(pointer_);
        RecordEdit(m, "Paste", [&] { left = PasteAt(m, at.x(), at.y()); });
      } else {
        // With the mouse elsewhere the copy lands just beside where it came from.
        int32_t l = INT32_MAX, t = INT32_MAX;
        for (const CopiedObject& o : m.Clipboard.Objects) {
          l = std::min(l, o.Left);
          t = std::min(t, o.Top);
        }
        RecordEdit(m, "Paste", [&] { left = PasteAt(m, l + kDuplicateOffset, t + kDuplicateOffset); });
      }
      told(left, "Pasted");
      break;
    }
    case CanvasCommand::Duplicate: {
      if (m.Selected.Empty()) return;
      int left = 0;
      RecordEdit(m, "Duplicate", [&] { left = DuplicateSelection(m, kDuplicateOffset); });
      told(left, "Duplicated");
      break;
    }
    case CanvasCommand::SelectAll: {
      const CanvasTarget layer = PageLayer(m);
      m.Selected.Clear();
      for (CanvasHit h : ObjectsInBand(m, editor_.Pictures(), layer, INT16_MIN * 2, INT16_MIN * 2, INT16_MAX * 2,
                                       INT16_MAX * 2))
        m.Selected.Add(h);
      break;
    }
    case CanvasCommand::Delete:
      if (m.Selected.Empty()) return;
      RecordEdit(m, "Remove", [&] { RemoveSelection(m); });
      break;
  }
  m.History.Seal();
  editor_.Edited();
}

void frmEditor::enterEvent(QEnterEvent* e) {
  pointerIn_ = true;
  pointerAt_ = e->position().toPoint();
  pointer_ = LevelPoint(e->position());
  PlaceLabels();
  QWidget::enterEvent(e);
}

void frmEditor::leaveEvent(QEvent* e) {
  pointerIn_ = false;
  PlaceLabels();
  QWidget::leaveEvent(e);
}

void frmEditor::Nudge(int dx, int dy) {
  EditorModel& m = editor_.Model();
  if (m.Selected.Empty()) return;
  RecordEdit(m, "Nudge", [&] { MoveGroupBy(m, SelectionPlaces(m), dx, dy); });
  editor_.Edited();
}

void frmEditor::keyPressEvent(QKeyEvent* e) {
  EditorModel& m = editor_.Model();
  const int step = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
  switch (e->key()) {
    case Qt::Key_Left: Nudge(-step, 0); return;
    case Qt::Key_Right: Nudge(step, 0); return;
    case Qt::Key_Up: Nudge(0, -step); return;
    case Qt::Key_Down: Nudge(0, step); return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: Command(CanvasCommand::Delete); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: OpenProperties(); return;
    case Qt::Key_G:
      if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
      SetGrid(!m.View.Grid);
      return;
    case Qt::Key_Escape:
      m.Selected.Clear();
      update();
      return;
    default: QWidget::keyPressEvent(e);
  }
}

void frmEditor::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  PlaceLabels();
  ClampScroll();
  // At x1 the client area is the level's playfield, saved as its size. Zoomed,
  // the border only shows more or less of the level.
  if (fitting_ || editor_.Model().View.Zoom != 1) return;
  CanvasModel& c = editor_.Model().Canvas;
  c.WidthPx = width();
  c.HeightPx = height();
}

void frmEditor::wheelEvent(QWheelEvent* e) {
  const QPoint turn = e->angleDelta();
  if (e->modifiers() & Qt::ControlModifier) {
    if (turn.y() != 0) SetZoom(editor_.Model().View.Zoom + (turn.y() > 0 ? 1 : -1), e->position().toPoint());
    e->accept();
    return;
  }
  // A zoomed level larger than the window scrolls; Shift scrolls sideways.
  const int step = turn.y() != 0 ? -turn.y() / 2 : -turn.x() / 2;
  if (e->modifiers() & Qt::ShiftModifier || turn.y() == 0) scroll_.rx() += step;
  else scroll_.ry() += step;
  ClampScroll();
  update();
  e->accept();
}


void frmEditor::PlaceLabels() {
  // Never under the pointer: the row stands at the bottom while the pointer is
  // in the upper part of the canvas, and at the top while it is lower down.
  const int rowHeight = lblX_->height();
  const bool low = pointerIn_ && pointerAt_.y() >= height() - rowHeight - 24;
  const int top = low ? 0 : std::max(0, height() - rowHeight - 12);
  // Long numbers push the Y part on rather than run into it.
  lblX_->move(72, top);
  lblXPos_->move(136, top);
  lblY_->move(std::max(256, lblXPos_->geometry().right() + 16), top);
  lblYPos_->move(lblY_->x() + 64, top);
  lblOptions_->move(0, std::max(0, height() - lblOptions_->height()));
  const bool show = pointerIn_ && editor_.Model().View.ShowPointer;
  for (CanvasLabel* l : {lblX_, lblXPos_, lblY_, lblYPos_}) l->setVisible(show);
}

// Refusing keeps the window and the level as they are. The canvas and its history are dropped only
// once the level may go; accepting then deletes the window.
void frmEditor::closeEvent(QCloseEvent* e) {
  if (!editor_.MayDiscardLevel()) {
    e->ignore();
    return;
  }
  editor_.Model().UnloadCanvas();
  editor_.Model().ForgetHistory();
  e->accept();
}
