// The canvas and the palette driven as the designer drives them: presses,
// moves and palette clicks on the real windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "editor/level_save.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmConfig.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "editor_test_support.h"
#include "editor_windows_fixture.h"
#include "level/modZozodLVL.h"
#include "platform/convert.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

class CanvasWindow : public EditorWindowsTest {
 protected:
  void Move(int x, int y) { MoveAt(&Canvas(), QPoint(x, y)); }
  void Type(const char* box, const char* text) {
    auto* t = InPalette<QLineEdit>(box);
    t->selectAll();
    QTest::keyClicks(t, text);
  }
};

TEST_F(CanvasWindow, OpensWithPaletteAndFirstSize) {
  EXPECT_EQ(Canvas().windowTitle(), "Varnok: Editor");
  EXPECT_EQ(Canvas().size(), QSize(494, 396));
  EXPECT_EQ(Palette().windowTitle(), "Varnok Level Editor");
  EXPECT_TRUE(Palette().isVisible());
  EXPECT_EQ(model.State.EditLayer, kLayerSprite);
  EXPECT_EQ(model.Canvas.CurrentSlot, kNoSlot);
  EXPECT_EQ(Canvas().findChild<QLabel*>("lblXPos")->text(), "0");
  EXPECT_EQ(Canvas().findChild<QLabel*>("lblOptions")->text(), "Show Options Window");
}

TEST_F(CanvasWindow, FirstPressPlacesAPigInSlotOneWithTheStartValues) {
  Press(50, 60);
  ASSERT_TRUE(Sprite(1).Visible);
  EXPECT_EQ(Sprite(1).Left, 50);
  EXPECT_EQ(Sprite(1).Top, 60);
  EXPECT_FALSE(Sprite(2).Visible);
  EXPECT_EQ(model.Canvas.CurrentSlot, 1);
  const EditorState& s = model.State;
  EXPECT_EQ(s.Sprites(1).SpriteKind, 0);
  for (const auto* v : {&s.Sprites(1).SpriteLimitLeft, &s.Sprites(1).SpriteLimitRight, &s.Sprites(1).SpriteLimitTop,
                        &s.Sprites(1).SpriteLimitBottom, &s.Sprites(1).SpriteSpeedX, &s.Sprites(1).SpriteSpeedY})
    EXPECT_EQ(*v, "0");
  EXPECT_EQ(s.Sprites(1).SpriteHP, "1");
  EXPECT_EQ(s.Sprites(1).SpriteShowHide, kFalse);
  EXPECT_EQ(s.Sprites(1).SpriteHidden, kFalse);
}

TEST_F(CanvasWindow, RemovedSlotThreeIsTheNextFilled) {
  for (int k = 0; k < 5; ++k) Press(10 + k * 60, 10);
  Press(130, 20, Qt::RightButton);  // on the third sprite
  EXPECT_FALSE(Sprite(3).Visible);
  // Its values stay while it is free ...
  EXPECT_EQ(model.State.Sprites(3).SpriteHP, "1");

  Click(InPalette("imgSprite6"));
  Type("txtHP", "7");
  InPalette<QCheckBox>("chkShoot")->setChecked(true);
  Type("txtShow", "4");
  Press(200, 200);
  // ... and are replaced by the new sprite's.
  ASSERT_TRUE(Sprite(3).Visible);
  EXPECT_EQ(model.Canvas.CurrentSlot, 3);
  EXPECT_EQ(Sprite(3).Left, 200);
  EXPECT_EQ(model.State.Sprites(3).SpriteKind, 6);
  EXPECT_EQ(model.State.Sprites(3).SpriteHP, "7");
  EXPECT_EQ(model.State.Sprites(3).SpriteShowHide, kTrue);
  EXPECT_EQ(model.State.Sprites(3).SpriteShow, "4");
  EXPECT_FALSE(Sprite(6).Visible);
}

