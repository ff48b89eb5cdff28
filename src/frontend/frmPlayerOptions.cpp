/*
 * Shows the player's settings and writes them back to an ini file. ReadSettings fills the speed
 * bar and the sound and music boxes from the GEN section, both when ShowDialog runs and when the
 * focus comes back from another window of the program. Unsaved edits live only in the controls, so
 * a read can replace them. Saving hides the dialog only once the file has been written, while
 * cancelling just hides it.
 */
#include "frontend/frmPlayerOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>

#include "frontend/form_parts.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/qt/codec.h"
#include "platform/qt/qt_text.h"

using frontend::MakeLabel;

frmPlayerOptions::frmPlayerOptions(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmPlayerOptions");
  setWindowTitle("Options");
  setFixedSize(kWidth, kHeight);
  const QColor green(0x00, 0x80, 0x00);
  frontend::SetBackground(this, green);
  const QFont sans = platform::WindowsFont("MS Sans Serif", 8.25);

  // The 1 by 1 size is a placeholder; adjustSize then grows the label to fit its text in the
  // current font.
  auto label = [&](const char* name, int left, int top, const char* text) {
    QLabel* l = MakeLabel(this, name, {left, top, 1, 1}, text, sans, Qt::white, std::nullopt,
                          Qt::AlignLeft | Qt::AlignTop);
    l->adjustSize();
    return l;
  };
  label("lblGen(0)", 16, 8, "Speed:");
  hSpeed_ = new QScrollBar(Qt::Horizontal, this);
  hSpeed_->setObjectName("hSpeed");
  hSpeed_->setGeometry(56, 24, 137, 17);
  // The range matches the five names in SpeedName and is also the limit ReadSettings checks a
  // stored speed against.
  hSpeed_->setRange(1, 5);
  hSpeed_->setSingleStep(1);
  hSpeed_->setPageStep(1);
  // Set before the signal is connected, so the label below gets its first text directly. The 3
  // also remains if the first speed read from the file is unusable.
  hSpeed_->setValue(3);
  lblSpeed_ = MakeLabel(this, "lblSpeed", {200, 24, 49, 13}, SpeedName(3), sans, Qt::white, std::nullopt,
                        Qt::AlignLeft | Qt::AlignTop);
  connect(hSpeed_, &QScrollBar::valueChanged, this, [this](int v) { lblSpeed_->setText(SpeedName(v)); });

  label("lblGen(1)", 16, 40, "Sound Effects:");
  auto check = [&](const char* name, const char* caption, const QRect& r) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    c->setGeometry(r);
    c->setFont(sans);
    frontend::SetBackground(c, green);
    return c;
  };
  chkSound_ = check("chkSound", "On", {56, 56, 41, 17});
  label("lblGen(2)", 16, 72, "Music:");
  chkMidi_ = check("chkMidi", "Off", {56, 88, 41, 17});
  chkAlwaysOnTop_ = check("chkAlwaysOnTop", "Game Window Always On Top", {16, 112, 169, 17});

  cmdSave_ = new QPushButton("&Save", this);
  cmdSave_->setObjectName("cmdSave");
  cmdSave_->setGeometry(16, 152, 97, 17);
  cmdSave_->setFont(sans);
  cmdCancle_ = new QPushButton("&Cancel", this);
  cmdCancle_->setObjectName("cmdCancle");
  cmdCancle_->setGeometry(168, 152, 97, 17);
  cmdCancle_->setFont(sans);
  connect(cmdSave_, &QPushButton::clicked, this, &frmPlayerOptions::cmdSave_Click);
  connect(cmdCancle_, &QPushButton::clicked, this, &frmPlayerOptions::cmdCancle_Click);

  // Coming back to the dialog from another window of the program reads the
  // file again; coming back from another program does not.
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &frmPlayerOptions::FocusWindowChanged);
}

const char* frmPlayerOptions::SpeedName(int speed) {
  static const char* const kNames[] = {"Slowest", "Slow", "Medium", "Fast", "Fastest"};
  // The table counts from 0, so speed 4 takes kNames[3], "Fast". The range test comes first, so 0
  // or 6 gives an empty text and never reaches the table.
  return speed >= 1 && speed <= 5 ? kNames[speed - 1] : "";
}

std::string frmPlayerOptions::SettingsPath() { return platform::ProgramPath("settings.ini"); }

void frmPlayerOptions::ShowDialog() {
  // Read before the window appears, so it does not open with values left from an earlier showing.
  ReadSettings();
  show();
  raise();
  activateWindow();
}

void frmPlayerOptions::FocusWindowChanged(QWindow* now) {
  // Returning here keeps lastFocusWindow_ as it was. Going from this dialog to another program and
  // back therefore finds the dialog itself as the last window, and nothing is read; coming from
  // another window of this program finds that window, and the file is read.
  if (!now) return;  // the program lost the focus to another one
  QWindow* mine = windowHandle();
  if (mine && now == mine && lastFocusWindow_ && lastFocusWindow_ != mine && isVisible()) ReadSettings();
  // The pointer is only compared, never followed, so it does not matter if that window has since
  // been destroyed.
  lastFocusWindow_ = now;
}

void frmPlayerOptions::ReadSettings() {
  const platform::ProfileFile settings(SettingsPath());
  // Only the exact text "ON" ticks a box; "OFF", "on" or an empty value clears it.
  chkSound_->setChecked(settings.Read("GEN", "SOUND") == "ON");
  chkMidi_->setChecked(settings.Read("GEN", "MIDI") == "ON");
  const std::string read = settings.Read("GEN", "SPEED");
  // An empty speed counts as 1, "Slowest", not as the 3 the bar was built with. A stored "4" moves
  // the bar to "Fast", while "9" passes the conversion but fails the range test.
  const std::string speed = read.empty() ? std::string(1, '1') : read;
  // A speed that is no number or out of range leaves the bar where it is.
  if (auto v = platform::ToInt16(speed); v && *v >= hSpeed_->minimum() && *v <= hSpeed_->maximum())
    hSpeed_->setValue(*v);
  // The bar signals only a change of value, so the label is also set here for when the bar did not
  // move.
  lblSpeed_->setText(SpeedName(hSpeed_->value()));
}

void frmPlayerOptions::cmdSave_Click() {
  const std::string path = SettingsPath();
  // All three values reach the file with one replace, or none does.
  platform::ProfileFile settings(path);
  // Written as a plain digit from 1 to 5, the form ReadSettings converts back.
  settings.Write("GEN", "SPEED", std::to_string(hSpeed_->value()));
  settings.Write("GEN", "SOUND", chkSound_->checkState() == Qt::Checked ? "ON" : "OFF");
  settings.Write("GEN", "MIDI", chkMidi_->checkState() == Qt::Checked ? "ON" : "OFF");
  if (!settings.Save()) {
    // The dialog stays up, so the player can try again or cancel.
    platform::MsgBox("The settings could not be saved to \"" + path + "\" (" + settings.SaveError() +
                         "); the file on disk is unchanged.",
                     "", platform::MsgIcon::Error);
    return;
  }
  platform::MsgBox("Settings saved!");
  // Handles events still waiting after the message box, such as repaints, before the dialog goes
  // away.
  QCoreApplication::processEvents();
  hide();
}

// Nothing is written, and ShowDialog reads the file again before the next showing.
void frmPlayerOptions::cmdCancle_Click() { hide(); }
