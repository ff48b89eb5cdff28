/*
 * Edits one placed sprite through a small fixed-size dialog. The model's ConfigSlot says which
 * sprite, and must be set before the dialog is filled. Fill copies that slot's properties and
 * position from the model into the boxes, and runs again at each window activation. Save takes the
 * opposite way, writing the boxes back as a recorded edit, then hides the dialog and tells the
 * shell.
 */
#include "editor/ui/frmConfig.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <algorithm>
#include <QEvent>
#include <QPushButton>

#include "editor/canvas_edit.h"
#include "editor/kind_names.h"
#include "editor/sprite_config.h"
#include "editor/ui/editor_shell.h"
#include "platform/convert.h"
#include "platform/qt/codec.h"

namespace {
using platform::ToCp1252;
constexpr int kClientWidth = 340;
constexpr int kClientHeight = 196;
void Place(QWidget* w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); }
}  // namespace

// Builds and places the boxes by hand in client pixels; none holds a slot's values until Fill
// runs.
frmConfig::frmConfig(EditorShell& editor)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      editor_(editor) {
  setObjectName("frmConfig");
  // The close box throws the dialog away; Save and Cancel only hide it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Configure Sprite's Properties");
  setFont(EditorFont());
  setFixedSize(kClientWidth, kClientHeight);

  boxes_.Create(this);
  Place(boxes_.chkMove, 6, 6, 60, 18);
  Place(boxes_.chkShoot, 72, 6, 120, 18);
  PlacedLabel("Speed X/Y:", this, 6, 30);
  Place(boxes_.txtX, 62, 28, 26, 20);
  Place(boxes_.txtY, 92, 28, 26, 20);
  PlacedLabel("HP:", this, 126, 30);
  Place(boxes_.txtHP, 146, 28, 26, 20);
  Place(boxes_.chkHidden, 186, 29, 110, 18);
  PlacedLabel("How Far To the Left/Right?", this, 6, 54);
  Place(boxes_.txtLeftLimit, 148, 52, 34, 20);
  Place(boxes_.txtRightLimit, 186, 52, 34, 20);
  PlacedLabel("Limit top:", this, 6, 78);
  Place(boxes_.txtTopLimit, 58, 76, 34, 20);
  PlacedLabel("Limit bottom:", this, 104, 78);
  Place(boxes_.txtLimitBottem, 172, 76, 34, 20);
  PlacedLabel("Show:", this, 6, 102);
  Place(boxes_.txtShow, 40, 100, 50, 20);
  PlacedLabel("Hide:", this, 100, 102);
  Place(boxes_.txtHide, 130, 100, 50, 20);
  boxes_.lblAttack->move(6, 126);

  PlacedLabel("Position left:", this, 6, 150);
  txtLeft_ = new BoundedLineEdit(kMaxPositionChars, this);
  txtLeft_->setObjectName("txtLeft");
  Place(txtLeft_, 76, 148, 50, 20);
  PlacedLabel("Position top:", this, 136, 150);
  txtTop_ = new BoundedLineEdit(kMaxPositionChars, this);
  txtTop_->setObjectName("txtTop");
  txtLeft_->SetDigitsOnly(true);
  txtTop_->SetDigitsOnly(true);
  // One handler serves all the boxes, so the reason for a refused entry reaches the editor's
  // status display.
  auto tell = [this](const QString& why) { editor_.ShowStatus(why.toStdString()); };
  boxes_.OnRefused(this, tell);
  connect(txtLeft_, &BoundedLineEdit::refused, this, tell);
  connect(txtTop_, &BoundedLineEdit::refused, this, tell);
  Place(txtTop_, 202, 148, 50, 20);

  cmdSave_ = new QPushButton("&Save", this);
  cmdSave_->setObjectName("cmdSave");
  Place(cmdSave_, 96, 172, 68, 22);
  cmdCancle_ = new QPushButton("&Cancle", this);
  cmdCancle_->setObjectName("cmdCancle");
  Place(cmdCancle_, 172, 172, 68, 22);
  connect(cmdSave_, &QPushButton::clicked, this, &frmConfig::Save);
  connect(cmdCancle_, &QPushButton::clicked, this, &QWidget::hide);
}

void frmConfig::Fill() {
  const EditorModel& m = editor_.Model();
  const EditorState& s = m.State;
  // Starting from what the boxes hold now means that a field FillSpriteBoxes leaves alone is shown
  // unchanged.
  SpriteBoxes b = boxes_.Read();
  FillSpriteBoxes(s, s.ConfigSlot, b);
  boxes_.Show(b);
  // Only a real sprite slot may index Sprites; for any other, the title, width and attack label
  // stay as they were.
  if (IsSpriteSlot(s.ConfigSlot)) {
    const int kind = s.Sprites(static_cast<size_t>(s.ConfigSlot)).SpriteKind;
    boxes_.ShowAttack(kind);
    // The whole title names what is edited: the sprite and its slot.
    const QString title = QString::fromStdString(SpriteDialogTitle(s.ConfigSlot, kind));
    setWindowTitle(title);
    // Wide enough for the whole title beside the window's buttons.
    const int wide = QFontMetrics(QApplication::font()).horizontalAdvance(title) * 6 / 5 + 110;
    // A title 250 px wide gives 250 * 6 / 5 + 110 = 410, which becomes the width; one of 150 px
    // gives 290, so the minimum of 340 holds.
    setFixedSize(std::max(kClientWidth, wide), kClientHeight);
  }
  int32_t left = 0, top = 0;
  if (ObjectPosition(m, {CanvasTarget::Sprite, s.ConfigSlot}, left, top)) {
    txtLeft_->SetWhole(QString::number(left));
    txtTop_->SetWhole(QString::number(top));
  }
}

bool frmConfig::event(QEvent* e) {
  // Coming back to the dialog shows the slot again, not what was typed.
  if (e->type() == QEvent::WindowActivate) Fill();
  return QWidget::event(e);
}

void frmConfig::Save() {
  EditorModel& m = editor_.Model();
  // Taken once, so that the properties and the position go to the same slot.
  const int slot = m.State.ConfigSlot;
  const SpriteBoxes boxes = boxes_.Read();
  // Properties and position change inside one recorded edit, so they belong to the same undo step.
  RecordEdit(m, "Sprite properties", [&] {
    StoreSpriteBoxes(m.State, slot, boxes);
    // A position that is no number leaves the sprite where it stands.
    int32_t left = 0, top = 0;
    // This leaves only the lambda: the properties are already stored, and the dialog still hides.
    if (!ObjectPosition(m, {CanvasTarget::Sprite, slot}, left, top)) return;
    // Each coordinate falls back on its own: for a sprite at 64, 32, a left of 120 with an
    // unreadable top moves it to 120, 32.
    if (auto l = platform::ToInt16(ToCp1252(txtLeft_->text()))) left = *l;
    if (auto t = platform::ToInt16(ToCp1252(txtTop_->text()))) top = *t;
    MoveObject(m, {CanvasTarget::Sprite, slot}, left, top);
  });
  // Undo covers a mistake: the dialog just closes.
  hide();
  editor_.Edited();
}
