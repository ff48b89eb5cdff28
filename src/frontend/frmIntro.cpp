/*
 * Plays the start-up animation step by step, then turns the same window into the main menu and
 * looks after the title music. The constructor builds the widgets of both scenes at once, with the
 * menu's parts hidden; anim_ decides each step, and AnimationTick copies its state to the widgets.
 * The last step, a skip and a start without the intro all end in ShowTitleScene. The music follows
 * three flags, jingle_, titleMusicDue_ and titleMusicOn_, which are kept whether or not real
 * timers run, so the tick handlers can also be called by hand. Campaign, Custom and Editor drop a
 * title piece that has not begun before they move on through nav_.
 */
#include "frontend/frmIntro.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/form_zoom.h"
#include "level/catalogue.h"
#include "level/level_schema.h"
#include "level/modZozodLVL.h"
#include "level/progress.h"
#include "level/session.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/qt/codec.h"
#include "platform/qt/qt_text.h"
#include "platform/settings.h"
#include "platform/sound.h"

using frontend::ClickLabel;
using frontend::MakeLabel;
using frontend::PictureBox;
using frontend::ShapeBox;
using frontend::ToImage;

namespace {

QFont LetterFont() { return platform::WindowsFont("Arial Black", 72, true); }

// Handed to anim_, so that the animation moves letters by the widths of the face really in use. It
// must measure the same font the letter label is drawn in, or the letters would be spaced wrongly.
int LetterWidthOf(char c) { return QFontMetrics(LetterFont()).horizontalAdvance(QChar(c)); }

// Where the intro letter's face has its baseline in the 136-pixel line; a
// stand-in face with a shorter line sits on the same baseline.
constexpr int kLetterBaseline = 106;

}  // namespace

