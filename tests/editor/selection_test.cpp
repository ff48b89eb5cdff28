// Clicks that only select, on every page and on the page's own layer, and
// many objects at once: bands, Shift and Ctrl clicks, group moves, copy,
// paste and duplicate keeping every value, each one step of the history.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "editor/canvas_edit.h"
#include "editor/canvas_group.h"
#include "editor/canvas_selection.h"
#include "editor/ui/frmConfig.h"
#include "editor_test_support.h"
#include "editor_windows_fixture.h"

namespace {

// A sprite, a background object and an area on top of one another at (100, 100).
struct StackedLevel {
  EditorModel m;
  Catalogue pictures = MakeEditorCatalogue();
  StackedLevel() {
    m.LoadCanvas();
    m.Canvas.shpColor[1] = {true, 80, 80, 100, 100, 255};
    m.Canvas.bg[1] = {true, 95, 95};
    m.State.BGKind(1) = 4;
    m.Canvas.Enemy[1] = {true, 100, 100};
    m.State.Sprites(1).SpriteKind = 6;
  }
};

TEST(PageLayers, APressFindsOnlyThePagesOwnLayer) {
  StackedLevel l;
  const struct {
    PaletteLayer page;
    CanvasHit found;
  } cases[] = {
      {PaletteLayer::Sprite, {CanvasTarget::Sprite, 1}},
      {PaletteLayer::Background, {CanvasTarget::BG, 1}},  // through the sprite on top
      {PaletteLayer::Colors, {CanvasTarget::Area, 1}},    // through sprite and object
      {PaletteLayer::LevelOptions, {}},
  };
  for (const auto& c : cases) {
    l.m.ChooseLayer(c.page);
    EXPECT_EQ(ObjectOfLayerAt(l.m, l.pictures, PageLayer(l.m), 110, 110), c.found) << static_cast<int>(c.page);
  }
  // Outside the sprite but on the area: the Sprite page finds nothing there.
  l.m.ChooseLayer(PaletteLayer::Sprite);
  EXPECT_EQ(ObjectOfLayerAt(l.m, l.pictures, CanvasTarget::Sprite, 85, 85), CanvasHit{});
}

TEST(PageLayers, ABandTakesWhatLiesWhollyInside) {
  StackedLevel l;
  l.m.Canvas.Enemy[2] = {true, 300, 100};
  l.m.State.Sprites(2).SpriteKind = 0;
  EXPECT_EQ(ObjectsInBand(l.m, l.pictures, CanvasTarget::Sprite, 90, 90, 150, 150),
            (std::vector<CanvasHit>{{CanvasTarget::Sprite, 1}}));
  // Drawn from either corner; a sprite the band only cuts is left out.
  EXPECT_EQ(ObjectsInBand(l.m, l.pictures, CanvasTarget::Sprite, 400, 200, 90, 90).size(), 2u);
  EXPECT_TRUE(ObjectsInBand(l.m, l.pictures, CanvasTarget::Sprite, 110, 90, 400, 200).size() == 1);
  EXPECT_TRUE(ObjectsInBand(l.m, l.pictures, CanvasTarget::Area, 90, 90, 400, 200).empty());
}

TEST(CanvasGroup, CopyAndPasteKeepEveryValueInTheLowestFreeSlots) {
  StackedLevel l;
  EditorModel& m = l.m;
  SpriteSlot& s = m.State.Sprites(1);
  s = {6, "3", "10", "400", "20", "300", "2", "-1", kTrue, "4", "5", kTrue};
  m.State.BGFore(1) = kTrue;
  m.Selected.Add({CanvasTarget::Sprite, 1});
  m.Selected.Add({CanvasTarget::BG, 1});
  m.Selected.Add({CanvasTarget::Area, 1});
  ASSERT_TRUE(CopySelection(m));
  m.Canvas.Enemy[2] = {true, 0, 0};  // slot 2 taken: the copy goes to 3
  EXPECT_EQ(PasteAt(m, 200, 210), 0);
  // The group's top-left corner (the area's, at 80,80) lands on the point.
  EXPECT_EQ(m.Canvas.shpColor[2], (ColourArea{true, 200, 210, 100, 100, 255}));
  EXPECT_EQ(m.Canvas.bg[2], (CanvasImage{true, 215, 225}));
  EXPECT_EQ(m.State.BGKind(2), 4);
  EXPECT_EQ(m.State.BGFore(2), kTrue);
  EXPECT_EQ(m.Canvas.Enemy[3], (CanvasImage{true, 220, 230}));
  EXPECT_EQ(m.State.Sprites(3), s);
  // What was pasted is chosen now.
  EXPECT_EQ(m.Selected.Size(), 3u);
  EXPECT_TRUE(m.Selected.Contains({CanvasTarget::Sprite, 3}));
  EXPECT_TRUE(m.Selected.Contains({CanvasTarget::Area, 2}));
}

TEST(CanvasGroup, DuplicateOffsetsAndSaysWhatFoundNoSlot) {
  StackedLevel l;
  EditorModel& m = l.m;
  for (int i = 2; i < kSpriteSlots; ++i) m.Canvas.Enemy[static_cast<size_t>(i)] = {true, 0, 0};
  m.Selected.Add({CanvasTarget::Sprite, 1});
  m.Selected.Add({CanvasTarget::Sprite, 2});
  m.Selected.Add({CanvasTarget::BG, 1});
  EXPECT_EQ(DuplicateSelection(m, kDuplicateOffset), 1);  // one sprite slot was left
  EXPECT_EQ(m.Canvas.Enemy[40], (CanvasImage{true, 110, 110}));
  EXPECT_EQ(m.State.Sprites(40).SpriteKind, 6);
  EXPECT_EQ(m.Canvas.bg[2], (CanvasImage{true, 105, 105}));
  EXPECT_EQ(m.Selected.Size(), 2u);
  EXPECT_TRUE(m.Clipboard.Empty());  // duplicating leaves the clipboard alone
}

TEST(CanvasGroup, MovedTogetherAndRemovedTogether) {
  StackedLevel l;
  EditorModel& m = l.m;
  m.Selected.Add({CanvasTarget::Sprite, 1});
  m.Selected.Add({CanvasTarget::Area, 1});
  const std::vector<PlacedAt> from = SelectionPlaces(m);
  MoveGroupBy(m, from, 5, -3);
  MoveGroupBy(m, from, 7, -4);  // always from where the drag began
  EXPECT_EQ(m.Canvas.Enemy[1].Left, 107);
  EXPECT_EQ(m.Canvas.shpColor[1].Top, 76);
  EXPECT_EQ(m.Canvas.bg[1].Left, 95);  // not chosen: stays
  RemoveSelection(m);
  EXPECT_FALSE(m.Canvas.Enemy[1].Visible);
  EXPECT_FALSE(m.Canvas.shpColor[1].Visible);
  EXPECT_TRUE(m.Canvas.bg[1].Visible);
  EXPECT_TRUE(m.Selected.Empty());
}

class SelectingWindows : public EditorWindowsTest {
 protected:
  void Type(const char* box, const char* text) {
    auto* t = InPalette<QLineEdit>(box);
    t->selectAll();
    QTest::keyClicks(t, text);
  }
  void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&Canvas(), static_cast<Qt::Key>(key), mods); }
  int Used(CanvasTarget layer) {
    int n = 0;
    for (int i = 1; i <= kSpriteSlots; ++i) {
      const auto k = static_cast<size_t>(i);
      if (layer == CanvasTarget::Sprite && model.Canvas.Enemy[k].Visible) ++n;
      if (layer == CanvasTarget::BG && i <= kBGSlots && model.Canvas.bg[k].Visible) ++n;
      if (layer == CanvasTarget::Area && i <= kColourSlots && model.Canvas.shpColor[k].Visible) ++n;
    }
    return n;
  }
};

