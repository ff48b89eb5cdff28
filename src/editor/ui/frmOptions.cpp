/*
 * Builds the tool window, its menus and its four layer pages, and keeps the widgets and the
 * editor's model in step. Signals from the widgets write into the model through small closures;
 * ShowModel and ShowChosen carry the model back to the widgets, with showing_ set while the boxes
 * are filled so that this is not taken for typing. The level's texts, type and colours change
 * through RecordEdit, so that they can be undone, and editor_.Edited() follows. The pages lie on
 * the same spot and ShowLayer leaves one visible. The Build methods must run before the first
 * ShowModel, which uses the widgets they make.
 */
#include "editor/ui/frmOptions.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QCompleter>
#include <QStringListModel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>
#include <QStatusBar>

#include "editor/canvas_edit.h"
#include "editor/kind_names.h"
#include "editor/level_files.h"
#include "editor/ui/editor_shell.h"
#include "level/kinds.h"
#include "platform/profile.h"
#include "platform/qt/codec.h"

namespace {

using platform::FromCp1252;
using platform::ToCp1252;

constexpr int kFrameTop = 40;
constexpr int kFrameWidth = 401;
constexpr int kFrameHeight = 209;
constexpr int kClientWidth = 405;
// 40 + 209 + 4 = 253: the pages start below the row of layer buttons and leave 4 pixels under
// them. The width of 405 likewise leaves 2 pixels on either side of a 401 pixel page.
constexpr int kClientHeight = kFrameTop + kFrameHeight + 4;

// A text box's Windows line breaks and the editor widget's own.
QString DescToWidget(const std::string& s) { return FromCp1252(s).replace("\r\n", "\n"); }
// Expects bare \n, as toPlainText gives it: "a\nb" becomes "a\r\nb". A text that already held \r\n
// would end up with a second \r.
std::string DescFromWidget(const QString& s) {
  QString t = s;
  t.replace("\n", "\r\n");
  return ToCp1252(t);
}

// An option group in which no button may be chosen, as after opening a
// level with an unknown index.
void ChooseOnly(QButtonGroup* group, int id) {
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while the buttons are set. An id that no button has leaves them all off.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
  group->setExclusive(true);
}

void Place(QWidget* w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); }

}  // namespace