TEST_F(CanvasWindow, TheFortyFirstSpriteChangesNothing) {
  // Forty presses in a grid that leaves room between the sprites.
  for (int k = 0; k < 40; ++k) Press(5 + (k % 10) * 45, 5 + (k / 10) * 45);
  for (int i = 1; i <= 40; ++i) ASSERT_TRUE(Sprite(i).Visible) << i;
  const CanvasModel before = model.Canvas;
  const EditorState stateBefore = model.State;
  Press(460, 250);
  EXPECT_EQ(model.Canvas.CurrentSlot, kNoSlot);
  for (int i = 1; i <= 40; ++i) {
    EXPECT_EQ(Sprite(i).Left, before.Enemy[static_cast<size_t>(i)].Left);
    EXPECT_EQ(Sprite(i).Top, before.Enemy[static_cast<size_t>(i)].Top);
  }
  EXPECT_EQ(model.State.Sprites.items, stateBefore.Sprites.items);
}

TEST_F(CanvasWindow, ColouredAreaStretchesAndIsFixedByTheNextPress) {
  Click(InPalette("opColors"));
  Click(InPalette("picColor4"));
  Press(100, 50);
  ASSERT_TRUE(Area(1).Visible);
  EXPECT_EQ(Area(1).Width, 10);
  EXPECT_EQ(Area(1).Height, 10);
  EXPECT_EQ(Area(1).FillColor, 255);
  EXPECT_EQ(model.State.EditLayer, kLayerStretch);

  Move(160, 90);
  EXPECT_EQ(Area(1).Width, 60);
  EXPECT_EQ(Area(1).Height, 40);
  EXPECT_EQ(Canvas().findChild<QLabel*>("lblXPos")->text(), "160");
  EXPECT_EQ(Canvas().findChild<QLabel*>("lblYPos")->text(), "90");
  Move(90, 120);  // left of the corner: the area keeps its size
  EXPECT_EQ(Area(1).Width, 60);
  EXPECT_EQ(Area(1).Height, 40);

  Press(90, 120);  // fixes it and starts nothing
  EXPECT_EQ(model.State.EditLayer, kLayerColour);
  EXPECT_FALSE(Area(2).Visible);
  Move(300, 300);
  EXPECT_EQ(Area(1).Width, 60);

  Press(120, 60);  // on the fixed area: it is chosen, nothing new starts
  EXPECT_FALSE(Area(2).Visible);
  EXPECT_EQ(model.Selected, (CanvasHit{CanvasTarget::Area, 1}));
  // With Ctrl and Shift held a new one starts at the press point, over the old.
  QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(120, 60));
  ASSERT_TRUE(Area(2).Visible);
  EXPECT_EQ(Area(2).Left, 120);
  EXPECT_EQ(Area(2).Top, 60);
  EXPECT_EQ(model.Canvas.CurrentSlot, 2);
}

TEST_F(CanvasWindow, OneChosenIndexServesEveryLayer) {
  Click(InPalette("opColors"));
  Click(InPalette("picColor5"));  // white
  Click(InPalette("opSprite"));
  EXPECT_EQ(model.State.EditLayer, kLayerSprite);
  Press(40, 40);
  ASSERT_TRUE(Sprite(1).Visible);
  EXPECT_EQ(model.State.Sprites(1).SpriteKind, 5);  // the sheep looking right
}

TEST_F(CanvasWindow, KindWithoutAnEntryInTheLayerPlacesNothing) {
  // A background kind of the scenery kit has no sprite of its own.
  Click(InPalette("opBG"));
  model.ChooseKind(static_cast<int16_t>(kSpriteThumbs + 2));
  Click(InPalette("opSprite"));
  Press(40, 40);
  EXPECT_FALSE(Sprite(1).Visible);
  EXPECT_EQ(model.Canvas.CurrentSlot, kNoSlot);
  Click(InPalette("opColors"));
  Press(40, 40);
  EXPECT_FALSE(Area(1).Visible);
  EXPECT_EQ(model.State.EditLayer, kLayerColour);
}