TEST_F(SelectingWindows, APlainPressSelectsOnEveryPageAndNeverRemovesOrOpens) {
  // A sprite over a background object over an area.
  Click(InPalette("opColors"));
  Click(InPalette("picColor1"));
  Press(60, 60);
  Press(200, 200);
  Click(InPalette("opBG"));
  Click(InPalette("imgBG4"));
  Press(95, 95);
  Click(InPalette("opSprite"));
  Press(100, 100);
  ASSERT_EQ(Used(CanvasTarget::Area) + Used(CanvasTarget::BG) + Used(CanvasTarget::Sprite), 3);
  const size_t steps = model.History.Count();
  const struct {
    const char* page;
    CanvasHit chosen;
  } pages[] = {{"opSprite", {CanvasTarget::Sprite, 1}},
               {"opBG", {CanvasTarget::BG, 1}},
               {"opColors", {CanvasTarget::Area, 1}}};
  for (const auto& p : pages) {
    Click(InPalette(p.page));
    Press(110, 110);  // where all three lie
    EXPECT_EQ(model.Selected, p.chosen) << p.page;
    EXPECT_EQ(Used(CanvasTarget::Area) + Used(CanvasTarget::BG) + Used(CanvasTarget::Sprite), 3) << p.page;
    EXPECT_FALSE(windows.Config() && windows.Config()->isVisible()) << p.page;
    EXPECT_EQ(model.History.Count(), steps) << p.page;  // a choice is no edit
  }
  // Enter opens the dialog for a chosen sprite; Delete removes what is chosen.
  Click(InPalette("opSprite"));
  Press(110, 110);
  Key(Qt::Key_Return);
  ASSERT_NE(windows.Config(), nullptr);
  EXPECT_TRUE(windows.Config()->isVisible());
  EXPECT_EQ(model.State.ConfigSlot, 1);
  Click(InPalette("opBG"));
  Press(110, 110);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Used(CanvasTarget::BG), 0);
  EXPECT_EQ(Used(CanvasTarget::Sprite), 1);
  // The right button removes the page's own object under it, not the sprite on top.
  Click(InPalette("opColors"));
  Press(110, 110, Qt::RightButton);
  EXPECT_EQ(Used(CanvasTarget::Area), 0);
  EXPECT_EQ(Used(CanvasTarget::Sprite), 1);
}

