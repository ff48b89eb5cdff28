// The palette: its controls and start values, its menus and the keys of Exit and Cut.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include "editor/ui/editor_widgets.h"
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "editor/ui/editor_widgets.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "editor_test_support.h"
#include "editor_windows_fixture.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

// Drives the palette through its real widgets, found by object name, and checks both what they
// show and what they leave in the shared model. Clicks and typed keys go in through QTest, so a
// choice passes from widget to model just as a user's would. Tests that stretch a shape or reopen
// the canvas also use the canvas window, which works on the same model. Some checks depend on what
// earlier clicks left behind, so the order of steps within a test matters.
class PaletteWindow : public EditorWindowsTest {
 protected:
  // A missing widget is recorded as a failure but null is still returned, so a caller that uses
  // the result at once would crash. Loops over many names therefore assert on it first. The search
  // goes through nested children, so the frame holding a widget need not be named.
  template <typename T = QWidget>
  T* Find(const QString& name) {
    T* w = Palette().findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  // Qt holds back a deleteLater until an event loop runs, and these tests do not return to one
  // after a key press. Delivering the pending deletions here makes a closed window really gone
  // before its pointer is checked.
  void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PaletteWindow, SpriteThumbnailsOfferSixteenKinds) {
  // Eighteen indexes less the two hidden ones give the sixteen kinds on offer.
  for (int k = 0; k <= 17; ++k) {
    auto* b = Find<PictureButton>(QString("imgSprite%1").arg(k));
    ASSERT_NE(b, nullptr);
    // 11 and 12 are there but never shown, so they cannot be chosen.
    EXPECT_EQ(b->isVisible(), k != 11 && k != 12) << k;
  }
  // Asked of the palette directly, because Find would count the expected absence as a failure.
  EXPECT_EQ(Palette().findChild<QWidget*>("imgSprite18"), nullptr);
  // A row's left and right pictures stand side by side, in the order of the rows.
  auto x = [&](int k) { return Find(QString("imgSprite%1").arg(k))->x(); };
  // Positions are relative to the parent widget, so these comparisons hold only while the
  // thumbnails share one parent.
  auto y = [&](int k) { return Find(QString("imgSprite%1").arg(k))->y(); };
  EXPECT_LT(x(5), x(15));
  EXPECT_LT(x(15), x(16));
  EXPECT_EQ(y(0), y(16));
  EXPECT_LT(x(10), x(11));
  EXPECT_LT(x(12), x(13));
  EXPECT_EQ(y(6), y(14));
  EXPECT_GT(y(17), y(6));
  EXPECT_GT(y(6), y(0));
  EXPECT_EQ(Find(QString("imgSprite17"))->size(), QSize(32, 32));
}

TEST_F(PaletteWindow, ClickingAThumbnailOrSwatchOnlyRecordsItsIndex) {
  QTest::mouseClick(Find("imgSprite14"), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(model.State.SelectedKind, 14);
  // The click lands near the left edge because a radio button answers only over its indicator and
  // text, and its centre may lie beyond them.
  QTest::mouseClick(Find("opBG"), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(Find("imgBG1"), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(model.State.SelectedKind, 1);
  QTest::mouseClick(Find("opColors"), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(Find("picColor7"), Qt::LeftButton, {}, QPoint(3, 3));
  // One field holds the choice for every layer: 14, then 1, then 7 overwrite each other, and
  // EditLayer tells which list the number belongs to.
  EXPECT_EQ(model.State.SelectedKind, 7);
  EXPECT_EQ(model.State.EditLayer, kLayerColour);
}

TEST_F(PaletteWindow, LayersShowOneFrameEachAndSetTheLayer) {
  struct Row { const char *button, *caption, *frame, *frameCaption; uint8_t layer; };
  // The sprite row comes last because that layer is already chosen at the start, so each click
  // makes a real change. The layer expected after opLevel is the one opColors has just set, so
  // moving that row could change what is tested.
  const Row rows[] = {{"opBG", "Background", "framBG", "Background", kLayerBG},
                      {"opColors", "Colors", "framColors", "Background Colors", kLayerColour},
                      {"opLevel", "Level Options", "framLevel", "Varnok Level Editor", kLayerColour},
                      {"opSprite", "Sprite", "framSprite", "Sprite Layer", kLayerSprite}};
  EXPECT_TRUE(Find<QRadioButton>("opSprite")->isChecked());
  EXPECT_TRUE(Find("framSprite")->isVisible());
  for (const Row& r : rows) {
    auto* op = Find<QRadioButton>(r.button);
    EXPECT_EQ(op->text(), r.caption);
    QTest::mouseClick(op, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(model.State.EditLayer, r.layer) << r.button;
    // Comparing all four frames with the row's own proves that the chosen one appears and the
    // other three are hidden.
    for (const char* f : {"framSprite", "framBG", "framColors", "framLevel"})
      EXPECT_EQ(Find(f)->isVisible(), std::string(f) == r.frame) << r.button << " " << f;
    EXPECT_EQ(Find<CaptionFrame>(r.frame)->Caption(), r.frameCaption);
    EXPECT_EQ(Find(r.frame)->size(), QSize(401, 209));
  }
}

TEST_F(PaletteWindow, ChoosingALayerEndsTheStretching) {
  QTest::mouseClick(Find("opColors"), Qt::LeftButton, {}, QPoint(3, 3));
  ClickAt(windows.Canvas(), Qt::LeftButton, QPoint(50, 50));
  MoveAt(windows.Canvas(), QPoint(80, 90));
  // Level Options leaves the colour layer current, so the stretching must be ended by the choice
  // itself and not by a change of layer.
  QTest::mouseClick(Find("opLevel"), Qt::LeftButton, {}, QPoint(3, 3));
  MoveAt(windows.Canvas(), QPoint(150, 150));
  // From 50,50 to 80,90 is 30 by 40. Had the last move still counted, the shape would be 100 by
  // 100.
  EXPECT_EQ(model.Canvas.shpColor[1].Width, 30);
  EXPECT_EQ(model.Canvas.shpColor[1].Height, 40);
}

TEST_F(PaletteWindow, StartValuesAndLimits) {
  struct Box { const char* name; const char* start; int max; };
  // The limit of 254 matches what a profile value reads back. A limit of 0 does not mean an empty
  // box: txtMap has it and starts with eleven characters.
  const Box boxes[] = {{"txtX", "0", 2},           {"txtY", "0", 2},          {"txtLeftLimit", "0", 3},
                       {"txtRightLimit", "0", 3},  {"txtTopLimit", "0", 3},   {"txtLimitBottem", "0", 3},
                       {"txtHP", "1", 2},          {"txtHide", "0", 254},     {"txtShow", "0", 254},
                       {"txtLvlName", "Farmer Joe's Farm", 20},               {"txtMidi", "", 60},
                       {"txtCheat", "", 15},       {"txtNextLVL", "", 20},    {"txtMap", "Example.gif", 0},
                       {"txtMapX", "0", 0},        {"txtMapY", "0", 0}};
  for (const Box& b : boxes) {
    auto* t = Find<BoundedLineEdit>(b.name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), b.start) << b.name;
    EXPECT_EQ(t->MaxChars(), b.max) << b.name;
  }
  QTest::mouseClick(Find("opLevel"), Qt::LeftButton, {}, QPoint(3, 3));
  auto* name = Find<QLineEdit>("txtLvlName");
  name->clear();
  QTest::keyClicks(name, "abcdefghijklmnopqrstu");  // 21 characters
  // The twenty-first letter, u, is dropped while the twenty before it stay, and the model follows
  // the box.
  EXPECT_EQ(name->text(), "abcdefghijklmnopqrst");
  EXPECT_EQ(model.Palette.txtLvlName, "abcdefghijklmnopqrst");

  // The box holds a line break as one character, while the model keeps the carriage return and
  // line feed that go with it.
  EXPECT_EQ(Find<QPlainTextEdit>("txtLvlDesc")->toPlainText(), "Kill Wolves, save farm animals!\n");
  EXPECT_EQ(model.Palette.txtLvlDesc, "Kill Wolves, save farm animals!\r\n");
  for (const char* c : {"chkShoot", "chkHidden", "chkMove", "chkSpriteHurt", "chkFore", "chkHurt"})
    EXPECT_FALSE(Find<QCheckBox>(c)->isChecked()) << c;
  EXPECT_TRUE(Find<QRadioButton>("opLvlType0")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("chkBGColor0")->isChecked());
}

TEST_F(PaletteWindow, LevelColoursAreWrittenInTheirOwnColours) {
  const char* captions[] = {"Dark Green", "Light Green", "Grey", "Red", "Sky"};
  const QRgb colours[] = {qRgb(0, 128, 0), qRgb(0, 192, 0), qRgb(192, 192, 192), qRgb(255, 0, 0),
                          qRgb(128, 255, 255)};
  for (int i = 0; i < 5; ++i) {
    auto* op = Find<QRadioButton>(QString("chkBGColor%1").arg(i));
    EXPECT_EQ(op->text(), captions[i]);
    EXPECT_EQ(op->palette().color(QPalette::WindowText).rgb(), colours[i]) << i;
  }
  // A step of 16 with swatches 10 wide leaves a gap of 6. The first and last pairs are measured.
  EXPECT_EQ(Find("picColor1")->x() - Find("picColor0")->x(), 16);
  EXPECT_EQ(Find("picColor7")->x() - Find("picColor6")->x(), 16);
  EXPECT_EQ(Find("picColor3")->size(), QSize(10, 10));
}

TEST_F(PaletteWindow, MenusAndShortcuts) {
  struct Item { const char* name; const char* text; QKeySequence keys; };
  const Item items[] = {{"mnuSave", "&Save", QKeySequence("Ctrl+S")},
                        {"mnuOpen", "&Open", QKeySequence("Ctrl+O")},
                        {"mnuExit", "E&xit", QKeySequence("Ctrl+Q")},
                        {"mnuEditor", "&Editor Window", QKeySequence("Ctrl+E")},
                        {"mnuSpecial", "&Special Events Editor", QKeySequence()}};
  for (const Item& i : items) {
    auto* a = Palette().findChild<QAction*>(i.name);
    ASSERT_NE(a, nullptr) << i.name;
    EXPECT_EQ(a->text(), i.text);
    EXPECT_EQ(a->shortcut(), i.keys) << i.name;
    // The special events entry is present but disabled, and its empty key sequence means it has no
    // shortcut.
    EXPECT_EQ(a->isEnabled(), std::string(i.name) != "mnuSpecial");
  }
  QStringList menus;
  for (QAction* a : Palette().menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"&File", "E&dit", "&View", "&Help"}));
}

TEST_F(PaletteWindow, CtrlXCutsInATextBoxAndCtrlQClosesThePaletteFromAnywhere) {
  Palette().activateWindow();
  // Shortcuts reach only the active window, and activation may come later than the request, so the
  // keys must wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Palette()));
  QTest::mouseClick(Find("opLevel"), Qt::LeftButton, {}, QPoint(3, 3));

  auto* name = Find<QLineEdit>("txtLvlName");
  name->setFocus();
  // Six characters take Farmer without the space after it, which is why the remaining name starts
  // with a blank.
  name->setSelection(0, 6);
  QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(name->text(), " Joe's Farm");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Farmer");
  EXPECT_EQ(model.Palette.txtLvlName, " Joe's Farm");

  auto* desc = Find<QPlainTextEdit>("txtLvlDesc");
  desc->setFocus();
  desc->selectAll();
  QTest::keyClick(desc, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(desc->toPlainText(), "");
  auto* option = Find<QRadioButton>("opLvlType1");
  option->setFocus();
  QTest::keyClick(option, Qt::Key_X, Qt::ControlModifier);  // Ctrl+X is Cut: the palette stays
  // Had Ctrl+X closed the palette, its deletion would still be pending here. Flushing first lets
  // the next check notice it.
  Flush();
  ASSERT_NE(windows.Palette(), nullptr);
  EXPECT_TRUE(windows.Palette()->isVisible());

  // Exit is Ctrl+Q, which no text box takes.
  name->setFocus();
  QTest::keyClick(name, Qt::Key_Q, Qt::ControlModifier);
  Flush();
  EXPECT_EQ(windows.Palette(), nullptr);
  EXPECT_FALSE(model.PaletteLoaded);
  EXPECT_NE(windows.Canvas(), nullptr);  // only the palette closes
}

TEST_F(PaletteWindow, CtrlEShowsTheCanvasAgain) {
  windows.Canvas()->close();
  // Any deletion the close has queued is finished before Ctrl+E, so the canvas found afterwards is
  // not one about to vanish.
  Flush();
  Palette().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Palette()));
  QTest::keyClick(Find("opSprite"), Qt::Key_E, Qt::ControlModifier);
  ASSERT_NE(windows.Canvas(), nullptr);
  EXPECT_TRUE(windows.Canvas()->isVisible());
}

}  // namespace
