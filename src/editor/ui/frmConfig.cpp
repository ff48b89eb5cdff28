#include "editor/ui/frmConfig.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include "editor/sprite_config.h"
#include "editor/ui/editor_shell.h"
#include "platform/dialogs.h"

namespace {
constexpr int kClientWidth = 254;
constexpr int kClientHeight = 148;
void Place(QWidget* w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); }
}  // namespace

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
  Place(boxes_.chkShoot, 72, 6, 100, 18);
  PlacedLabel("X:", this, 6, 30);
  Place(boxes_.txtX, 20, 28, 26, 20);
  PlacedLabel("Y:", this, 52, 30);
  Place(boxes_.txtY, 66, 28, 26, 20);
  PlacedLabel("HP:", this, 100, 30);
  Place(boxes_.txtHP, 122, 28, 26, 20);
  Place(boxes_.chkHidden, 156, 29, 96, 18);
  PlacedLabel("How Far To the Left/Right?", this, 6, 54);
  Place(boxes_.txtLeftLimit, 148, 52, 34, 20);
  Place(boxes_.txtRightLimit, 186, 52, 34, 20);
  PlacedLabel("Top:", this, 6, 78);
  Place(boxes_.txtTopLimit, 34, 76, 34, 20);
  PlacedLabel("Bottom:", this, 78, 78);
  Place(boxes_.txtLimitBottem, 120, 76, 34, 20);
  PlacedLabel("Show:", this, 6, 102);
  Place(boxes_.txtShow, 40, 100, 50, 20);
  PlacedLabel("Hide:", this, 100, 102);
  Place(boxes_.txtHide, 130, 100, 50, 20);

  cmdSave_ = new QPushButton("&Save", this);
  cmdSave_->setObjectName("cmdSave");
  Place(cmdSave_, 56, 122, 68, 22);
  cmdCancle_ = new QPushButton("&Cancle", this);
  cmdCancle_->setObjectName("cmdCancle");
  Place(cmdCancle_, 132, 122, 68, 22);
  connect(cmdSave_, &QPushButton::clicked, this, &frmConfig::Save);
  connect(cmdCancle_, &QPushButton::clicked, this, &QWidget::hide);
}

void frmConfig::Fill() {
  const EditorState& s = editor_.Model().State;
  SpriteBoxes b = boxes_.Read();
  FillSpriteBoxes(s, s.ConfigSlot, b);
  boxes_.Show(b);
}

bool frmConfig::event(QEvent* e) {
  // Coming back to the dialog shows the slot again, not what was typed.
  if (e->type() == QEvent::WindowActivate) Fill();
  return QWidget::event(e);
}

void frmConfig::Save() {
  EditorState& s = editor_.Model().State;
  StoreSpriteBoxes(s, s.ConfigSlot, boxes_.Read());
  platform::MsgBox("Updated");
  QCoreApplication::processEvents();
  hide();
}
