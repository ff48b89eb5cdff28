// The level's edit history over the model: every edit a step that undoes and
// redoes itself, gestures merged, the clean point as the unsaved-changes flag.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>

#include "editor/canvas_edit.h"
#include "editor/edit_history.h"
#include "editor/editor_model.h"
#include "editor_test_support.h"

namespace {

class EditHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { m.LoadCanvas(); }
  void Place(int x, int y) {
    RecordEdit(m, "Place sprite", [&] { PressCanvas(m, pictures, MouseButton::Left, x, y); });
  }
  Catalogue pictures = MakeEditorCatalogue();
  EditorModel m;
};

TEST_F(EditHistoryTest, EachKindOfEditUndoesAndRedoesToTheSameLevel) {
  Place(10, 20);
  m.State.EditLayer = kLayerBG;
  RecordEdit(m, "Place object", [&] { PressCanvas(m, pictures, MouseButton::Left, 50, 60); });
  struct Case {
    const char* what;
    std::function<void()> edit;
  };
  const Case cases[] = {
      {"move", [&] { MoveObject(m, {CanvasTarget::Sprite, 1}, 200, 100); }},
      {"remove", [&] { RemoveObject(m, {CanvasTarget::BG, 1}); }},
      {"property", [&] { m.State.Sprites(1).SpriteHP = "7"; }},
      {"level option", [&] { m.Palette.txtLvlName = "Renamed"; }},
      {"level colour", [&] { m.ChooseLevelColour(2); }},
  };
  for (const Case& c : cases) {
    const LevelDoc before = TakeDoc(m);
    ASSERT_TRUE(RecordEdit(m, c.what, c.edit)) << c.what;
    const LevelDoc after = TakeDoc(m);
    ASSERT_NE(before, after) << c.what;
    ASSERT_TRUE(m.History.Undo(m));
    EXPECT_EQ(TakeDoc(m), before) << c.what;
    ASSERT_TRUE(m.History.Redo(m));
    EXPECT_EQ(TakeDoc(m), after) << c.what;
  }
}

TEST_F(EditHistoryTest, AnEditThatChangesNothingIsNoStep) {
  EXPECT_FALSE(RecordEdit(m, "Nothing", [] {}));
  m.State.SelectedKind = 99;  // no thumbnail: the press places nothing
  Place(10, 10);
  EXPECT_EQ(m.History.Count(), 0u);
  EXPECT_FALSE(m.Unsaved());
}

TEST_F(EditHistoryTest, TheCleanPointIsTheUnsavedFlag) {
  Place(10, 10);
  EXPECT_TRUE(m.Unsaved());
  m.History.SetClean();
  EXPECT_FALSE(m.Unsaved());
  Place(60, 10);
  EXPECT_TRUE(m.Unsaved());
  m.History.Undo(m);
  EXPECT_FALSE(m.Unsaved());  // back where it was saved
  m.History.Undo(m);
  EXPECT_TRUE(m.Unsaved());
  // A new edit after undoing past the save: the saved level cannot come back.
  Place(100, 10);
  m.History.Undo(m);
  m.History.Redo(m);
  EXPECT_TRUE(m.Unsaved());
}

TEST_F(EditHistoryTest, StepsOfOneGestureMergeUntilSealed) {
  Place(10, 10);
  for (int x = 11; x <= 30; ++x)
    RecordEdit(m, "Move", [&] { MoveObject(m, {CanvasTarget::Sprite, 1}, x, 10); }, kMergeMove);
  m.History.Seal();
  RecordEdit(m, "Move", [&] { MoveObject(m, {CanvasTarget::Sprite, 1}, 90, 10); }, kMergeMove);
  EXPECT_EQ(m.History.Count(), 3u);
  m.History.Undo(m);
  EXPECT_EQ(m.Canvas.Enemy[1].Left, 30);
  m.History.Undo(m);
  EXPECT_EQ(m.Canvas.Enemy[1].Left, 10);  // the whole drag in one step
}

TEST_F(EditHistoryTest, KeepsTwoHundredStepsAndDropsTheOldest) {
  Place(0, 0);
  for (int i = 1; i <= 250; ++i) RecordEdit(m, "Nudge", [&] { MoveObject(m, {CanvasTarget::Sprite, 1}, i, 0); });
  EXPECT_EQ(m.History.Count(), EditHistory::kMaxSteps);
  int undone = 0;
  while (m.History.Undo(m)) ++undone;
  EXPECT_EQ(undone, 200);
  EXPECT_EQ(m.Canvas.Enemy[1].Left, 50);  // as the oldest kept step found it
  EXPECT_TRUE(m.Unsaved());               // the empty level is out of reach
}