frmIntro::frmIntro(const Catalogue& pictures, platform::Navigator& nav, frontend::Timers timers, bool playIntro,
                   QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      nav_(nav),
      timers_(timers),
      anim_(kLetterHeight, &LetterWidthOf) {
  setObjectName("frmIntro");
  setWindowTitle("Orvo Entertainment Presents...");
  setFixedSize(kWidth, kHeight);
  frontend::SetBackground(this, Qt::black);
  setFocusPolicy(Qt::StrongFocus);
  new frontend::FormZoom(this, QSize(kWidth, kHeight), true);  // zoom and full screen

  const QImage tree = ToImage(pictures.Scene(ScenePicture::Tree));
  // Created back to front: a later sibling is drawn over an earlier one.
  shpSky_ = new ShapeBox(this, "shpSky", {0, 0, 513, 57}, QColor(0x00, 0xFF, 0xFF), false);
  imgTree_[3] = new PictureBox(this, "imgTree(3)", {136, 24, 90, 160}, tree);
  imgTree_[2] = new PictureBox(this, "imgTree(2)", {304, 8, 90, 160}, tree);

  const QFont letter = LetterFont();
  lblOrvoEnt_ = MakeLabel(this, "lblOrvoEnt", {0, 0, anim_.LetterWidth, kLetterHeight}, QString(QChar(anim_.Letter)),
                          letter, QColor(0xFF, 0x00, 0x00), QColor(Qt::black), Qt::AlignLeft | Qt::AlignTop);
  // The text is aligned to the top, so its baseline would lie at the face's ascent; the margin
  // makes up the rest. An ascent of 96 gives a margin of 10 and a baseline at 106; an ascent of
  // 110 gives 0, as the margin is never negative.
  lblOrvoEnt_->setContentsMargins(0, std::max(0, kLetterBaseline - QFontMetrics(letter).ascent()), 0, 0);

  lblFullOrvo_ = new ClickLabel("Orvo Entertainment Presents", this);
  lblFullOrvo_->setObjectName("lblFullOrvo");
  lblFullOrvo_->setGeometry(-1, 96, 511, 132);
  lblFullOrvo_->setFont(platform::WindowsFont("Arial Black", 36, true));
  lblFullOrvo_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblFullOrvo_->setWordWrap(true);
  {
    QPalette p = lblFullOrvo_->palette();
    p.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x00));
    lblFullOrvo_->setPalette(p);
    frontend::SetBackground(lblFullOrvo_, Qt::black);
  }
  connect(lblFullOrvo_, &ClickLabel::clicked, this, &frmIntro::SkipIntro);

  imgTitle_ = new PictureBox(this, "imgTitle", {144, 80, 225, 169}, ToImage(pictures.Scene(ScenePicture::Barn)));
  imgAnimal_[0] = new PictureBox(this, "imgAnimal(0)", {152, 224, 35, 35}, ToImage(pictures.Scene(ScenePicture::PigRight)));
  imgAnimal_[1] = new PictureBox(this, "imgAnimal(1)", {208, 248, 35, 35}, ToImage(pictures.Scene(ScenePicture::SheepLeft)));
  imgAnimal_[2] = new PictureBox(this, "imgAnimal(2)", {256, 264, 35, 35}, ToImage(pictures.Scene(ScenePicture::CowLeft)));
  imgAnimal_[3] = new PictureBox(this, "imgAnimal(3)", {304, 224, 32, 32}, ToImage(pictures.Scene(ScenePicture::Dog)));
  // These two trees are made after the animals and so stand in front of them, while trees 2 and 3
  // are behind the barn.
  imgTree_[0] = new PictureBox(this, "imgTree(0)", {32, 128, 90, 160}, tree);
  imgTree_[1] = new PictureBox(this, "imgTree(1)", {400, 136, 90, 160}, tree);

  // The title, outlined in cream so it stands clear of the sky and the tree crowns.
  lblVarnok_ = frontend::StyleLabel(new frontend::OutlinedLabel("Varnok: Quenmarch", this, QColor(0xFF, 0xF4, 0xD0), 2.5),
                                    "lblVarnok", {0, 8, 513, 41}, platform::WindowsFont("Arial Black", 27.75, true),
                                    QColor(0x40, 0x40, 0x40), std::nullopt, Qt::AlignHCenter | Qt::AlignTop);

  lblVersion_ = MakeLabel(this, "lblVersion", {0, 304, 1, 1},
                          platform::FromCp1252(std::string("Public Beta Version 0.1 on 10/19/2002 - Find Updates at ") +
                                               platform::WebAddress()),
                          platform::WindowsFont("MS Sans Serif", 8.25, true), Qt::white, std::nullopt,
                          Qt::AlignLeft | Qt::AlignTop);
  // The label is made 1 by 1 pixel; this grows it to fit its text.
  lblVersion_->adjustSize();

  // Under the sky, over everything else, while it is said.
  lblNoSound_ = MakeLabel(this, "lblNoSound", {0, 58, kWidth, 18}, kNoSoundText, platform::WindowsFont("Arial", 10, true),
                          Qt::white, QColor(0x00, 0x50, 0x00), Qt::AlignHCenter | Qt::AlignVCenter);
  lblNoSound_->hide();
  noSoundTimer_.setObjectName("noSoundTimer");
  noSoundTimer_.setSingleShot(true);
  // The interval is set once here, so SayNoSound can start the timer without naming a time.
  noSoundTimer_.setInterval(kNoSoundMs);
  connect(&noSoundTimer_, &QTimer::timeout, this, &frmIntro::NoSoundTick);

  const QFont buttonFont = platform::WindowsFont("MS Sans Serif", 8.25);
  auto button = [&](const char* name, const char* caption, int top) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(216, top, 73, 17);
    b->setFont(buttonFont);
    b->hide();
    return b;
  };
  cmdPlay_ = button("cmdPlay", "&Campaign", 128);
  cmdCustom_ = button("cmdCustom", "C&ustom", 152);
  cmdEditor_ = button("cmdEditor", "&Editor", 176);
  cmdExit_ = button("cmdExit", "E&xit", 224);
  cmdOptions_ = button("cmdOptions", "&Options", 200);
  // Exit is created before Options but stands below it, so the Tab order is set by hand to run
  // down the menu.
  setTabOrder(cmdPlay_, cmdCustom_);
  setTabOrder(cmdCustom_, cmdEditor_);
  setTabOrder(cmdEditor_, cmdOptions_);
  setTabOrder(cmdOptions_, cmdExit_);
  connect(cmdPlay_, &QPushButton::clicked, this, &frmIntro::cmdPlay_Click);
  connect(cmdCustom_, &QPushButton::clicked, this, &frmIntro::cmdCustom_Click);
  connect(cmdEditor_, &QPushButton::clicked, this, &frmIntro::cmdEditor_Click);
  connect(cmdOptions_, &QPushButton::clicked, this, &frmIntro::cmdOptions_Click);
  connect(cmdExit_, &QPushButton::clicked, this, &frmIntro::cmdExit_Click);

  // Hidden in the layout: everything of the title scene and the full line.
  lblFullOrvo_->hide();
  // Qt shows a window's children along with it unless they were hidden explicitly, so without
  // these calls the title scene would appear during the intro. SayNoSound also reads imgTitle_'s
  // hidden state to tell which scene is up.
  lblVarnok_->hide();
  imgTitle_->hide();
  shpSky_->hide();
  for (auto* t : imgTree_) t->hide();
  for (auto* a : imgAnimal_) a->hide();

  timeMidi_.setObjectName("timeMidi");
  // Only the interval is set here; SetMusicPoll starts the timer once there is a poll to run.
  timeMidi_.setInterval(25);
  connect(&timeMidi_, &QTimer::timeout, this, &frmIntro::MusicPollTick);
  timeAnimation_.setObjectName("timeAnimation");
  timeAnimation_.setInterval(35);
  // Qt's default coarse timers may be some percent off, which would show as uneven movement at 35
  // ms a step.
  timeAnimation_.setTimerType(Qt::PreciseTimer);
  connect(&timeAnimation_, &QTimer::timeout, this, &frmIntro::AnimationTick);
  timeTitleMusic_.setObjectName("timeTitleMusic");
  timeTitleMusic_.setSingleShot(true);
  connect(&timeTitleMusic_, &QTimer::timeout, this, &frmIntro::TitleMusicTick);

  if (playIntro) {
    Load();
  } else {
    // Back from a level played first: the title at once (its music follows
    // as it does after any level).
    anim_.Load();
    // jingle_ is still false here, so SkipIntro only shows the scene and neither stops effects nor
    // starts the title piece.
    SkipIntro();
  }
}