frmOptions::frmOptions(EditorShell& editor)
    : QMainWindow(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      editor_(editor) {
  setObjectName("frmOptions");
  // An accepted close deletes the window, so a pointer kept to it is no longer valid afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Varnok Level Editor");
  setFont(EditorFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  setPalette(pal);
  setAutoFillBackground(true);

  central_ = new QWidget(this);
  central_->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(central_);

  PlacedLabel("Current Layer:", central_, 4, 12);
  layers_ = new QButtonGroup(this);
  // The index into these arrays is also the button's id, the index into frames_ and the value cast
  // to PaletteLayer, so their order has to follow that enum.
  const char* names[] = {"opSprite", "opBG", "opColors", "opLevel"};
  const char* captions[] = {"Sprite", "Background", "Colors", "Level Options"};
  const int xs[] = {84, 144, 232, 294};
  const int ws[] = {58, 86, 60, 105};
  for (int i = 0; i < 4; ++i) {
    auto* op = new QRadioButton(captions[i], central_);
    op->setObjectName(names[i]);
    Place(op, xs[i], 10, ws[i], 18);
    layers_->addButton(op, i);
  }
  const char* frameNames[] = {"framSprite", "framBG", "framColors", "framLevel"};
  const char* frameCaptions[] = {"Sprite Layer", "Background", "Background Colors", "Varnok Level Editor"};
  for (int i = 0; i < 4; ++i) {
    frames_[static_cast<size_t>(i)] = new CaptionFrame(frameCaptions[i], central_);
    frames_[static_cast<size_t>(i)]->setObjectName(frameNames[i]);
    Place(frames_[static_cast<size_t>(i)], 2, kFrameTop, kFrameWidth, kFrameHeight);
  }
  connect(layers_, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.Model().ChooseLayer(static_cast<PaletteLayer>(id));
    ShowLayer();
  });

  BuildSpriteFrame();
  BuildBGFrame();
  BuildColorsFrame();
  BuildLevelFrame();
  BuildMenus();
  ShowModel();
  // The window takes the size of its contents, which is fixed, and cannot be resized by hand.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Makes the handler for a check box's toggled signal: it writes the state into the given member of
// the palette, unless the state has just come from there. It records no step of the history, so a
// tick made through it cannot be undone by itself.
std::function<void(bool)> frmOptions::KeepCheck(bool PaletteModel::*field) {
  return [this, field](bool on) {
    if (!showing_) editor_.Model().Palette.*field = on;
  };
}

void frmOptions::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  QAction* fresh = file->addAction("&New", QKeySequence(Qt::CTRL | Qt::Key_N), this, [this] { editor_.FileNew(); });
  fresh->setObjectName("mnuNew");
  QAction* save = file->addAction("&Save", QKeySequence(Qt::CTRL | Qt::Key_S), this, [this] { Save(); });
  QAction* saveAs = file->addAction("Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this,
                                    [this] { editor_.FileSaveAs(); });
  saveAs->setObjectName("mnuSaveAs");
  QAction* open = file->addAction("&Open", QKeySequence(Qt::CTRL | Qt::Key_O), this, [this] { Open(); });
  // Ctrl+Q, which no text box takes (Ctrl+X is Cut).
  QAction* exit = file->addAction("E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] { close(); });
  QMenu* edit = menuBar()->addMenu("E&dit");
  undo_ = edit->addAction("&Undo", this, [this] { editor_.Undo(); });
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_ = edit->addAction("&Redo", this, [this] { editor_.Redo(); });
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit->addSeparator();
  // In a text box these keys work on its text: the box claims them first.
  const struct {
    const char* name;
    const char* text;
    QKeySequence keys;
    CanvasCommand what;
  } commands[] = {
      {"mnuCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), CanvasCommand::Cut},
      {"mnuCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), CanvasCommand::Copy},
      {"mnuPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), CanvasCommand::Paste},
      {"mnuDuplicate", "D&uplicate", QKeySequence(Qt::CTRL | Qt::Key_D), CanvasCommand::Duplicate},
      {"mnuDelete", "&Delete", QKeySequence(Qt::Key_Delete), CanvasCommand::Delete},
      {"mnuSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), CanvasCommand::SelectAll},
  };
  for (const auto& c : commands) {
    // The command is copied into the closure, because the table and c are gone by the time the
    // entry is chosen.
    QAction* a = edit->addAction(c.text, this, [this, what = c.what] { editor_.Command(what); });
    a->setShortcut(c.keys);
    a->setObjectName(c.name);
  }
  undo_->setObjectName("mnuUndo");
  redo_->setObjectName("mnuRedo");
  QMenu* view = menuBar()->addMenu("&View");
  QAction* canvas = view->addAction("&Editor Window", QKeySequence(Qt::CTRL | Qt::Key_E), this,
                                    [this] { editor_.ShowCanvas(); });
  QAction* special = view->addAction("&Special Events Editor");
  special->setEnabled(false);
  // addAction connects to triggered, which setChecked does not emit. ShowChosen can therefore set
  // the tick from the model without calling this handler and starting another round of Edited.
  guides_ = view->addAction("Show &Limits and Layers", QKeySequence(Qt::CTRL | Qt::Key_L), this, [this](bool on) {
    editor_.Model().ShowGuides = on;
    editor_.Edited();
  });
  guides_->setCheckable(true);
  QAction* play = view->addAction("&Test Play", QKeySequence(Qt::Key_F5), this, [this] { editor_.TestPlay(); });
  play->setObjectName("mnuTestPlay");
  QAction* check = view->addAction("&Check Level", QKeySequence(Qt::Key_F7), this, [this] { editor_.Check(); });
  check->setObjectName("mnuCheck");
  view->addSeparator();
  // What follows the tab is only displayed beside the entry; no shortcut is registered here.
  QAction* zoomIn = view->addAction("Zoom &In\tCtrl++", this, [this] { editor_.Zoom(+1); });
  zoomIn->setObjectName("mnuZoomIn");
  QAction* zoomOut = view->addAction("Zoom &Out\tCtrl+-", this, [this] { editor_.Zoom(-1); });
  zoomOut->setObjectName("mnuZoomOut");
  // The canvas takes G itself: here it would be a letter typed into a box.
  grid_ = view->addAction("Show &Grid\tG", this, [this](bool on) {
    editor_.Model().View.Grid = on;
    editor_.Edited();
  });
  grid_->setCheckable(true);
  grid_->setObjectName("mnuGrid");
  QMenu* steps = view->addMenu("Grid S&tep");
  // The group is exclusive, so ticking one step clears the tick of the others.
  auto* stepGroup = new QActionGroup(this);
  for (int step : kGridSteps) {
    QAction* a = steps->addAction(QString("%1 px").arg(step), this, [this, step] {
      editor_.Model().View.GridStep = step;
      editor_.Edited();
    });
    a->setCheckable(true);
    // The name carries the step: a step of 8 would be mnuGrid8. ShowChosen compares these names
    // with the model's step to find the entry to tick, so both places must build them alike.
    a->setObjectName(QString("mnuGrid%1").arg(step));
    stepGroup->addAction(a);
    gridSteps_.push_back(a);
  }
  pointer_ = view->addAction("Show Pointer &Position", this, [this](bool on) {
    editor_.Model().View.ShowPointer = on;
    editor_.Edited();
  });
  pointer_->setCheckable(true);
  pointer_->setObjectName("mnuPointer");
  view->addSeparator();
  QAction* meter = view->addAction("&Difficulty Meter", QKeySequence(Qt::Key_F8), this, [this] { editor_.ShowMeter(); });
  meter->setObjectName("mnuMeter");
  guides_->setObjectName("mnuGuides");
  QMenu* help = menuBar()->addMenu("&Help");
  QAction* sheet = help->addAction("&Mouse and Keys", QKeySequence(Qt::Key_F1), this, [this] { editor_.ShowHelp(); });
  sheet->setObjectName("mnuHelp");
  save->setObjectName("mnuSave");
  open->setObjectName("mnuOpen");
  exit->setObjectName("mnuExit");
  canvas->setObjectName("mnuEditor");
  special->setObjectName("mnuSpecial");
}

void frmOptions::BuildSpriteFrame() {
  CaptionFrame* f = frames_[0];
  const EditorImages& images = editor_.Images();
  // Makes the button of one kind. The kind doubles as the button's index, which clicked hands to
  // ChooseIndex and which ShowChosen compares with the chosen kind.
  auto thumb = [&](int kind, int x, int y) {
    auto* b = new PictureButton(images.SpriteThumb(kind), QSize(35, 35), kind, f);
    b->setObjectName(QString("imgSprite%1").arg(kind));
    b->setToolTip(QString::fromStdString(SpriteKindName(kind)));
    b->move(x, y);
    connect(b, &PictureButton::clicked, this, [this](int i) { ChooseIndex(i); });
    spriteButtons_.push_back(b);
    return b;
  };
  // Left- and right-looking pictures of one animal stand side by side.
  const int top[] = {kPigLeft,   kPigRight,   kCowLeft,           kCowRight,
                     kSheepLeft, kSheepRight, kMarkedBlackWolfLeft, kMarkedBlackWolfRight};
  // The buttons stand 38 pixels apart, so the eighth starts at 6 + 7 * 38 = 272.
  for (int k = 0; k < 8; ++k) thumb(top[k], 6 + k * 38, 16);
  const int middle[] = {kGreyWolfLeft,      kGreyWolfRight,      kWingedWolfLeft, kWingedWolfRight, kGunman,
                        kGunmanProfileLeft, kGunmanProfileRight, kBlackWolfLeft,  kBlackWolfRight};
  for (int k = 0; k < 9; ++k) {
    // A hidden button still uses up its place, so the ones after it do not shift, and it stays in
    // spriteButtons_ like the rest.
    PictureButton* b = thumb(middle[k], 6 + k * 38, 54);
    // Some kinds have a thumbnail that is never offered.
    if (!kKinds[static_cast<size_t>(middle[k])].Offered) b->hide();
  }
  thumb(kDogRight, 6, 92);

  // Creates the boxes that the lines below place and connect, so it has to come first.
  sprite_.Create(f);
  sprite_.OnRefused(this, [this](const QString& why) { ShowStatus(why); });
  // "Moves" shows what the speeds do; the model's box follows it.
  chkSpriteHurt_ = new QCheckBox("Can Be Hurt By Harmful BG Objects", f);
  chkSpriteHurt_->setObjectName("chkSpriteHurt");
  Place(sprite_.chkMove, 48, 92, 60, 18);
  Place(chkSpriteHurt_, 112, 92, 240, 18);
  Place(sprite_.chkShoot, 48, 112, 116, 18);
  Place(sprite_.chkHidden, 168, 112, 120, 18);
  // Speeds, pixels a frame; the status line's X and Y are positions.
  PlacedLabel("Speed X/Y:", f, 6, 138);
  Place(sprite_.txtX, 62, 136, 26, 20);
  Place(sprite_.txtY, 92, 136, 26, 20);
  PlacedLabel("HP:", f, 126, 138);
  Place(sprite_.txtHP, 146, 136, 26, 20);
  PlacedLabel("Show:", f, 180, 138);
  Place(sprite_.txtShow, 212, 136, 40, 20);
  PlacedLabel("Hide:", f, 260, 138);
  Place(sprite_.txtHide, 288, 136, 40, 20);
  PlacedLabel("How Far To the Left/Right?", f, 6, 168);
  sprite_.lblAttack->move(150, 168);
  Place(sprite_.txtLeftLimit, 6, 182, 34, 20);
  Place(sprite_.txtRightLimit, 44, 182, 34, 20);
  PlacedLabel("Limit top:", f, 110, 184);
  Place(sprite_.txtTopLimit, 160, 182, 34, 20);
  PlacedLabel("Limit bottom:", f, 204, 184);
  Place(sprite_.txtLimitBottem, 272, 182, 34, 20);

  // A change in one box reads the whole form into NewSprite again. ShowModel fills the boxes one
  // after another, and without the test of showing_ the first of them would send a half-filled
  // form back over the model.
  auto keep = [this] {
    if (!showing_) editor_.Model().Palette.NewSprite = sprite_.Read();
  };
  for (QLineEdit* t : {static_cast<QLineEdit*>(sprite_.txtX), static_cast<QLineEdit*>(sprite_.txtY),
                       static_cast<QLineEdit*>(sprite_.txtLeftLimit), static_cast<QLineEdit*>(sprite_.txtRightLimit),
                       static_cast<QLineEdit*>(sprite_.txtTopLimit), static_cast<QLineEdit*>(sprite_.txtLimitBottem),
                       static_cast<QLineEdit*>(sprite_.txtHP), static_cast<QLineEdit*>(sprite_.txtHide),
                       static_cast<QLineEdit*>(sprite_.txtShow)})
    connect(t, &QLineEdit::textChanged, this, keep);
  connect(sprite_.chkShoot, &QCheckBox::toggled, this, keep);
  connect(sprite_.chkHidden, &QCheckBox::toggled, this, keep);
  connect(sprite_.chkMove, &QCheckBox::toggled, this, KeepCheck(&PaletteModel::chkMove));
  connect(chkSpriteHurt_, &QCheckBox::toggled, this, KeepCheck(&PaletteModel::chkSpriteHurt));
}

void frmOptions::BuildBGFrame() {
  CaptionFrame* f = frames_[1];
  const EditorImages& images = editor_.Images();
  // Every kind in order, two to a column, each shrunk to fit its cell when
  // it is larger; the strip scrolls sideways however many kinds there are.
  auto* scroll = new QScrollArea(f);
  scroll->setObjectName("scrollBG");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Two rows of 76 pixels take 152 of the 172 in height, which leaves 20 for the horizontal scroll
  // bar.
  Place(scroll, 4, 14, 316, 172);
  auto* strip = new QWidget;
  strip->setObjectName("stripBG");
  constexpr int kCell = 76;
  constexpr int kRows = 2;
  for (int kind = 0; kind < kBGThumbs; ++kind) {
    QImage thumb = images.BGThumb(kind);
    // Shrinks only what is wider or higher than 72 pixels, and keeps its shape: 144 by 72 becomes
    // 72 by 36. A null image has nothing to scale and is passed on as it is.
    if (!thumb.isNull() && (thumb.width() > kCell - 4 || thumb.height() > kCell - 4))
      thumb = thumb.scaled(kCell - 4, kCell - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto* b = new PictureButton(thumb, QSize(35, 35), kind, strip);
    b->setObjectName(QString("imgBG%1").arg(kind));
    b->setToolTip(QString::fromStdString(BGKindName(kind)));
    // The strip fills column by column: kind 5 lands in column 5 / 2 = 2 and row 5 % 2 = 1. The
    // button is then centred in its cell, whatever its size.
    const int col = kind / kRows, row = kind % kRows;
    b->move(col * kCell + (kCell - b->width()) / 2, row * kCell + (kCell - b->height()) / 2);
    connect(b, &PictureButton::clicked, this, [this](int i) { ChooseIndex(i); });
    bgButtons_.push_back(b);
  }
  // Rounds the number of columns up, so that an odd last kind gets a column of its own: 7 kinds
  // would need (7 + 1) / 2 = 4 columns, 304 pixels. The scroll area does not resize the strip, so
  // its size has to be given here.
  strip->resize(((kBGThumbs + kRows - 1) / kRows) * kCell, kRows * kCell);
  // The scroll area takes ownership of the strip, which was made without a parent.
  scroll->setWidget(strip);
  chkFore_ = new QCheckBox("Appears In Front Of Sprites", f);
  chkFore_->setObjectName("chkFore");
  Place(chkFore_, 6, 188, 170, 18);
  chkHurt_ = new QCheckBox("Hurts Animals", f);
  chkHurt_->setObjectName("chkHurt");
  Place(chkHurt_, 184, 188, 110, 18);
  connect(chkFore_, &QCheckBox::toggled, this, KeepCheck(&PaletteModel::chkFore));
  connect(chkHurt_, &QCheckBox::toggled, this, KeepCheck(&PaletteModel::chkHurt));

  QLabel* caption = PlacedLabel("Background Color:", f, 324, 106, 76, 26);
  caption->setWordWrap(true);
  levelColours_ = new QButtonGroup(this);
  for (int i = 0; i < kLevelColours; ++i) {
    // The dereference relies on the catalogue having a colour for each index below kLevelColours.
    const LevelColour c = *Catalogue::LevelColourAt(i);
    auto* op = new QRadioButton(c.Caption, f);
    op->setObjectName(QString("chkBGColor%1").arg(i));
    // Each caption is written in its own colour.
    QPalette pal = op->palette();
    pal.setColor(QPalette::WindowText, FromWindowsColour(c.Value));
    pal.setColor(QPalette::ButtonText, FromWindowsColour(c.Value));
    op->setPalette(pal);
    Place(op, 322, 131 + i * 14, 78, 14);
    levelColours_->addButton(op, i);
  }
  // idClicked comes from a click and not from ChooseOnly, so showing a level records no edit here.
  connect(levelColours_, &QButtonGroup::idClicked, this, [this](int id) {
    EditorModel& m = editor_.Model();
    RecordEdit(m, "Level colour", [&] { m.ChooseLevelColour(id); });
    editor_.Edited();
  });
}

void frmOptions::BuildColorsFrame() {
  CaptionFrame* f = frames_[2];
  QLabel* text = PlacedLabel(
      "These colors will appear in the back of all objects.  Click once to set the top left boundary of the "
      "color.  Moving your mouse will expand and contract the color.  Clicking again will 'cement' the color on "
      "to the background",
      f, 6, 18, 389, 70);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The swatch's number is the button's index, and ChooseIndex uses it both as the kind to place
  // next and as the new colour of chosen areas.
  for (int i = 0; i < kSwatches; ++i) {
    auto* b = new PictureButton(editor_.Images().Swatch(i), QSize(10, 10), i, f);
    b->setObjectName(QString("picColor%1").arg(i));
    b->SetFallbackColour(FromWindowsColour(*editor_.Pictures().SwatchColor(i)));
    b->setToolTip(QString("Colour %1: %2").arg(i).arg(FromWindowsColour(*editor_.Pictures().SwatchColor(i)).name()));
    b->move(8 + i * 16, 96);
    connect(b, &PictureButton::clicked, this, [this](int k) { ChooseIndex(k); });
    swatchButtons_.push_back(b);
  }
}

void frmOptions::BuildLevelFrame() {
  CaptionFrame* f = frames_[3];
  auto box = [&](const char* name, int max, int x, int y, int w) {
    auto* b = new BoundedLineEdit(max, f);
    b->setObjectName(name);
    Place(b, x, y, w, 20);
    return b;
  };
  PlacedLabel("Level Name:", f, 6, 20);
  txtLvlName_ = box("txtLvlName", kMaxNameChars, 80, 18, 140);
  PlacedLabel("Level Description:", f, 6, 42);
  txtLvlDesc_ = new QPlainTextEdit(f);
  txtLvlDesc_->setObjectName("txtLvlDesc");
  Place(txtLvlDesc_, 6, 56, 214, 46);
  PlacedLabel("Background Midi (ex: LEVEL1.mid)", f, 6, 106);
  txtMidi_ = box("txtMidi", kMaxMidiChars, 6, 120, 214);
  PlacedLabel("Next File To Load: (ex: LEVEL2.ini)", f, 6, 144);
  txtNextLVL_ = box("txtNextLVL", kMaxNextChars, 6, 158, 214);
  // The music files and levels the game would find for this level, offered
  // as the name is typed; looked for again whenever the box is entered.
  auto offer = [this](BoundedLineEdit* box) {
    // The list starts empty; ShowNameChoices fills it on each ShowModel and when the box gains the
    // focus. The box is the parent of both the completer and the list, so they last as long as it
    // does.
    auto* c = new QCompleter(new QStringListModel(box), box);
    c->setCaseSensitivity(Qt::CaseInsensitive);
    // Offers the whole list whatever has been typed, not just the names that begin with it.
    c->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    box->setCompleter(c);
    // Brings the box's focus events to eventFilter, which looks for the names again.
    box->installEventFilter(this);
    connect(box, &BoundedLineEdit::refused, this, [this](const QString& why) { ShowStatus(why); });
  };
  offer(txtMidi_);
  offer(txtNextLVL_);
  PlacedLabel("Cheat Code:", f, 6, 186);
  txtCheat_ = box("txtCheat", kMaxCheatChars, 80, 184, 140);

  PlacedLabel("Level Type:", f, 232, 18);
  levelTypes_ = new QButtonGroup(this);
  for (int i = 0; i < kLevelTypes; ++i) {
    auto* op = new QRadioButton(kLevelTypeCaptions[i], f);
    op->setObjectName(QString("opLvlType%1").arg(i));
    Place(op, 232, 32 + i * 16, 140, 16);
    levelTypes_->addButton(op, i);
  }
  PlacedLabel("Map File:", f, 232, 104);
  txtMap_ = box("txtMap", 0, 292, 102, 104);
  PlacedLabel("Flag Pos X:", f, 232, 128);
  txtMapX_ = box("txtMapX", 0, 292, 126, 40);
  PlacedLabel("Y:", f, 338, 128);
  txtMapY_ = box("txtMapY", 0, 352, 126, 44);
  auto* cmdMap = new QPushButton("View Map", f);
  cmdMap->setObjectName("cmdMap");
  Place(cmdMap, 292, 152, 80, 24);  // shows no map: there is none to show

  // Each box keeps its model value up to date as it is typed.
  auto keepText = [this](std::string PaletteModel::*field) {
    // The map boxes go straight into the model, with no step of the history and no call of Edited.
    return [this, field](const QString& t) {
      if (!showing_) editor_.Model().Palette.*field = ToCp1252(t);
    };
  };
  // The boxes a save writes: each change is a step of the history, typing merging into one.
  auto keepLevelText = [this](std::string PaletteModel::*field, int box) {
    // The field and the box number are copied into the handler that is returned, since
    // keepLevelText itself ends with this method.
    return [this, field, box](const QString& t) { KeepLevelText(field, ToCp1252(t), box); };
  };
  // Each box needs a number of its own, 1 to 4 here and 5 for the description: it keeps typing in
  // one box from merging with typing in another.
  connect(txtLvlName_, &QLineEdit::textChanged, this, keepLevelText(&PaletteModel::txtLvlName, 1));
  connect(txtMidi_, &QLineEdit::textChanged, this, keepLevelText(&PaletteModel::txtMidi, 2));
  connect(txtNextLVL_, &QLineEdit::textChanged, this, keepLevelText(&PaletteModel::txtNextLVL, 3));
  connect(txtCheat_, &QLineEdit::textChanged, this, keepLevelText(&PaletteModel::txtCheat, 4));
  connect(txtMap_, &QLineEdit::textChanged, this, keepText(&PaletteModel::txtMap));
  connect(txtMapX_, &QLineEdit::textChanged, this, keepText(&PaletteModel::txtMapX));
  connect(txtMapY_, &QLineEdit::textChanged, this, keepText(&PaletteModel::txtMapY));
  connect(txtLvlDesc_, &QPlainTextEdit::textChanged, this, [this] {
    const QString now = txtLvlDesc_->toPlainText();
    // Typing and pasting take the description only as far as the game reads
    // it back whole (a line break is one blank in the file); a longer one
    // opened from a file may still be shortened.
    if (!showing_ && now.size() > qsizetype(platform::kProfileValueMax) && now.size() > descAccepted_.size()) {
      // Works out where the cursor stood before the refused text came in. Say 500 characters are
      // accepted and 5 more are pasted at position 10: the cursor is then at 15 and goes back to
      // 15 - 5 = 10. The size test above makes the difference positive, and max keeps the result
      // from falling below 0.
      const int cursor = std::max(0, txtLvlDesc_->textCursor().position() - int(now.size() - descAccepted_.size()));
      {
        // Keeps setPlainText from calling this handler again from within itself. The block ends
        // with the braces, before the cursor is set.
        const QSignalBlocker quiet(txtLvlDesc_);
        txtLvlDesc_->setPlainText(descAccepted_);
      }
      // setPlainText leaves the cursor at the start, so it is put back; otherwise the next letter
      // typed would land in front of the text.
      QTextCursor c = txtLvlDesc_->textCursor();
      c.setPosition(std::min(cursor, int(descAccepted_.size())));
      txtLvlDesc_->setTextCursor(c);
      ShowStatus(QString("The description takes at most %1 characters, as many as the game reads back.")
                     .arg(platform::kProfileValueMax));
      return;
    }
    // Reached while the model is being shown as well, so a description from a file counts as
    // accepted even when it is over the limit. As long as it is over, a change may keep or reduce
    // its length but not add to it.
    descAccepted_ = now;
    KeepLevelText(&PaletteModel::txtLvlDesc, DescFromWidget(now), 5);
  });
  connect(levelTypes_, &QButtonGroup::idClicked, this, [this](int id) {
    EditorModel& m = editor_.Model();
    RecordEdit(m, "Level type", [&] { m.Palette.opLvlType = id; });
    editor_.Edited();
  });
}

// Writes one of the level's texts into the model as a change that can be undone. It does nothing
// while ShowModel fills the boxes, or else showing the model after an undo would itself record a
// step, and nothing when the text is the same, so no empty step arises.
void frmOptions::KeepLevelText(std::string PaletteModel::*field, const std::string& text, int box) {
  if (showing_) return;
  EditorModel& m = editor_.Model();
  if (m.Palette.*field == text) return;
  // The number passed last tells which changes may merge: letters typed in a row into one box
  // share kMergeText + box, while another box gives a different number and so a step of its own.
  RecordEdit(m, "Level options", [&] { m.Palette.*field = text; }, kMergeText + box);
  editor_.Edited();
}

// Serves the buttons of three pages. What index stands for, a sprite, a background object or a
// swatch, depends on the model's current layer, which is also the page whose buttons can be seen
// and clicked.
void frmOptions::ChooseIndex(int index) {
  EditorModel& m = editor_.Model();
  m.ChooseKind(static_cast<int16_t>(index));
  // A swatch chosen while areas are selected re-colours them.
  if (m.Palette.Layer == PaletteLayer::Colors) {
    // The slots are collected first so that a step is recorded only if an area is chosen, and all
    // of them are re-coloured in that one step: with three areas chosen, one undo brings all three
    // colours back.
    std::vector<int> areas;
    for (CanvasHit h : m.Selected.Items())
      if (h.Target == CanvasTarget::Area) areas.push_back(h.Slot);
    if (!areas.empty())
      RecordEdit(m, "Area colour", [&] {
        for (int slot : areas) RecolourArea(m, editor_.Pictures(), slot, index);
      });
  }
  editor_.Edited();
}

void frmOptions::ShowChosen() {
  const EditorModel& m = editor_.Model();
  // The chosen number is compared on all three pages, so buttons with the same index are marked on
  // each of them; the hidden pages do not show it.
  for (auto* list : {&spriteButtons_, &bgButtons_, &swatchButtons_})
    for (PictureButton* b : *list) b->SetChosen(b->Index() == m.State.SelectedKind);
  sprite_.ShowAttack(m.State.SelectedKind);
  // BuildMenus makes all the actions used here, so undo_ alone is tested on behalf of the others.
  if (undo_) {
    undo_->setEnabled(m.History.CanUndo());
    // The entry names the step it would take back: after a change of the level type it reads "Undo
    // Level type".
    undo_->setText(m.History.CanUndo() ? QString::fromStdString("&Undo " + m.History.UndoText()) : "&Undo");
    redo_->setEnabled(m.History.CanRedo());
    redo_->setText(m.History.CanRedo() ? QString::fromStdString("&Redo " + m.History.RedoText()) : "&Redo");
    guides_->setChecked(m.ShowGuides);
    grid_->setChecked(m.View.Grid);
    pointer_->setChecked(m.View.ShowPointer);
    for (QAction* a : gridSteps_) a->setChecked(a->objectName() == QString("mnuGrid%1").arg(m.View.GridStep));
  }
}

void frmOptions::ShowStatus(const QString& text) { statusBar()->showMessage(text); }

void frmOptions::ShowLayer() {
  const int layer = static_cast<int>(editor_.Model().Palette.Layer);
  ChooseOnly(layers_, layer);
  for (int i = 0; i < 4; ++i) frames_[static_cast<size_t>(i)]->setVisible(i == layer);
}

void frmOptions::ShowNameChoices() {
  const auto fill = [this](BoundedLineEdit* box, platform::NamedFile what) {
    QStringList names;
    for (const std::string& n : NamedFileChoices(editor_.Model(), what)) names << FromCp1252(n);
    // The completer's model is the list that BuildLevelFrame gave it; the cast gets back at its
    // setStringList.
    auto* list = qobject_cast<QStringListModel*>(box->completer()->model());
    // setStringList resets the model, so an unchanged list is left alone.
    if (list && list->stringList() != names) list->setStringList(names);
  };
  fill(txtMidi_, platform::NamedFile::Music);
  fill(txtNextLVL_, platform::NamedFile::Next);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn && (watched == txtMidi_ || watched == txtNextLVL_)) ShowNameChoices();
  // The filter only looks on: the event goes to the base class and then to the box, which still
  // has to take the focus.
  return QMainWindow::eventFilter(watched, e);
}

void frmOptions::ShowModel() {
  ShowNameChoices();
  // A reference into the live model and not a copy, so a handler that wrote back during the
  // filling would alter values still to be shown.
  const PaletteModel& p = editor_.Model().Palette;
  // What is shown here comes from the model; nothing goes back while showing.
  showing_ = true;
  sprite_.Show(p.NewSprite);
  chkSpriteHurt_->setChecked(p.chkSpriteHurt);
  chkFore_->setChecked(p.chkFore);
  chkHurt_->setChecked(p.chkHurt);
  ChooseOnly(levelColours_, p.chkBGColor);
  txtLvlName_->SetWhole(FromCp1252(p.txtLvlName));
  txtLvlDesc_->setPlainText(DescToWidget(p.txtLvlDesc));
  txtMidi_->SetWhole(FromCp1252(p.txtMidi));
  txtCheat_->SetWhole(FromCp1252(p.txtCheat));
  txtNextLVL_->SetWhole(FromCp1252(p.txtNextLVL));
  ChooseOnly(levelTypes_, p.opLvlType);
  txtMap_->SetWhole(FromCp1252(p.txtMap));
  txtMapX_->SetWhole(FromCp1252(p.txtMapX));
  txtMapY_->SetWhole(FromCp1252(p.txtMapY));
  // The two calls below do not need the flag: the layer buttons and menu entries they set are
  // listened to through clicks and triggered, not through their checked state.
  showing_ = false;
  ShowLayer();
  ShowChosen();
}

void frmOptions::Save() { editor_.FileSave(); }

void frmOptions::Open() { editor_.FileOpen(); }

void frmOptions::closeEvent(QCloseEvent* e) {
  // A refusal leaves the model as it is, and ignoring the event keeps the window open, so that
  // WA_DeleteOnClose does not delete it.
  if (!editor_.MayDiscardLevel()) {
    e->ignore();
    return;
  }
  // The typed level options go with the window.
  editor_.Model().UnloadPalette();
  // The history holds steps made from this window's boxes, which could otherwise still be undone
  // after the palette is unloaded.
  editor_.Model().ForgetHistory();
  // Comes after both changes, so that whatever is redrawn sees the palette unloaded and the
  // history empty.
  editor_.Edited();
  e->accept();
}
