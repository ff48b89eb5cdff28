// The editor as a designer works in it, through the real windows: choosing
// and dragging, undo and redo, clicks by page, the status line, and never
// losing work without being asked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <filesystem>

#include "editor/canvas_edit.h"
#include "editor/level_save.h"
#include "editor/ui/frmCheck.h"
#include "play/level_check.h"
#include <QListWidget>
#include "level/session.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmConfig.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "editor_test_support.h"
#include "editor_windows_fixture.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

using platform::MsgResult;

// The order of the bases matters: GameFirst comes first, so the application and the game are built
// before the editor's windows and destroyed after them. That is why the constructor can already
// hand &game to EditorWindowsTest.
class EditorWorkflow : protected GameFirst, public EditorWindowsTest {
 protected:
  EditorWorkflow() : EditorWindowsTest(&game) {}

  void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(w, static_cast<Qt::Key>(key), mods); }
  const CanvasImage& BG(int i) { return model.Canvas.bg[static_cast<size_t>(i)]; }
  // Leaves the palette on the background page with that kind chosen, so a test that wants another
  // page afterwards has to click its option itself.
  void PlaceBGAt(int x, int y) {
    Click(InPalette("opBG"));
    Click(InPalette("imgBG4"));  // the fire, 35 x 35
    Press(x, y);
  }
};

TEST_F(EditorWorkflow, ADragMovesASpriteAndOnlyADoubleClickOpensItsDialog) {
  Press(100, 100);
  // The sprite is grabbed 10 pixels inside its corner. What counts is the distance dragged, 60 by
  // 30, which takes it from 100, 100 to 160, 130; the corner does not jump to the pointer.
  Drag({110, 110}, {170, 140});
  EXPECT_EQ(Sprite(1).Left, 160);
  EXPECT_EQ(Sprite(1).Top, 130);
  EXPECT_FALSE(windows.Config() && windows.Config()->isVisible());  // a drag opens nothing
  EXPECT_EQ(model.Selected, (CanvasHit{CanvasTarget::Sprite, 1}));
  // A move of a few pixels is a click, and a click only selects.
  Drag({165, 135}, {167, 136});
  EXPECT_EQ(Sprite(1).Left, 160);
  EXPECT_FALSE(windows.Config() && windows.Config()->isVisible());
  DoubleClickAt(&Canvas(), {165, 135});
  ASSERT_NE(windows.Config(), nullptr);
  EXPECT_TRUE(windows.Config()->isVisible());
  EXPECT_EQ(model.State.ConfigSlot, 1);
  EXPECT_FALSE(Sprite(2).Visible);  // the double click placed nothing
}