TEST_F(SelectingWindows, TwoCloseRowsOfHolesLoseNone) {
  Click(InPalette("opBG"));
  Click(InPalette("imgBG2"));
  // The second row's presses land on the first row's holes.
  for (int k = 0; k < 13; ++k) Press(10 + 36 * k, 100);
  ASSERT_EQ(Used(CanvasTarget::BG), 13);
  for (int k = 0; k < 13; ++k) Press(15 + 36 * k, 110);
  EXPECT_EQ(Used(CanvasTarget::BG), 13);
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(model.Canvas.bg[static_cast<size_t>(i)].Top, 100) << i;
  // With Ctrl and Shift held a press places over what lies there.
  ClickAt(&Canvas(), Qt::LeftButton, {15, 110}, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Used(CanvasTarget::BG), 14);
  EXPECT_EQ(model.Canvas.bg[14], (CanvasImage{true, 15, 110}));
}

TEST_F(SelectingWindows, ASpriteOnTheColorsPageLetsThePressThrough) {
  Press(100, 100);  // a pig, on the Sprite page
  Click(InPalette("opColors"));
  Click(InPalette("picColor2"));
  Press(110, 110);  // on the sprite, with no area under it: an area starts there
  EXPECT_TRUE(Area(1).Visible);
  EXPECT_EQ(Area(1).Left, 110);
  EXPECT_FALSE(windows.Config() && windows.Config()->isVisible());
}