// Starts the intro and its jingle together and books the title piece for kJingleMs later. If
// nothing cuts in, TitleMusicTick then ends the jingle's time and starts the piece.
void frmIntro::Load() {
  anim_.Load();
  SyncAnimationTimer();
  PlayWav("intromusic");
  jingle_ = true;
  TitleMusicAfter(kJingleMs);
}

void frmIntro::TitleMusicAfter(int ms) {
  // Already playing, it plays on rather than start again.
  if (titleMusicOn_) return;
  // The flag, not the timer, is the record that the piece is wanted. A second call before it has
  // begun restarts the timer, so the latest delay counts.
  titleMusicDue_ = true;
  if (timers_ == frontend::Timers::Real) timeTitleMusic_.start(ms);
}

// Runs when the timer fires, or early from SkipIntro; the stop keeps an early call from being
// followed by the timer's own. If LeaveTitleMusic has cleared the due flag, only the jingle's end
// is noted.
void frmIntro::TitleMusicTick() {
  timeTitleMusic_.stop();
  jingle_ = false;  // its time is over
  if (!titleMusicDue_) return;
  titleMusicDue_ = false;
  titleMusicOn_ = true;
  platform::Music().PlayMidi(kTitleMusic, true);
}

void frmIntro::LeaveTitleMusic() {
  // A piece that plays goes on through the menus; one still to come does not.
  timeTitleMusic_.stop();
  titleMusicDue_ = false;
}

void frmIntro::StopTitleMusic() {
  LeaveTitleMusic();
  // The flag is read and cleared in one step, so a second call does nothing, and music this window
  // did not start is not closed from here.
  if (!std::exchange(titleMusicOn_, false)) return;
  platform::Music().CloseMidi();
}

void frmIntro::SyncAnimationTimer() {
  if (timers_ != frontend::Timers::Real) return;
  // A timer already running is left alone, as starting it again would begin its 35 ms afresh.
  if (anim_.AnimationOn && !timeAnimation_.isActive()) timeAnimation_.start();
  if (!anim_.AnimationOn) timeAnimation_.stop();
}

void frmIntro::ApplyLetter() {
  lblOrvoEnt_->setText(QString(QChar(anim_.Letter)));
  // Rounding down keeps the steps even across the left edge: -0.5 becomes -1, where a plain cast
  // would give 0, the same pixel as 0.5.
  lblOrvoEnt_->setGeometry(static_cast<int>(std::floor(anim_.LetterLeft)), anim_.LetterTop, anim_.LetterWidth,
                           kLetterHeight);
  lblOrvoEnt_->setVisible(anim_.LetterVisible);
}

void frmIntro::AnimationTick() {
  switch (anim_.Tick(height())) {
    case IntroAnimation::Change::FullLine:
      ApplyLetter();
      lblFullOrvo_->show();
      break;
    case IntroAnimation::Change::TitleScene:
      ApplyLetter();
      ShowTitleScene();
      break;
    default:
      ApplyLetter();
      break;
  }
  // Tick may have changed AnimationOn, so the timer is brought in line after every step.
  SyncAnimationTimer();
}

