/*
 * Builds the options window and moves settings between its controls, the per-user file and the
 * running program. ShowDialog fills the controls through ReadSettings and places the window before
 * showing it; nothing the player changes takes effect until Save, which gathers the controls with
 * Chosen, writes the file, and then applies the result. The zoom travels apart from the other
 * settings, read from and stepped on the shared Zoom object. Cancel merely hides the window, since
 * the next ShowDialog reads over whatever was left in the controls.
 */
#include "frontend/frmPlayerOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QWindow>
#include <algorithm>

#include "frontend/form_parts.h"
#include "platform/dialogs.h"
#include "platform/qt/display.h"
#include "platform/qt/qt_text.h"

using frontend::MakeLabel;

namespace {
// The largest zoom offered; the windows never open larger than fits the screen.
constexpr int kMostZoom = 8;
}  // namespace

frmPlayerOptions::frmPlayerOptions(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmPlayerOptions");
  setWindowTitle("Options");
  setFixedSize(kWidth, kHeight);
  const QColor green(0x00, 0x80, 0x00);
  frontend::SetBackground(this, green);
  const QFont sans = platform::WindowsFont("MS Sans Serif", 8.25);

  // The 1 by 1 size is a placeholder: adjustSize then fits the label to its text in the font
  // given.
  auto label = [&](const char* name, int left, int top, const char* text) {
    QLabel* l = MakeLabel(this, name, {left, top, 1, 1}, text, sans, Qt::white, std::nullopt,
                          Qt::AlignLeft | Qt::AlignTop);
    l->adjustSize();
    return l;
  };
  auto check = [&](const char* name, const char* caption, const QRect& r) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    c->setGeometry(r);
    c->setFont(sans);
    frontend::SetBackground(c, green);
    return c;
  };
  // Makes a slider with its percentage label and hands the label back through shown. The slider is
  // set to 100 before the connection is made, so the label starts with the matching text "100 %";
  // later changes, from the player or from ReadSettings, reach it through valueChanged.
  auto volume = [&](const char* name, const char* labelName, int top, QLabel** shown) {
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(name);
    s->setGeometry(56, top, 170, 20);
    s->setRange(0, 100);
    s->setSingleStep(5);
    s->setPageStep(10);
    s->setValue(100);
    *shown = MakeLabel(this, labelName, {234, top + 3, 56, 14}, "100 %", sans, Qt::white, std::nullopt,
                       Qt::AlignLeft | Qt::AlignTop);
    QLabel* l = *shown;
    connect(s, &QSlider::valueChanged, this, [l](int v) { l->setText(QString::number(v) + " %"); });
    return s;
  };

  // The controls are created from top to bottom, which also gives the order in which Tab visits
  // them.
  label("lblGen(1)", 16, 8, "Sound Effects:");
  chkSound_ = check("chkSound", "On", {120, 6, 60, 17});
  sldEffects_ = volume("sldEffects", "lblEffects", 26, &lblEffects_);
  label("lblGen(2)", 16, 54, "Music:");
  chkMidi_ = check("chkMidi", "On", {120, 52, 60, 17});
  sldMusic_ = volume("sldMusic", "lblMusic", 72, &lblMusic_);
  chkMute_ = check("chkMute", "Mute (M while playing)", {16, 102, 270, 17});
  chkClassic_ = check("chkClassic", "Classic sound (the original one sound at a time)", {16, 124, 285, 17});
  label("lblZoom", 16, 152, "Zoom:");
  spnZoom_ = new QSpinBox(this);
  spnZoom_->setObjectName("spnZoom");
  spnZoom_->setGeometry(56, 148, 56, 22);
  spnZoom_->setRange(1, kMostZoom);
  spnZoom_->setSuffix(" \u00d7");
  spnZoom_->setFont(sans);
  chkFullScreen_ = check("chkFullScreen", "Play levels full screen", {16, 178, 270, 17});

  cmdSave_ = new QPushButton("&Save", this);
  cmdSave_->setObjectName("cmdSave");
  cmdSave_->setGeometry(16, 212, 97, 23);
  cmdSave_->setFont(sans);
  cmdCancle_ = new QPushButton("&Cancel", this);
  cmdCancle_->setObjectName("cmdCancle");
  cmdCancle_->setGeometry(168, 212, 97, 23);
  cmdCancle_->setFont(sans);
  connect(cmdSave_, &QPushButton::clicked, this, &frmPlayerOptions::cmdSave_Click);
  connect(cmdCancle_, &QPushButton::clicked, this, &frmPlayerOptions::cmdCancle_Click);
  // A volume means nothing while its sound is off.
  connect(chkSound_, &QCheckBox::toggled, sldEffects_, &QWidget::setEnabled);
  connect(chkMidi_, &QCheckBox::toggled, sldMusic_, &QWidget::setEnabled);

  // Coming back to the window from another window of the program reads the
  // files again; coming back from another program does not.
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &frmPlayerOptions::FocusWindowChanged);
}

