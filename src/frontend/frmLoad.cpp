#include "frontend/frmLoad.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "frontend/form_parts.h"
#include "frontend/form_zoom.h"
#include "level/catalogue.h"
#include "level/level_schema.h"
#include "level/modZozodLVL.h"
#include "level/session.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/navigation.h"
#include "platform/profile.h"
#include "platform/qt/codec.h"
#include "platform/qt/qt_text.h"

using frontend::MakeLabel;
using frontend::PictureBox;
using frontend::ShapeBox;
using frontend::ToImage;

frmLoad::frmLoad(const Catalogue& pictures, platform::Navigator& nav, frontend::Timers timers, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      nav_(nav),
      timers_(timers) {
  setObjectName("frmLoad");
  setWindowTitle("Varnok: Loading...");
  setFixedSize(kWidth, kHeight);
  frontend::SetBackground(this, QColor(0x00, 0x80, 0x00));
  setFocusPolicy(Qt::StrongFocus);
  new frontend::FormZoom(this, QSize(kWidth, kHeight), true);  // zoom and full screen

  const QImage tree = ToImage(pictures.Scene(ScenePicture::Tree));
  const QFont sans = platform::WindowsFont("MS Sans Serif", 8.25);
  const QFont sansBold = platform::WindowsFont("MS Sans Serif", 8.25, true);
  // Created back to front: a later sibling is drawn over an earlier one.
  new PictureBox(this, "imgTree(2)", {344, 8, 90, 160}, tree);
  new PictureBox(this, "imgBarn", {344, 88, 225, 169}, ToImage(pictures.Scene(ScenePicture::Barn)));
  shpLoad_ = new ShapeBox(this, "shpLoad", {LoadWalk::kBarLeft, 224, LoadWalk::kBarWidth, 25},
                          QColor(0xFF, 0xE0, 0xC0), true);
  imgPig_ = new PictureBox(this, "imgPig", {LoadWalk::kBarLeft, 216, LoadWalk::kPigWidth, 35},
                           ToImage(pictures.Scene(ScenePicture::PigRight)));
  lblLoading_ = MakeLabel(this, "lblLoading", {120, 230, 297, 17}, "Loading Level", sans, Qt::black, std::nullopt,
                          Qt::AlignHCenter | Qt::AlignTop);
  new PictureBox(this, "imgTree(0)", {8, 80, 90, 160}, tree);
  new PictureBox(this, "imgTree(1)", {152, -48, 90, 160}, tree);
  new ShapeBox(this, "shpText", {112, 88, 225, 89}, QColor(0xE0, 0xE0, 0xE0), true);
  lblText_ = MakeLabel(this, "lblText", {120, 96, 209, 65}, "", sansBold, Qt::black, std::nullopt,
                       Qt::AlignLeft | Qt::AlignTop, true);
  lblTitle_ = MakeLabel(this, "lblTitle", {120, 24, 209, 65}, "Sheep On It", platform::WindowsFont("Arial Black", 18, true),
                        QColor(0xFF, 0x00, 0x00), std::nullopt, Qt::AlignHCenter | Qt::AlignTop, true);
  lblCheatCode_ = MakeLabel(this, "lblCheatCode", {144, 184, 169, 17}, "Cheat Code:", sans, Qt::black,
                            QColor(0x80, 0x80, 0x80), Qt::AlignHCenter | Qt::AlignTop);
  lblCheat_ = MakeLabel(this, "lblCheat", {144, 200, 169, 17}, "None", sansBold, QColor(0xFF, 0x00, 0x00),
                        QColor(0xC0, 0xC0, 0xC0), Qt::AlignHCenter | Qt::AlignTop);

  // Over the sky, above everything else.
  lblCleared_ = MakeLabel(this, "lblCleared", {0, 0, kWidth, 12}, "", platform::WindowsFont("Arial", 8, true),
                          Qt::white, QColor(0x00, 0x50, 0x00), Qt::AlignHCenter | Qt::AlignVCenter);
  lblCleared_->hide();
  // Under it, what the win counted and the medal it earned.
  lblResult_ = MakeLabel(this, "lblResult", {0, 12, kWidth, 11}, "", platform::WindowsFont("Arial", 7.5, true), Qt::white,
                         QColor(0x00, 0x50, 0x00), Qt::AlignHCenter | Qt::AlignVCenter);
  lblResult_->setTextFormat(Qt::RichText);
  lblResult_->hide();

  timeLoad_.setObjectName("timeLoad");
  timeLoad_.setInterval(35);
  timeLoad_.setTimerType(Qt::PreciseTimer);
  connect(&timeLoad_, &QTimer::timeout, this, &frmLoad::LoadTick);
}

QString ResultLine(const GameSession::Cleared& c) {
  auto count = [](int n, const char* one, const char* many) { return QString("%1 %2").arg(n).arg(n == 1 ? one : many); };
  // Each medal in its own metal's colour, readable on the dark band.
  const QString colour = frontend::MedalColour(c.Earned).name();
  const QString medal = frontend::MedalTitle(c.Earned);
  return QString("%1, %2, %3: <span style=\"color:%4\">%5 medal</span>%6")
      .arg(count(c.Shots, "shot", "shots"), count(c.Hits, "hit", "hits"), count(c.Saved, "animal saved", "animals saved"),
           colour, medal, c.NewBest ? QString(", a new best!") : QString());
}

namespace {

// Where a level is found. A name from inside a level file (NEXT) in the
// folder of the level that named it (playedFolder), then in the program
// folder, then among the player's own levels, staying inside the folder it is
// found in. A name the player chose, as typed: a path as it is, a name in the
// program folder, then among the player's own.
std::optional<std::string> FindLevel(const std::string& name, const std::string& playedFolder) {
  if (name.empty()) return std::nullopt;
  if (!Session().FollowingNext) {
    if (name[0] == '/') return name;
    for (const std::string& folder : platform::LevelFolders()) {
      const std::string path = platform::ResolvePath(platform::FolderPath(folder, name));
      if (platform::IsRegularFile(path)) return path;
    }
    return std::nullopt;
  }
  return platform::FindLevelFile(name, platform::NamedFileFolders(playedFolder, platform::NamedFile::Next));
}

}  // namespace

void frmLoad::ShowForLevel() {
  show();
  raise();
  activateWindow();
  StartStep();
}

void frmLoad::StartStep() {
  const std::string name = Session().NameToAnnounce();
  // The level that named this one, when one was played.
  const std::string played = platform::IsRegularFile(Session().LevelPath) ? Session().LevelPath : std::string();
  const std::optional<std::string> found = FindLevel(name, played.empty() ? played : Session().NamesFolder());
  Session().LevelPath = found ? *found : platform::ProgramPath(name);
  Session().NamesBeside.clear();
  const std::string& path = Session().LevelPath;
  // Said once, on the screen that follows the level won.
  if (auto cleared = std::exchange(Session().LastCleared, std::nullopt)) {
    lblCleared_->setText(QString("Level cleared: %1, %2 HP left, %3 s")
                             .arg(platform::FromCp1252(cleared->Name))
                             .arg(cleared->HP)
                             .arg(cleared->Seconds));
    lblCleared_->show();
    lblResult_->setText(ResultLine(*cleared));
    lblResult_->show();
  } else {
    lblCleared_->hide();
    lblResult_->hide();
  }
  // Only a level that can be read is played: a mistyped or cancelled name,
  // or a NEXT that leaves the program folder, leads back to the title.
  if (name.empty()) {
    if (!Session().FollowingNext) Refuse("No level file name was given, so no level was started.");
    else if (played.empty()) Refuse("The level just played names no next level: its NEXT is empty.");
    else Refuse("The level file \"" + played + "\" names no next level: its NEXT is empty.");
    return;
  }
  const bool confined = !Session().FollowingNext || found || platform::IsConfinedName(name);
  if (!confined) {
    Refuse("The level file \"" + path + "\" could not be found or read: the name \"" + name +
           "\" leads out of the program folder.");
    return;
  }
  const platform::ProfileFile level(path);
  if (!level.Readable()) {
    Refuse("The level file \"" + path + "\" could not be found or read: " + level.ReadError() + ".");
    return;
  }
  namespace gen = levelfile::gen;
  lblText_->setText(platform::FromCp1252(level.Read(gen::kSection, gen::Desc)));
  lblTitle_->setText(platform::FromCp1252(level.Read(gen::kSection, gen::Name)));
  lblCheat_->setText(platform::FromCp1252(level.Read(gen::kSection, gen::Cheat)));
  walk_.Start();
  if (timers_ == frontend::Timers::Real) timeLoad_.start();
  state_ = State::Walking;
  imgPig_->move(shpLoad_->x(), imgPig_->y());
  lblLoading_->setText("Loading Level...");
}

void frmLoad::Refuse(const std::string& text) {
  timeLoad_.stop();
  state_ = State::Hidden;
  hide();
  platform::MsgBox(text, "", platform::MsgIcon::Error);
  nav_.ShowIntro();
}

void frmLoad::LoadTick() {
  if (!walk_.Running()) return;
  const bool done = walk_.Tick();
  // Moved before the check for the end, so the pig is also drawn at its final position.
  imgPig_->move(walk_.PigLeft(), imgPig_->y());
  if (!done) return;
  timeLoad_.stop();
  state_ = State::Waiting;
  lblLoading_->setText("Level Loaded.  Hit Any Key To Start");
  PlayWav("horn");
}

void frmLoad::keyPressEvent(QKeyEvent* e) {
  e->accept();
  StartLevel();
}

void frmLoad::mousePressEvent(QMouseEvent* e) {
  e->accept();
  StartLevel();
}

void frmLoad::StartLevel() {
  // Keys and clicks while the pig walks (or before the walk began) do nothing.
  if (state_ != State::Waiting) return;
  state_ = State::Hidden;
  hide();
  nav_.ShowLevel();
}

void frmLoad::closeEvent(QCloseEvent* e) {
  // Closing the screen puts it away and leads back to the title. What it
  // had to say of the level before goes with it.
  Session().LastCleared.reset();
  walk_ = LoadWalk();
  timeLoad_.stop();
  state_ = State::Hidden;
  e->accept();
  nav_.ShowIntro();
}