TEST_F(SelectingWindows, BandsShiftAndCtrlClicksChooseMany) {
  for (int k = 0; k < 4; ++k) Press(20 + 60 * k, 50);
  Click(InPalette("opBG"));
  Click(InPalette("imgBG4"));
  Press(150, 200);
  Click(InPalette("opSprite"));
  Press(400, 300);  // clears the choice: a new sprite is chosen alone
  // A band with Shift from an empty spot: the first three sprites, no background object.
  Drag({10, 40}, {200, 240}, Qt::ShiftModifier);
  EXPECT_EQ(model.Selected.Size(), 4u);  // the new sprite stays chosen
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(model.Selected.Contains({CanvasTarget::Sprite, i})) << i;
  EXPECT_FALSE(model.Selected.Contains({CanvasTarget::BG, 1}));
  EXPECT_EQ(Used(CanvasTarget::Sprite), 5);  // the band placed nothing
  // Ctrl+click takes one out and puts it back; Shift+click the same.
  ClickAt(&Canvas(), Qt::LeftButton, {405, 305}, Qt::ControlModifier);
  EXPECT_FALSE(model.Selected.Contains({CanvasTarget::Sprite, 5}));
  ClickAt(&Canvas(), Qt::LeftButton, {205, 55}, Qt::ShiftModifier);
  EXPECT_TRUE(model.Selected.Contains({CanvasTarget::Sprite, 4}));
  EXPECT_EQ(model.Selected.Size(), 4u);

  // The group drags, nudges and goes as one, each one step of the history.
  const size_t steps = model.History.Count();
  Drag({25, 55}, {45, 85});
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Sprite(i).Top, 80) << i;
  EXPECT_EQ(Sprite(5).Top, 300);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Sprite(i).Left, 20 + 60 * (i - 1) + 20 - 10) << i;
  Key(Qt::Key_Delete);
  EXPECT_EQ(Used(CanvasTarget::Sprite), 1);
  EXPECT_EQ(model.History.Count(), steps + 3);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Used(CanvasTarget::Sprite), 5);
  // A plain click on one of a group chooses it alone.
  Drag({10, 40}, {300, 240}, Qt::ShiftModifier);
  ClickAt(&Canvas(), Qt::LeftButton, {35, 85});
  EXPECT_EQ(model.Selected, (CanvasHit{CanvasTarget::Sprite, 1}));
}

TEST_F(SelectingWindows, TheBandEndsWhereTheButtonComesUp) {
  for (int k = 0; k < 3; ++k) Press(20 + 60 * k, 50);
  Key(Qt::Key_Escape);
  // One move just past the drag distance, then the release far off: moves the
  // window system merged on the way still reach the band.
  Mouse(QEvent::MouseButtonPress, {10, 40}, Qt::LeftButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseMove, {16, 46}, Qt::LeftButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseButtonRelease, {200, 100}, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(model.Selected.Size(), 3u);
}

TEST_F(SelectingWindows, CopyPasteAtThePointerAndDuplicateAreOneStepEach) {
  Click(InPalette("imgSprite10"));
  Type("txtHP", "9");
  Press(40, 40);
  Press(100, 40);
  Drag({30, 30}, {150, 90}, Qt::ShiftModifier);
  ASSERT_EQ(model.Selected.Size(), 2u);
  Key(Qt::Key_C, Qt::ControlModifier);
  MoveAt(&Canvas(), QPoint(200, 250));
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(Sprite(3).Visible);
  EXPECT_EQ(Sprite(3), (CanvasImage{true, 200, 250}));
  EXPECT_EQ(Sprite(4), (CanvasImage{true, 260, 250}));
  EXPECT_EQ(model.State.Sprites(4).SpriteHP, "9");
  EXPECT_EQ(model.State.Sprites(4).SpriteKind, 10);
  EXPECT_EQ(model.History.UndoText(), "Paste");
  Key(Qt::Key_D, Qt::ControlModifier);  // the pasted pair, 10 px on
  EXPECT_EQ(Sprite(5), (CanvasImage{true, 210, 260}));
  EXPECT_EQ(Sprite(6), (CanvasImage{true, 270, 260}));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Sprite(5).Visible);
  EXPECT_FALSE(Sprite(6).Visible);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Sprite(3).Visible);
  EXPECT_FALSE(Sprite(4).Visible);
  EXPECT_TRUE(Sprite(2).Visible);
  // The palette's menu pastes too.
  InPalette<QAction>("mnuPaste")->trigger();
  EXPECT_TRUE(Sprite(3).Visible);
}

}  // namespace