std::string frmPlayerOptions::SettingsPath() { return platform::PlayerSettingsPath(); }

// Calling this while the window is already up drops unsaved choices, as the controls are read
// again, but leaves the window where the player put it.
void frmPlayerOptions::ShowDialog() {
  ReadSettings();
  // A window manager puts a new tool window where it likes (a corner, far
  // from the game): it opens over the game window each time, as a dialog would.
  if (!isVisible()) PlaceOverGame();
  show();
  raise();
  activateWindow();
}

void frmPlayerOptions::PlaceOverGame() {
  const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  // A hidden game window gives no useful position, so the screen's middle is used instead.
  if (over && !over->isVisible()) over = nullptr;
  QScreen* screen = over && over->screen() ? over->screen() : platform::GameScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Its frame will be as the game window's, title bar and all, and stays on the screen.
  QMargins m;
  // The margins are the game window's frame less its client area; with no game window they stay
  // zero.
  if (over) {
    const QRect f = over->frameGeometry(), c = over->geometry();
    m = QMargins(c.left() - f.left(), c.top() - f.top(), f.right() - c.right(), f.bottom() - c.bottom());
  }
  QRect r(QPoint(0, 0), size());
  r.moveCenter(over ? over->geometry().center() : area.center());
  const QRect outer = r.marginsAdded(m);
  // Each axis is held inside the available area. With an area from 0 to 1919 and an outer left of
  // 1700, width 316, the limit is 1920 - 316 = 1604, so the window moves by -96. The + 1 is there
  // because QRect's right() is left + width - 1. If the frame is larger than the area, the outer
  // max wins and the left and top edges stay visible.
  r.translate(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())) - outer.left(),
              std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())) - outer.top());
  // setGeometry takes the client area without the frame, hence r and not outer.
  setGeometry(r);
}

void frmPlayerOptions::FocusWindowChanged(QWindow* now) {
  if (!now) return;  // the program lost the focus to another one
  QWindow* mine = windowHandle();
  // Losing the focus to another program leaves lastFocusWindow_ alone, so on return it still
  // equals mine and unsaved choices survive. The pointer is only compared, never followed.
  if (mine && now == mine && lastFocusWindow_ && lastFocusWindow_ != mine && isVisible()) ReadSettings();
  lastFocusWindow_ = now;
}

void frmPlayerOptions::ReadSettings() {
  const platform::PlayerSettings s = platform::ReadPlayerSettings();
  chkSound_->setChecked(s.Effects);
  chkMidi_->setChecked(s.Music);
  // Set directly as well, because toggled fires only on a change: a box that starts unticked and
  // is read as off would otherwise leave its slider enabled.
  sldEffects_->setEnabled(s.Effects);
  sldMusic_->setEnabled(s.Music);
  sldEffects_->setValue(s.EffectsVolume);
  sldMusic_->setValue(s.MusicVolume);
  chkMute_->setChecked(s.Mute);
  chkClassic_->setChecked(s.Classic);
  chkFullScreen_->setChecked(s.FullScreen);
  spnZoom_->setValue(platform::Zoom::Instance().Level(platform::GameScreen()));
}

// Carries no zoom; cmdSave_Click takes that from the spin box itself.
platform::PlayerSettings frmPlayerOptions::Chosen() const {
  platform::PlayerSettings s;
  // A box in the greyed third state counts as not ticked.
  s.Effects = chkSound_->checkState() == Qt::Checked;
  s.Music = chkMidi_->checkState() == Qt::Checked;
  s.EffectsVolume = sldEffects_->value();
  s.MusicVolume = sldMusic_->value();
  s.Mute = chkMute_->checkState() == Qt::Checked;
  s.Classic = chkClassic_->checkState() == Qt::Checked;
  s.FullScreen = chkFullScreen_->checkState() == Qt::Checked;
  return s;
}

void frmPlayerOptions::cmdSave_Click() {
  const platform::PlayerSettings s = Chosen();
  std::string why;
  if (!platform::WritePlayerSettings(s, &why)) {
    // The window stays up, so the player can try again or cancel.
    platform::MsgBox("The settings could not be saved to \"" + SettingsPath() + "\" (" + why +
                         "); the file on disk is unchanged.",
                     "", platform::MsgIcon::Error);
    return;
  }
  // Applied only after the write succeeded, so a failed save leaves the running settings as they
  // were.
  platform::SetPlayerSettings(s);
  platform::Zoom& zoom = platform::Zoom::Instance();
  const int wanted = spnZoom_->value(), now = zoom.Level(platform::GameScreen());
  // Step takes a difference, not a level: from 2 to a wanted 3 it is given 1, from 3 to 1 it is
  // given -2.
  if (wanted != now) zoom.Step(wanted - now, nullptr);  // the windows follow its change
  platform::MsgBox("Settings saved!");
  QCoreApplication::processEvents();
  hide();
}

void frmPlayerOptions::cmdCancle_Click() { hide(); }