TEST_F(CanvasWindow, BackgroundObjectsTakeFrontFlagAndTheRightButtonRemovesThem) {
  Click(InPalette("opBG"));
  Click(InPalette("imgBG4"));
  InPalette<QCheckBox>("chkFore")->setChecked(true);
  Press(20, 30);
  ASSERT_TRUE(model.Canvas.bg[1].Visible);
  EXPECT_EQ(model.State.BGKind(1), 4);
  EXPECT_EQ(model.State.BGFore(1), kTrue);
  InPalette<QCheckBox>("chkFore")->setChecked(false);
  Press(200, 30);
  EXPECT_EQ(model.State.BGFore(2), kFalse);

  Press(25, 35, Qt::MiddleButton);  // only the left and right buttons click
  EXPECT_TRUE(model.Canvas.bg[1].Visible);
  Press(25, 35, Qt::RightButton);
  EXPECT_FALSE(model.Canvas.bg[1].Visible);
  Press(205, 35, Qt::LeftButton);  // selects, never removes
  EXPECT_TRUE(model.Canvas.bg[2].Visible);
  EXPECT_EQ(model.Selected, (CanvasHit{CanvasTarget::BG, 2}));
  EXPECT_FALSE(model.Canvas.bg[1].Visible);  // and places nothing
}

TEST_F(CanvasWindow, OnlyTheLeftButtonPlaces) {
  Press(40, 40, Qt::RightButton);
  Press(40, 40, Qt::MiddleButton);
  EXPECT_FALSE(Sprite(1).Visible);
}

TEST_F(CanvasWindow, DoubleClickOnASpriteOpensItsPropertiesAndAPressRefillsForAnother) {
  Press(10, 10);
  Type("txtHP", "5");
  Press(100, 10);
  ClickAt(&Canvas(), Qt::LeftButton, QPoint(12, 12));
  EXPECT_EQ(windows.Config(), nullptr);  // a press only selects
  DoubleClickAt(&Canvas(), QPoint(12, 12));
  ASSERT_NE(windows.Config(), nullptr);
  EXPECT_TRUE(windows.Config()->isVisible());
  EXPECT_EQ(model.State.ConfigSlot, 1);
  auto* hp = windows.Config()->findChild<QLineEdit*>("txtHP");
  EXPECT_EQ(hp->text(), "1");
  ClickAt(&Canvas(), Qt::LeftButton, QPoint(102, 12));
  EXPECT_EQ(model.State.ConfigSlot, 2);
  EXPECT_EQ(hp->text(), "5");
  EXPECT_FALSE(Sprite(3).Visible);  // the presses on sprites placed nothing
}

TEST_F(CanvasWindow, MovesOverAnImageShowThePositionToo) {
  Press(100, 100);
  Move(10, 20);
  Move(110, 112);  // over the pig: the labels stay current
  EXPECT_EQ(model.Canvas.XPos, "110");
  EXPECT_EQ(Canvas().findChild<QLabel*>("lblYPos")->text(), "112");
}

TEST_F(CanvasWindow, ThePositionLabelsLetPressesThroughAndShowOptionsStaysAButton) {
  Move(30, 30);
  Move(260, 330);  // over the big red "Y:": the canvas below follows the mouse
  EXPECT_EQ(model.Canvas.XPos, "260");
  Press(90, 345);  // on the big red "X:": the canvas places there
  ASSERT_TRUE(Sprite(1).Visible);
  EXPECT_EQ(Sprite(1).Left, 90);
  Palette().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(windows.Palette(), nullptr);
  Press(5, 388);  // "Show Options Window" with the palette closed brings it back
  EXPECT_FALSE(Sprite(2).Visible);
  EXPECT_TRUE(windows.Palette() && windows.Palette()->isVisible());
}

TEST_F(CanvasWindow, ResizingTheCanvasIsTheLevelSize) {
  Canvas().resize(600, 420);
  QCoreApplication::processEvents();
  EXPECT_EQ(model.Canvas.WidthPx, 600);
  EXPECT_EQ(model.Canvas.HeightPx, 420);
}