TEST_F(EditorWorkflow, UndoAndRedoFromEitherWindowWithEveryShortcut) {
  // Two steps enter the history here, the placing and then the move by 100. The first undo
  // therefore brings Left back to 100, and the second takes the sprite away.
  Press(100, 100);
  Drag({110, 110}, {210, 110});
  ASSERT_EQ(Sprite(1).Left, 200);
  Key(&Canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Sprite(1).Left, 100);
  Key(&Canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Sprite(1).Visible);
  Key(&Canvas(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(Sprite(1).Visible);
  // The second redo shortcut. Ctrl+Y has brought back the placing, so the move is the step still
  // waiting.
  Key(&Canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Sprite(1).Left, 200);
  InPalette<QAction>("mnuUndo")->trigger();
  EXPECT_EQ(Sprite(1).Left, 100);
  // The menu's undo took back the move, so that is the step the redo entry names. The ampersand is
  // Qt's mark for the mnemonic letter.
  EXPECT_EQ(InPalette<QAction>("mnuRedo")->text(), "&Redo Move");
}

TEST_F(EditorWorkflow, ABackgroundObjectIsRemovedOnlyByTheRightButtonOnItsOwnPage) {
  PlaceBGAt(100, 100);
  ASSERT_TRUE(BG(1).Visible);
  Click(InPalette("opSprite"));
  Press(110, 110);  // the sprite page places a sprite over the object
  EXPECT_TRUE(BG(1).Visible);
  EXPECT_TRUE(Sprite(1).Visible);
  Click(InPalette("opColors"));
  Click(InPalette("picColor2"));
  // The object covers 100 to 135 both ways and the sprite starts at 110, so x 102 lies on the
  // object but left of the sprite. The press would reach the object if this page acted on it.
  Press(102, 130);  // the colour page starts an area there
  EXPECT_TRUE(BG(1).Visible);
  EXPECT_TRUE(Area(1).Visible);
  Press(103, 131);  // fixes it
  Click(InPalette("opBG"));
  // The grab point is chosen to touch the object alone: y 102 is above the sprite's top at 110 and
  // far from the small area at 102, 130. The drag adds 100 and 50 to the object's corner.
  Drag({132, 102}, {232, 152});  // the background page drags it
  EXPECT_EQ(BG(1).Left, 200);
  EXPECT_EQ(BG(1).Top, 150);
  Press(205, 155);  // a plain click only selects it
  EXPECT_TRUE(BG(1).Visible);
  EXPECT_EQ(model.Selected, (CanvasHit{CanvasTarget::BG, 1}));
  Press(205, 155, Qt::RightButton);  // and the right button removes it
  EXPECT_FALSE(BG(1).Visible);
}

TEST_F(EditorWorkflow, TheLevelOptionsPageMakesNoArea) {
  Click(InPalette("opLevel"));
  Press(50, 50);
  // Slots count from 1, so the loop runs up to and including kColourSlots.
  for (int i = 1; i <= kColourSlots; ++i) EXPECT_FALSE(Area(i).Visible);
  // An empty history shows that the press did not even record a step that changes nothing.
  EXPECT_EQ(model.History.Count(), 0u);
}

TEST_F(EditorWorkflow, AreasAreResizedRecolouredNudgedAndRemoved) {
  Click(InPalette("opColors"));
  Click(InPalette("picColor1"));
  Press(50, 50);
  Press(100, 80);  // stretched to 50 x 30 and fixed
  ASSERT_EQ(Area(1).Width, 50);
  // The grip is taken 2 pixels inside the lower right corner at 100, 80. Dragging it by 10 both
  // ways makes 50 x 30 into 60 x 40, and leaves the area selected for the steps that follow.
  Drag({98, 78}, {108, 88});  // the corner grip
  EXPECT_EQ(Area(1).Width, 60);
  EXPECT_EQ(Area(1).Height, 40);
  Click(InPalette("picColor4"));  // the selected area takes the swatch
  EXPECT_EQ(Area(1).FillColor, static_cast<int32_t>(*pictures.SwatchColor(4)));
  // An arrow alone moves by 1 pixel, from 50 to 51; with Shift it moves by 10, from 50 to 60.
  Key(&Canvas(), Qt::Key_Right);
  Key(&Canvas(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Area(1).Left, 51);
  EXPECT_EQ(Area(1).Top, 60);
  Key(&Canvas(), Qt::Key_Delete);
  EXPECT_FALSE(Area(1).Visible);
  Key(&Canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Area(1).Visible);
}

TEST_F(EditorWorkflow, TheChosenThumbnailIsMarkedAndTheStatusLineReadsTheSprite) {
  Click(InPalette("imgSprite6"));
  // Compares every button with the expected mark, so a second button left marked fails as well as
  // a missing mark on number 6.
  for (PictureButton* b : Palette().SpriteButtons()) EXPECT_EQ(b->Chosen(), b->Index() == 6) << b->Index();
  Press(100, 120);
  // Five pixels inside the sprite just placed, so the line must give both the pointer's place and
  // the sprite's own corner, which differ.
  MoveAt(&Canvas(), QPoint(105, 125));
  EXPECT_EQ(Palette().statusBar()->currentMessage(),
            "X 105, Y 125   sprite 1: Grey wolf (kind 6), LEFT 100, TOP 120");
}

TEST_F(EditorWorkflow, TheBackgroundPageOffersEveryKindWithItsName) {
  Click(InPalette("opBG"));
  auto* scroll = InPalette<QScrollArea>("scrollBG");
  ASSERT_EQ(Palette().BGButtons().size(), static_cast<size_t>(kBGThumbs));
  for (PictureButton* b : Palette().BGButtons()) {
    EXPECT_FALSE(b->toolTip().isEmpty()) << b->Index();
    // A button outside the scrolled widget would stay put while the others move, or never come
    // into view.
    EXPECT_TRUE(scroll->widget()->isAncestorOf(b));
  }
  EXPECT_EQ(Palette().BGButtons()[0]->toolTip(), "Tree");
  EXPECT_GT(Palette().BGButtons().size(), 20u);  // the whole kit, however many kinds it has
  EXPECT_GT(scroll->widget()->width(), scroll->viewport()->width());  // more than fit: it scrolls
}

TEST_F(EditorWorkflow, TheDialogShowsAndMovesTheSpritesPosition) {
  Press(40, 50);
  DoubleClickAt(&Canvas(), {45, 55});
  frmConfig* d = windows.Config();
  ASSERT_NE(d, nullptr);
  auto* left = d->findChild<QLineEdit*>("txtLeft");
  auto* top = d->findChild<QLineEdit*>("txtTop");
  EXPECT_EQ(left->text(), "40");
  EXPECT_EQ(top->text(), "50");
  // One good and one bad value are saved together, to show that each box is taken by itself: the
  // unreadable top does not hold back the new left.
  left->setText("300");
  top->setText("x");  // not a number: the sprite keeps that value
  QTest::mouseClick(d->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  EXPECT_EQ(Sprite(1).Left, 300);
  EXPECT_EQ(Sprite(1).Top, 50);
}

TEST_F(EditorWorkflow, NumberBoxesTakeDigitsAndTheStatusLineSaysWhatWasRefused) {
  struct Case {
    const char* box;
    const char* typed;
    const char* stands;
    const char* status;
  };
  // The status is read after the last key, so a refusal has to outlast the accepted keys after it:
  // in "1a2" the message about the letter still stands once the 2 is in. The minus is taken in
  // txtX only at the front, so "-3" passes and "4-" loses its sign.
  const Case cases[] = {
      {"txtHP", "1a2", "12", "Refused: this box takes digits only."},
      {"txtHP", "-3", "3", "Refused: this box takes digits only."},
      {"txtX", "-3", "-3", ""},
      {"txtX", "4-", "4", "Refused: this box takes a whole number."},
      {"txtShow", "2.5", "25", "Refused: this box takes digits only."},
      {"txtLeftLimit", "1234", "123", "This box takes at most 3 characters."},
  };
  for (const Case& c : cases) {
    auto* box = InPalette<QLineEdit>(c.box);
    box->clear();
    // Wipes the message of the case before; otherwise the case that expects no message would read
    // an old refusal.
    Palette().ShowStatus("");
    QTest::keyClicks(box, c.typed);
    EXPECT_EQ(box->text(), c.stands) << c.box << " " << c.typed;
    EXPECT_EQ(Palette().statusBar()->currentMessage(), c.status) << c.box << " " << c.typed;
  }
  // A text a level file put there stays, and can still be mended by hand.
  auto* hp = static_cast<BoundedLineEdit*>(InPalette<QLineEdit>("txtHP"));
  // SetWhole puts in letters that typing would be refused. Backspace must work even though the "a"
  // it leaves is still no number.
  hp->SetWhole("ab");
  // Puts the cursor at the end with nothing selected, so Backspace takes the "b" alone.
  hp->end(false);
  QTest::keyClick(hp, Qt::Key_Backspace);
  EXPECT_EQ(hp->text(), "a");
}

TEST_F(EditorWorkflow, TheTitleMarksChangesAndSaysWhenSaved) {
  EXPECT_EQ(Canvas().windowTitle(), "Varnok: Editor");
  Click(InPalette("imgSprite6"));  // a raider: the save has nothing to warn of
  Press(40, 50);
  EXPECT_EQ(Canvas().windowTitle(), "Varnok: Editor - Untitled*");
  // "end" is accepted without a file of that name. With the raider placed, the save then has no
  // warning to ask about, and the name is the one thing it needs.
  model.Palette.txtNextLVL = "end";
  // Given without an ending, to show that the save adds .ini to the file and to the title.
  dialogs.Inputs.push_back("fresh");
  InPalette<QAction>("mnuSave")->trigger();
  EXPECT_TRUE(std::filesystem::exists(folder.File("fresh.ini")));
  EXPECT_EQ(Canvas().windowTitle(), "Varnok: Editor - fresh.ini (saved)");
  Press(140, 50);
  EXPECT_EQ(Canvas().windowTitle(), "Varnok: Editor - fresh.ini*");
}

TEST_F(EditorWorkflow, ClosingWithUnsavedChangesAsksAndCancelKeepsEverything) {
  Click(InPalette("imgSprite6"));
  Press(40, 50);
  // The answer is queued before the close, because the question is asked and answered while
  // close() runs.
  dialogs.Answers.push_back(MsgResult::Cancel);
  Canvas().close();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Save changes to Untitled?");
  EXPECT_EQ(dialogs.Messages[0].Buttons, platform::MsgButtons::YesNoCancel);
  EXPECT_TRUE(Canvas().isVisible());
  EXPECT_TRUE(Sprite(1).Visible);
  // The palette asks the same question, so neither window is a way round it.
  dialogs.Answers.push_back(MsgResult::Cancel);
  Palette().close();
  EXPECT_TRUE(Palette().isVisible());
  // Yes saves first; the close goes on only when the save was made.
  model.Palette.txtNextLVL = "end";
  dialogs.Answers.push_back(MsgResult::Yes);
  // The level is still untitled, so saying Yes leads on to asking for a name.
  dialogs.Inputs.push_back("kept.ini");
  Canvas().close();
  EXPECT_TRUE(std::filesystem::exists(folder.File("kept.ini")));
  // The canvas being unloaded tells a close that went through from one that was called off.
  EXPECT_FALSE(model.CanvasLoaded);
}

TEST_F(EditorWorkflow, SavingOverAnotherFileAsksFirst) {
  folder.Write("level1.ini", "[GEN]\r\nNAME=Campaign\r\n");
  model.Palette.txtNextLVL = "end";
  Click(InPalette("imgSprite6"));
  Press(40, 50);
  dialogs.Inputs.push_back("level1.ini");
  // This answer is meant for the question about replacing. A raider and NEXT "end" keep the save
  // from warning first, which would use it up.
  dialogs.Answers.push_back(MsgResult::No);
  InPalette<QAction>("mnuSave")->trigger();
  EXPECT_EQ(folder.Read("level1.ini"), "[GEN]\r\nNAME=Campaign\r\n");
  EXPECT_EQ(dialogs.Messages.back().Text, "level1.ini already exists. Replace it?");
  // A refused save must leave the level marked as changed, or closing would drop it without
  // asking.
  EXPECT_TRUE(model.Unsaved());
}

TEST_F(EditorWorkflow, OpenWithUnsavedChangesAsksAboutThemAndCanBeUndone) {
  // A second model writes the file, so the history and the saved state of the model under test are
  // left alone.
  EditorModel other;
  other.LoadCanvas();
  other.Palette.txtLvlName = "Other";
  other.Palette.txtNextLVL = "end";
  ASSERT_TRUE(WriteLevel(other, folder.File("other.ini")));
  Press(40, 50);
  dialogs.Answers.push_back(MsgResult::No);  // throw the changes away
  dialogs.Inputs.push_back("other.ini");
  InPalette<QAction>("mnuOpen")->trigger();
  EXPECT_EQ(dialogs.Messages[0].Text, "Save changes to Untitled?");
  EXPECT_EQ(model.Palette.txtLvlName, "Other");
  EXPECT_FALSE(Sprite(1).Visible);
  EXPECT_FALSE(model.Unsaved());
  // Opening is itself a step in the history, so one undo brings back the whole former level, here
  // the sprite and the default name.
  Key(&Canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Sprite(1).Visible);
  EXPECT_EQ(model.Palette.txtLvlName, "Farmer Joe's Farm");
}

}  // namespace

namespace {

TEST_F(EditorWorkflow, F5PlaysTheLevelAsItStandsAndTheEditorComesBackAsItWas) {
  folder.Write("mine.ini", "[GEN]\r\nNAME=Saved\r\n");
  model.FileName = "mine.ini";
  Press(40, 50);  // unsaved
  model.Palette.txtNextLVL = "end";
  // A lost level leaves through ShowIntro and a won one through ShowLoad, so both ways out must
  // lead back to the editor. The second round also starts from what the first one left behind.
  for (bool won : {false, true}) {
    game.plays = 0;
    // A campaign game left at its loading screen's level.
    Session().Choose("level1.ini");
    Session().LevelPath = folder.File("level1.ini");
    Session().NextLevel = "level2.ini";
    Session().InCampaign = true;
    // Taken just before the play, to compare the whole level afterwards and not just its sprite.
    const LevelDoc before = TakeDoc(model);
    QTest::keyClick(&Canvas(), Qt::Key_F5);
    ASSERT_EQ(game.plays, 1);
    // The saved mine.ini holds no sprite, so finding this one proves that the game was given the
    // level in memory.
    EXPECT_NE(game.playedText.find("[SPRITE1]\r\nTYPE=0\r\nLEFT=40\r\nTOP=50\r\n"), std::string::npos);
    EXPECT_NE(game.playedText.find("NEXT=test play\r\n"), std::string::npos);  // never the campaign's end
    EXPECT_FALSE(Canvas().isVisible());
    ASSERT_NE(game.exits, nullptr);
    game.End(won);
    // Handles the events posted since the game ended, before the windows are looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Canvas().isVisible()) << won;
    EXPECT_TRUE(Palette().isVisible()) << won;
    // With no exits set, PlayingGame::End falls back to the game itself, so a later campaign level
    // would not end in the editor.
    EXPECT_EQ(game.exits, nullptr);  // the game's own ways out again
    EXPECT_EQ(TakeDoc(model), before);
    EXPECT_TRUE(model.Unsaved());
    EXPECT_EQ(Session().ChosenLevel, "level1.ini");
    EXPECT_EQ(Session().LevelPath, folder.File("level1.ini"));
    EXPECT_EQ(Session().NextLevel, "level2.ini");
    EXPECT_TRUE(Session().InCampaign);
    EXPECT_FALSE(Session().FollowingNext);
    // The level was played from a file of its own, which must be gone again; the designer's
    // mine.ini is compared after the loop.
    EXPECT_FALSE(std::filesystem::exists(game.playedFile));
  }
  EXPECT_EQ(folder.Read("mine.ini"), "[GEN]\r\nNAME=Saved\r\n");
}

TEST(EditorWithoutTheGame, TestPlaySaysSoAndTheEditorStays) {
  // Made without a stage, so the windows hold a null one, and test play has to answer with a
  // message instead of opening a level.
  EditorRig editor;
  editor.windows.ShowEditor();
  editor.windows.Palette()->findChild<QAction*>("mnuTestPlay")->trigger();
  EXPECT_TRUE(editor.windows.Canvas()->isVisible());
  ASSERT_EQ(editor.dialogs.Messages.size(), 1u);
  EXPECT_EQ(editor.dialogs.Messages[0].Text, "There is no level window to play in: start the editor from the game.");
}

}  // namespace

namespace {

// The check's findings for a level built in the model.
std::vector<std::string> Findings(EditorModel& m, const Catalogue& pictures, const TempFolder& folder) {
  const std::string path = folder.File("checked.ini");
  // A failed write is reported but does not stop this function, so a file left by the case before
  // could otherwise be checked in place of this level.
  std::filesystem::remove(path);
  EXPECT_TRUE(WriteLevel(m, path));
  return CheckLevel(path, folder.Path(), pictures);
}

// Looks for the part anywhere in a finding, so a case may leave out how the line begins, as the
// one about lines outside the playfield does.
bool HasFinding(const std::vector<std::string>& findings, const std::string& part) {
  for (const std::string& f : findings)
    if (f.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(EditorWorkflow, TheCheckFindsValuesThatDoNotConvertLimitsThatDoNotHoldAndTooManySprites) {
  model.Palette.txtNextLVL = "end";
  struct Case {
    const char* what;
    std::function<void(SpriteSlot&)> set;
    const char* finding;
  };
  const Case cases[] = {
      {"show", [](SpriteSlot& s) { s.SpriteShowHide = kTrue; s.SpriteShow = "abc"; s.SpriteHide = "2"; },
       "SPRITE1: SHOW \"abc\" is not a number"},
      {"speed", [](SpriteSlot& s) { s.SpriteSpeedX = "x1"; }, "SPRITE1: SPEEDX \"x1\" is not a number"},
      {"no lines", [](SpriteSlot& s) { s.SpriteSpeedX = "2"; },
       "SPRITE1: SPEEDX 2 with LIMITLEFT and LIMITRIGHT both 0: it has no line to turn at"},
      {"lines outside", [](SpriteSlot& s) {
         s.SpriteSpeedY = "3";
         s.SpriteLimitTop = "10";
         s.SpriteLimitBottom = "900";
       },
       "its turning lines LIMITTOP 10 and LIMITBOTTOM 900 lie outside the playfield (0 to 396)"},
  };
  // Each case starts from a fresh canvas and spoils one thing on a single sprite, so a finding
  // cannot come from the case before. PressCanvas works on the model directly, with no window in
  // between.
  for (const Case& c : cases) {
    model.LoadCanvas();
    model.State.EditLayer = kLayerSprite;
    model.State.SelectedKind = 6;
    PressCanvas(model, pictures, MouseButton::Left, 200, 200);
    ASSERT_TRUE(model.Canvas.Enemy[1].Visible);
    model.State.Sprites(1).SpriteHP = "1";
    c.set(model.State.Sprites(1));
    const auto findings = Findings(model, pictures, folder);
    EXPECT_TRUE(HasFinding(findings, c.finding)) << c.what << ": " << ::testing::PrintToString(findings);
  }
  // A still sprite with plain values has nothing to find.
  model.LoadCanvas();
  PressCanvas(model, pictures, MouseButton::Left, 200, 200);
  // Compares with an empty list, so any finding at all fails. This shows that the findings above
  // come from the values the cases set.
  EXPECT_EQ(Findings(model, pictures, folder), std::vector<std::string>{});
  // Adds 21 sprites to the one at 200, 200, which makes 22. Ten go in a row, 40 pixels apart, so
  // the 35 pixel pictures do not overlap: number 9 lands at 370, 10 and number 10 at 10, 50.
  for (int i = 0; i < 21; ++i) PressCanvas(model, pictures, MouseButton::Left, 10 + (i % 10) * 40, 10 + (i / 10) * 40);
  EXPECT_TRUE(HasFinding(Findings(model, pictures, folder), "GEN: 22 sprite slots are used"));
}

TEST_F(EditorWorkflow, F7ListsTheFindingsAndChoosingOneSelectsItsObject) {
  model.Palette.txtNextLVL = "end";
  Press(100, 100);
  Press(200, 100);
  model.State.Sprites(2).SpriteHP = "0";  // a raider that cannot be killed
  model.State.Sprites(2).SpriteKind = 6;
  // The level has music, and a game is going on behind the editor.
  model.Palette.txtMidi = "farm1.mid";
  // The file has to be there, or the missing music would be a second finding and the count of 1
  // below would fail.
  folder.Write("farm1.mid", "MThd");
  FakeMusic music;
  // Gives the session values that the check could disturb, to be compared once it has run.
  Session().Choose("level1.ini");
  Session().NextLevel = "level2.ini";
  InPalette<QAction>("mnuCheck")->trigger();
  frmCheck* check = windows.CheckWindow();
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->isVisible());
  ASSERT_EQ(check->List()->count(), 1);
  EXPECT_EQ(check->List()->item(0)->text(), "SPRITE2: raider (kind 6) has HP 0: it can never be killed");
  // Changing the current row is enough to choose a finding; no click or key is needed.
  check->List()->setCurrentRow(0);
  EXPECT_EQ(model.Selected, (CanvasHit{CanvasTarget::Sprite, 2}));
  EXPECT_FALSE(model.Unsaved() && model.History.UndoText() == "Check");  // the check changes nothing
  EXPECT_TRUE(music.Calls.empty()) << "the check plays nothing";
  EXPECT_EQ(Session().ChosenLevel, "level1.ini");
  EXPECT_EQ(Session().NextLevel, "level2.ini");
  // Session() outlives this test, so it is put back to a fresh state for the tests that run after
  // it in the same process.
  Session() = GameSession{};
}

TEST(FindingTarget, NamesTheSlotOfItsSection) {
  EXPECT_EQ(FindingTarget("SPRITE12: x"), (CanvasHit{CanvasTarget::Sprite, 12}));
  EXPECT_EQ(FindingTarget("BG3: x"), (CanvasHit{CanvasTarget::BG, 3}));
  EXPECT_EQ(FindingTarget("COL20: x"), (CanvasHit{CanvasTarget::Area, 20}));
  // The last three give no target, each for its own reason: GEN is not a section with slots,
  // "SPRITE:" lacks the number, and "SPRITE4 x" lacks the colon.
  EXPECT_EQ(FindingTarget("GEN: x"), CanvasHit{});
  EXPECT_EQ(FindingTarget("SPRITE: x"), CanvasHit{});
  EXPECT_EQ(FindingTarget("SPRITE4 x"), CanvasHit{});
}

}  // namespace

namespace {

TEST_F(EditorWorkflow, TheSwatchChosenAfterMakingAnAreaIsForTheNextArea) {
  Click(InPalette("opColors"));
  Click(InPalette("picColor1"));
  Press(10, 10);
  Press(60, 40);
  // The area was finished by the second press but not selected by a click or drag, so this swatch
  // must leave its colour alone. Compare the resizing test, where the area is selected and does
  // take the new colour.
  Click(InPalette("picColor4"));
  EXPECT_EQ(Area(1).FillColor, static_cast<int32_t>(*pictures.SwatchColor(1)));
  // One press is enough to read the colour: a new area has it from the start, before it is
  // stretched and fixed.
  Press(100, 100);
  EXPECT_EQ(Area(2).FillColor, static_cast<int32_t>(*pictures.SwatchColor(4)));
}

}  // namespace

namespace {

TEST_F(EditorWorkflow, TheGuidesDrawTheTurningBoxOnlyWhileShown) {
  Press(100, 100);
  SpriteSlot& s = model.State.Sprites(1);
  s.SpriteLimitLeft = "20";
  s.SpriteLimitRight = "300";
  s.SpriteLimitTop = "30";
  s.SpriteLimitBottom = "250";
  auto yellowOnTheLeftLine = [&] {
    // Counts what the canvas really paints, by drawing it into a picture and reading the column at
    // x 20, where LIMITLEFT puts the line. The sprite at 100 is well clear of that column.
    const QImage shot = Canvas().grab().toImage();
    int yellow = 0;
    // The rows stay inside the box, whose top is 30 and bottom 250, so the horizontal lines and
    // the corners are not counted.
    for (int y = 40; y < 240; ++y) {
      const QColor c = shot.pixelColor(20, y);
      if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++yellow;
    }
    return yellow;
  };
  EXPECT_EQ(yellowOnTheLeftLine(), 0);
  QTest::keyClick(&Canvas(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(model.ShowGuides);
  // Asks for more than 40 of the 200 rows, not all of them, so a line drawn with gaps passes too.
  EXPECT_GT(yellowOnTheLeftLine(), 40);
  // Placing the sprite has already left the level unsaved, so the name of the last step is what
  // tells: it must still be the placing.
  EXPECT_FALSE(model.Unsaved() && model.History.UndoText() != "Place sprite");  // showing is no edit
}

}  // namespace