TEST_F(EditHistoryTest, UndoLeavesTheCanvasSizeUnlessTheStepSetIt) {
  Place(10, 10);
  m.Canvas.WidthPx = 600;  // the designer drags the window larger
  m.History.Undo(m);
  EXPECT_EQ(m.Canvas.WidthPx, 600);
  RecordEdit(m, "Open", [&] { m.Canvas.WidthPx = 300; }, kMergeNone, true);
  m.History.Undo(m);
  EXPECT_EQ(m.Canvas.WidthPx, 600);
}

TEST_F(EditHistoryTest, MovedAndResizedObjectsStayInSixteenBitsAndAtLeastOnePixel) {
  m.State.EditLayer = kLayerColour;
  PressCanvas(m, pictures, MouseButton::Left, 5, 5);
  ResizeArea(m, 1, -40, 0);
  EXPECT_EQ(m.Canvas.shpColor[1].Width, 1);
  EXPECT_EQ(m.Canvas.shpColor[1].Height, 1);
  MoveObject(m, {CanvasTarget::Area, 1}, 40000, -40000);
  EXPECT_EQ(m.Canvas.shpColor[1].Left, 32767);
  EXPECT_EQ(m.Canvas.shpColor[1].Top, -32768);
  EXPECT_TRUE(RecolourArea(m, pictures, 1, 3));
  EXPECT_FALSE(RecolourArea(m, pictures, 1, 99));
  EXPECT_FALSE(RecolourArea(m, pictures, 2, 3));  // a free slot
}

}  // namespace

namespace {

// The bytes the heap holds now; 0 where the allocator does not say (under a sanitizer).
size_t HeapInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

TEST_F(EditHistoryTest, EditsOfOtherThingsShareALongDescriptionInsteadOfCopyingIt) {
  Place(10, 20);
  m.Palette.txtLvlDesc = std::string(1 << 20, 'd');
  const size_t before = HeapInUse();
  if (before == 0) GTEST_SKIP() << "the allocator does not report its use here";
  for (int i = 0; i < 1000; ++i) {
    RecordEdit(m, "Level options", [&] { m.Palette.txtLvlName = "Name " + std::to_string(i); });
    m.History.Seal();
  }
  const size_t grown = HeapInUse() - std::min(before, HeapInUse());
  EXPECT_LT(grown, size_t{50} << 20) << grown / (1 << 20) << " MB";
  // And every step still undoes to the level it left.
  EXPECT_EQ(m.History.Count(), EditHistory::kMaxSteps);
  while (m.History.Undo(m)) {
  }
  EXPECT_EQ(m.Palette.txtLvlName, "Name 799");
  EXPECT_EQ(m.Palette.txtLvlDesc, std::string(1 << 20, 'd'));
}

TEST_F(EditHistoryTest, TheTextsTheStepsKeepAreBoundedAndTheOldestStepsGoFirst) {
  // Each step changes a long description: every one needs copies of its own.
  for (int i = 0; i < 120; ++i) {
    RecordEdit(m, "Level options", [&] { m.Palette.txtLvlDesc = std::string(1 << 20, static_cast<char>('a' + i % 26)); });
    m.History.Seal();
    ASSERT_LE(m.History.TextBytes(), EditHistory::kMaxTextBytes) << i;
  }
  EXPECT_LT(m.History.Count(), 120u);
  EXPECT_GT(m.History.Count(), 16u);
  // The steps kept undo in order back to the oldest of them.
  const size_t kept = m.History.Count();
  size_t undone = 0;
  while (m.History.Undo(m)) ++undone;
  EXPECT_EQ(undone, kept);
  EXPECT_EQ(m.Palette.txtLvlDesc, std::string(1 << 20, static_cast<char>('a' + (120 - kept - 1) % 26)));
  while (m.History.Redo(m)) {
  }
  EXPECT_EQ(m.Palette.txtLvlDesc, std::string(1 << 20, static_cast<char>('a' + 119 % 26)));
}

}  // namespace