TEST_F(CanvasWindow, DrawsAreasThenBackgroundObjectsThenSprites) {
  Click(InPalette("opColors"));
  Click(InPalette("picColor1"));  // blue
  Press(0, 0);
  Move(300, 250);
  Press(300, 250);
  Click(InPalette("opBG"));
  Click(InPalette("imgBG3"));
  Press(40, 40);  // on the area
  Click(InPalette("opSprite"));
  Click(InPalette("imgSprite2"));
  Press(20, 20);  // overlapping the background object
  const QImage shot = Canvas().grab().toImage();
  EXPECT_EQ(shot.pixel(450, 300), platform::FromWinColor(kDarkGreen));
  EXPECT_EQ(shot.pixel(250, 200), platform::FromWinColor(16711680));
  EXPECT_EQ(shot.pixel(70, 70), BGThumbColour(3));
  EXPECT_EQ(shot.pixel(30, 30), SpriteThumbColour(2));
  EXPECT_EQ(shot.pixel(50, 50), SpriteThumbColour(2));
  // The sprite is on top for the mouse too.
  ClickAt(&Canvas(), Qt::RightButton, QPoint(50, 50));
  EXPECT_FALSE(Sprite(1).Visible);
  EXPECT_TRUE(model.Canvas.bg[1].Visible);
}

TEST_F(CanvasWindow, LevelColourOptionColoursTheCanvas) {
  Click(InPalette("opBG"));
  Click(InPalette("chkBGColor4"));
  EXPECT_EQ(model.Canvas.BackColor, 16777088u);
  EXPECT_EQ(model.Palette.chkBGColor, 4);
  EXPECT_EQ(Canvas().grab().toImage().pixel(5, 5), platform::FromWinColor(16777088));
}

TEST_F(CanvasWindow, ClosedCanvasOpensAgainWithEverySlotFree) {
  Press(10, 10);
  Click(InPalette("opColors"));
  Press(200, 200);  // stretching
  Canvas().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.Canvas(), nullptr);
  EXPECT_EQ(model.State.EditLayer, kLayerStretch);

  EXPECT_NE(windows.Palette(), nullptr);  // the palette stays
  Palette().findChild<QAction*>("mnuEditor")->trigger();
  ASSERT_NE(windows.Canvas(), nullptr);
  EXPECT_FALSE(Sprite(1).Visible);
  EXPECT_FALSE(Area(1).Visible);
  EXPECT_EQ(model.Canvas.CurrentSlot, kNoSlot);
  EXPECT_EQ(model.State.Sprites(1).SpriteHP, "1");  // the arrays stay
  Move(300, 300);  // moves only show the position now
  EXPECT_EQ(model.Canvas.XPos, "300");
  EXPECT_FALSE(Area(1).Visible);
  Press(300, 300);
  EXPECT_EQ(model.State.EditLayer, kLayerColour);
  EXPECT_FALSE(Area(1).Visible);
}

TEST_F(CanvasWindow, ClosedPaletteOpensAgainWithItsStartValues) {
  Press(10, 10);
  Click(InPalette("opBG"));
  Click(InPalette("chkBGColor3"));
  Click(InPalette("imgBG2"));
  Type("txtLvlName", "Other");
  Palette().findChild<QAction*>("mnuExit")->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.Palette(), nullptr);
  EXPECT_TRUE(Sprite(1).Visible);  // the canvas keeps its objects ...

  QTest::mouseClick(Canvas().findChild<QLabel*>("lblOptions"), Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_NE(windows.Palette(), nullptr);
  EXPECT_EQ(InPalette<QLineEdit>("txtLvlName")->text(), "Farmer Joe's Farm");
  EXPECT_TRUE(InPalette<QRadioButton>("opSprite")->isChecked());
  EXPECT_TRUE(InPalette<QRadioButton>("chkBGColor0")->isChecked());
  EXPECT_EQ(model.State.EditLayer, kLayerSprite);
  EXPECT_EQ(model.State.SelectedKind, 2);  // the chosen index stays
  EXPECT_EQ(model.Canvas.BackColor, 255u);  // ... and its colour
}

}  // namespace