// Safe to reach before the window itself is shown, as the constructor does: show() on a child then
// only lifts its hidden state, and it appears with the window.
void frmIntro::ShowTitleScene() {
  anim_.TitleScene();
  SyncAnimationTimer();
  lblFullOrvo_->hide();
  setWindowTitle("Varnok: Quenmarch");
  frontend::SetBackground(this, QColor(0x00, 0xC0, 0x00));
  imgTitle_->show();
  lblVarnok_->show();
  cmdPlay_->show();
  cmdCustom_->show();
  cmdExit_->show();
  cmdEditor_->show();
  cmdOptions_->show();
  shpSky_->show();
  for (int i = 0; i < 4; ++i) {
    imgTree_[static_cast<size_t>(i)]->show();
    imgAnimal_[static_cast<size_t>(i)]->show();
  }
  // This must come after imgTitle_ is shown, or SayNoSound would take the intro to be still
  // playing and put the notice off again.
  if (noSoundToSay_) SayNoSound();
}

void frmIntro::SayNoSound() {
  noSoundToSay_ = true;
  // isHidden tells of the picture's own state; isVisible would also be false while the window is
  // not yet on screen. The flag stays set on this path, and ShowTitleScene calls back here.
  if (imgTitle_->isHidden()) return;  // the intro still plays
  noSoundToSay_ = false;
  lblNoSound_->raise();
  lblNoSound_->show();
  if (timers_ == frontend::Timers::Real) noSoundTimer_.start();
}

void frmIntro::NoSoundTick() { lblNoSound_->hide(); }

void frmIntro::SetMusicPoll(std::function<void()> poll) {
  musicPoll_ = std::move(poll);
  if (timers_ != frontend::Timers::Real) return;
  if (musicPoll_)
    timeMidi_.start();
  else
    timeMidi_.stop();
}

void frmIntro::MusicPollTick() {
  // Calling an empty std::function throws, and this handler can be called with no poll installed.
  if (musicPoll_) musicPoll_();
}

void frmIntro::SkipIntro() {
  // ShowTitleScene leaves the letter as it is, so a skip in mid-flight has to hide it here.
  lblOrvoEnt_->hide();
  ShowTitleScene();
  // The jingle belongs to the intro: cut with it, and what follows its end
  // (the title piece) comes at once.
  if (jingle_) {
    platform::Sound().StopEffects();
    // This also clears jingle_, so a later skip does not stop effects again.
    TitleMusicTick();
  }
}

void frmIntro::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Escape is left to anim_ and returns at once, so it does not count as a skip.
    anim_.Escape();
    e->accept();
    return;
  }
  // Any other key skips the intro; a modifier alone (the start of a shortcut,
  // a switch to another window) does not.
  const int k = e->key();
  const bool modifier = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta ||
                        k == Qt::Key_AltGr || k == Qt::Key_Super_L || k == Qt::Key_Super_R;
  if (!anim_.TitleShown && !modifier) {
    SkipIntro();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void frmIntro::mousePressEvent(QMouseEvent* e) {
  if (!anim_.TitleShown) {
    SkipIntro();
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

void frmIntro::cmdPlay_Click() {
  // The campaign's levels, each reached one to play again.
  LeaveTitleMusic();
  nav_.ShowLevelSelect();
}

void frmIntro::cmdCustom_Click() {
  // The level files of the program folder and the player's own are offered;
  // any name may be typed.
  const std::string name = platform::UserDialogs().Choose(
      "Enter the name of the level that you want to play with the extension after it.  For example, Level1.ini", "",
      "", platform::LevelChoices());
  // Cancelled, or nothing typed: the title stays, with nothing to say.
  if (name.empty()) return;
  // ShowLoad takes no arguments, so the level and the campaign flag are put in the session first.
  // Both are set only after the empty-name check, which leaves a cancelled choice without effect.
  Session().Choose(platform::LevelFromChoice(name));
  Session().InCampaign = false;
  LeaveTitleMusic();
  nav_.ShowLoad();
}

void frmIntro::cmdEditor_Click() {
  LeaveTitleMusic();
  nav_.ShowEditor();
}

// Unlike the other choices this keeps a pending title piece, which may begin while the options are
// open.
void frmIntro::cmdOptions_Click() { nav_.ShowPlayerOptions(); }

// Goes through closeEvent, so Exit and closing the window end the program the same way.
void frmIntro::cmdExit_Click() { close(); }

void frmIntro::closeEvent(QCloseEvent* e) {
  platform::Music().CloseMidi();
  timeMidi_.stop();
  // Without this a title piece still due could start after the music was closed.
  timeTitleMusic_.stop();
  timeAnimation_.stop();
  e->accept();
  if (programEnd_) {
    programEnd_();
  } else {
    QCoreApplication::exit(0);
  }
}