namespace {

// With the program's own pictures: every offered kind has a thumbnail of the
// size the catalogue gives, and a placed object is hit over its whole thumbnail.
TEST(CanvasWithThePictures, ObjectsTakeTheirThumbnailSizes) {
  AppFirst app;
  TempFolder folder(true);
  FakeDialogs dialogs;
  const Catalogue& pictures = RealCatalogue();
  EditorModel model;
  EditorWindows windows(model, pictures);
  windows.ShowEditor();
  for (int k = 0; k <= 17; ++k) {
    if (k == 11 || k == 12) continue;
    const QWidget* b = windows.Palette()->findChild<QWidget*>(QString("imgSprite%1").arg(k));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), pictures.SpriteThumb(k)->width) << k;
    EXPECT_EQ(b->height(), pictures.SpriteThumb(k)->height) << k;
  }
  QTest::mouseClick(windows.Palette()->findChild<QWidget*>("opBG"), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(windows.Palette()->findChild<QWidget*>("imgBG1"), Qt::LeftButton, {}, QPoint(3, 3));
  ClickAt(windows.Canvas(), Qt::LeftButton, QPoint(100, 50));
  ASSERT_TRUE(model.Canvas.bg[1].Visible);
  EXPECT_EQ(ObjectAt(model, pictures, 100 + 224, 50 + 168).Target, CanvasTarget::BG);
  EXPECT_EQ(ObjectAt(model, pictures, 100 + 225, 50).Target, CanvasTarget::Bare);
  EXPECT_EQ(ObjectAt(model, pictures, 100, 50 + 169).Target, CanvasTarget::Bare);
}

}  // namespace

namespace {

int OpenWindowsNamed(const char* name) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) ++n;
  return n;
}

// The main menu's Editor button shows the navigator's editor: one canvas and
// one palette however often it is pressed, and a closed one comes back.
TEST(EditorButton, ShowsTheCanvasWithThePaletteOnce) {
  AppFirst app;
  TempFolder folder(true);
  FakeDialogs dialogs;
  const Catalogue pictures = MakeEditorCatalogue();
  EditorModel model;
  EditorWindows editor(model, pictures);
  editor.ShowEditor();
  editor.ShowEditor();
  EXPECT_EQ(OpenWindowsNamed("frmEditor"), 1);
  EXPECT_EQ(OpenWindowsNamed("frmOptions"), 1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmOptions") w->close();
  EXPECT_EQ(OpenWindowsNamed("frmOptions"), 0);
  editor.ShowEditor();
  EXPECT_EQ(OpenWindowsNamed("frmOptions"), 1);
  EXPECT_EQ(OpenWindowsNamed("frmEditor"), 1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmEditor" || w->objectName() == "frmOptions") w->close();
  EXPECT_EQ(OpenWindowsNamed("frmEditor"), 0);
}

// The canvas cannot be widened past the size a level file can hold: what it
// saves always reads back.
TEST_F(CanvasWindow, TheCanvasStaysWithinASizeTheFileCanHold) {
  Canvas().resize(3000, 2500);
  EXPECT_LE(Canvas().width(), kLargestCanvasPx);
  EXPECT_LE(Canvas().height(), kLargestCanvasPx);
  ASSERT_TRUE(WriteLevel(model, folder.File("big.ini")));
  const auto width = platform::ToInt16(ReadINI("GEN", "WIDTH", folder.File("big.ini")));
  const auto height = platform::ToInt16(ReadINI("GEN", "HEIGHT", folder.File("big.ini")));
  ASSERT_TRUE(width && height);
  EXPECT_EQ(*width, kLargestCanvasPx * 15);
  EXPECT_EQ(*height, kLargestCanvasPx * 15);
}

}  // namespace
