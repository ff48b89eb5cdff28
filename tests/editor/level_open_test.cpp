// Opening: the question, the name, every slot emptied and refilled from the
// file, the level options and colour, and files that cannot be used.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "editor/canvas_edit.h"
#include "editor/level_open.h"
#include "editor/level_save.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "editor_test_support.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

using platform::MsgResult;

// A level that uses every kind of slot and value: built in one model, saved,
// one sprite removed and saved again over it.
void BuildLevel(EditorModel& m, const Catalogue& pictures) {
  m.LoadCanvas();
  PaletteModel& p = m.Palette;
  p.txtLvlName = "Barn Yard";
  p.txtMidi = "yard.mid";
  p.txtNextLVL = "level3.ini";
  p.txtCheat = "MOO";
  p.opLvlType = 3;
  m.ChooseLevelColour(2);
  m.Canvas.WidthPx = 520;
  m.Canvas.HeightPx = 410;
  struct Sprite { int16_t kind; int x, y; const char *hp, *speedX; bool shoot, hidden; const char *show, *hide; };
  // The rows land in sprite slots 1 to 4 in this order. The third has the HP text "ab", so a value
  // that is no number must also survive saving and opening. The second, hidden one is the sprite
  // that SetUp removes again.
  const Sprite sprites[] = {{6, 10, 10, "3", "2", true, false, "4", "2"},
                            {1, 60, 10, "1", "0", false, true, "0", "0"},
                            {13, 110, 10, "ab", "-3", true, true, "10", "1"},
                            {17, 160, 10, "2", "1", false, false, "0", "0"}};
  m.State.EditLayer = kLayerSprite;
  for (const Sprite& s : sprites) {
    m.State.SelectedKind = s.kind;
    p.NewSprite.txtHP = s.hp;
    p.NewSprite.txtX = s.speedX;
    // The left limit repeats the sprite's x (10, 60, 110, 160), so each slot holds a different
    // text and a value read into the wrong slot shows up. These fields are filled before the press
    // because the press copies them into the new sprite.
    p.NewSprite.txtLeftLimit = std::to_string(s.x);
    p.NewSprite.chkShoot = s.shoot;
    p.NewSprite.chkHidden = s.hidden;
    p.NewSprite.txtShow = s.show;
    p.NewSprite.txtHide = s.hide;
    PressCanvas(m, pictures, MouseButton::Left, s.x, s.y);
  }
  m.State.EditLayer = kLayerBG;
  // Kinds 2, 3 and 4 stand at x 300, 340 and 380, and only the middle one is in the foreground, so
  // both values of the flag are saved.
  for (int k = 0; k < 3; ++k) {
    m.State.SelectedKind = static_cast<int16_t>(k + 2);
    p.chkFore = k == 1;
    PressCanvas(m, pictures, MouseButton::Left, 300 + k * 40, 100);
  }
  m.State.EditLayer = kLayerColour;
  // An area takes two presses with a move between them. The first runs from (20, 200) to (70,
  // 230), the second from (120, 200) to (170, 240), so their heights differ.
  for (int k = 0; k < 2; ++k) {
    m.State.SelectedKind = static_cast<int16_t>(k + 1);
    PressCanvas(m, pictures, MouseButton::Left, 20 + k * 100, 200);
    MoveOverCanvas(m, 70 + k * 100, 230 + k * 10);
    PressCanvas(m, pictures, MouseButton::Left, 70 + k * 100, 230 + k * 10);
  }
}

class OpenLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildLevel(saved, pictures);
    ASSERT_TRUE(WriteLevel(saved, folder.File("yard.ini")));
    // The first save gave [SPRITE2] a full set of lines. Emptying the slot and saving over the
    // same file leaves its HP, limits and flags there, which a single save of the finished level
    // would not.
    PressSprite(saved, 2, MouseButton::Right);
    ASSERT_TRUE(WriteLevel(saved, folder.File("yard.ini")));
    windows.ShowEditor();
  }
  // The answer and the name are queued before the action is triggered, because the action asks for
  // both while it runs. With an answer other than Yes the name stays in the queue unused.
  void Open(const std::string& name, MsgResult answer = MsgResult::Yes) {
    dialogs.Answers.push_back(answer);
    dialogs.Inputs.push_back(name);
    windows.Palette()->findChild<QAction*>("mnuOpen")->trigger();
  }
  // Something on the canvas and in the palette that opening must replace.
  void Scribble() {
    ClickAt(windows.Canvas(), Qt::LeftButton, QPoint(400, 300));
    // This second sprite takes slot 2, which yard.ini holds as empty. Opening must therefore clear
    // a slot, not merely overwrite the ones the file fills.
    ClickAt(windows.Canvas(), Qt::LeftButton, QPoint(440, 300));
    model.State.SelectedKind = 4;
    model.Palette.txtMapX = "12";
    model.Palette.NewSprite.txtHP = "9";
    // The values above went straight into the model, so the palette's boxes have to be refreshed
    // from it before the test goes on.
    windows.Palette()->ShowModel();
    // As if just saved: the question about unsaved changes has tests of its own.
    model.History.SetClean();
  }

  // Members are constructed in the order written and destroyed in reverse, so app is there before
  // any window, and model and pictures outlive the windows built on them. The level in saved is
  // separate from model, the one the windows edit.
  AppFirst app;
  TempFolder folder{true};
  FakeDialogs dialogs;
  Catalogue pictures = MakeEditorCatalogue();
  EditorModel saved;
  EditorModel model;
  EditorWindows windows{model, pictures};
};

TEST_F(OpenLevelTest, RestoresEverySlotOptionAndLevelColour) {
  Scribble();
  Open("yard.ini");
  // One message means the question alone: a successful open reports nothing afterwards.
  EXPECT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Are you sure you want to open a file?");
  EXPECT_EQ(dialogs.Messages[0].Title, "");
  EXPECT_EQ(dialogs.Messages[0].Buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(dialogs.Prompts, std::vector<std::string>{"Enter in the file to open.  Example: level1.ini"});

  const CanvasModel& a = saved.Canvas;
  const CanvasModel& b = model.Canvas;
  const EditorState& s = saved.State;
  const EditorState& t = model.State;
  // Slots count from 1, so the loop includes kSpriteSlots itself and leaves out index 0.
  for (size_t i = 1; i <= kSpriteSlots; ++i) {
    SCOPED_TRACE("sprite " + std::to_string(i));
    ASSERT_EQ(b.Enemy[i].Visible, a.Enemy[i].Visible);
    // The other values of an empty slot are not compared. Slot 2, emptied but with lines left in
    // the file, has its own checks after the loop.
    if (!a.Enemy[i].Visible) continue;
    EXPECT_EQ(b.Enemy[i].Left, a.Enemy[i].Left);
    EXPECT_EQ(b.Enemy[i].Top, a.Enemy[i].Top);
    EXPECT_EQ(t.Sprites(i).SpriteKind, s.Sprites(i).SpriteKind);
    EXPECT_EQ(t.Sprites(i).SpriteHP, s.Sprites(i).SpriteHP);
    EXPECT_EQ(t.Sprites(i).SpriteLimitLeft, s.Sprites(i).SpriteLimitLeft);
    EXPECT_EQ(t.Sprites(i).SpriteLimitRight, s.Sprites(i).SpriteLimitRight);
    EXPECT_EQ(t.Sprites(i).SpriteLimitTop, s.Sprites(i).SpriteLimitTop);
    EXPECT_EQ(t.Sprites(i).SpriteLimitBottom, s.Sprites(i).SpriteLimitBottom);
    EXPECT_EQ(t.Sprites(i).SpriteSpeedX, s.Sprites(i).SpriteSpeedX);
    EXPECT_EQ(t.Sprites(i).SpriteSpeedY, s.Sprites(i).SpriteSpeedY);
    EXPECT_EQ(t.Sprites(i).SpriteShowHide, s.Sprites(i).SpriteShowHide);
    // SHOW and HIDE are read only when SHOWHIDE is TRUE, so without the flag the two models may
    // hold different texts here.
    if (s.Sprites(i).SpriteShowHide != kFalse) {
      EXPECT_EQ(t.Sprites(i).SpriteShow, s.Sprites(i).SpriteShow);
      EXPECT_EQ(t.Sprites(i).SpriteHide, s.Sprites(i).SpriteHide);
    }
    EXPECT_EQ(t.Sprites(i).SpriteHidden, s.Sprites(i).SpriteHidden);
  }
  // The removed sprite is gone, and its old lines come back into its arrays.
  EXPECT_FALSE(b.Enemy[2].Visible);
  // These are the second row of BuildLevel: HP 1, a left limit taken from x 60, and hidden set.
  EXPECT_EQ(t.Sprites(2).SpriteHP, "1");
  EXPECT_EQ(t.Sprites(2).SpriteLimitLeft, "60");
  EXPECT_EQ(t.Sprites(2).SpriteHidden, kTrue);
  for (size_t i = 1; i <= kBGSlots; ++i) {
    SCOPED_TRACE("background " + std::to_string(i));
    ASSERT_EQ(b.bg[i].Visible, a.bg[i].Visible);
    if (!a.bg[i].Visible) continue;
    EXPECT_EQ(b.bg[i].Left, a.bg[i].Left);
    EXPECT_EQ(b.bg[i].Top, a.bg[i].Top);
    EXPECT_EQ(t.BGKind(i), s.BGKind(i));
    EXPECT_EQ(t.BGFore(i), s.BGFore(i));
  }
  for (size_t i = 1; i <= kColourSlots; ++i) {
    SCOPED_TRACE("colour " + std::to_string(i));
    ASSERT_EQ(b.shpColor[i].Visible, a.shpColor[i].Visible);
    if (!a.shpColor[i].Visible) continue;
    EXPECT_EQ(b.shpColor[i].Left, a.shpColor[i].Left);
    EXPECT_EQ(b.shpColor[i].Top, a.shpColor[i].Top);
    EXPECT_EQ(b.shpColor[i].Width, a.shpColor[i].Width);
    EXPECT_EQ(b.shpColor[i].Height, a.shpColor[i].Height);
    EXPECT_EQ(b.shpColor[i].FillColor, a.shpColor[i].FillColor);
  }
  EXPECT_EQ(b.WidthPx, 520);
  EXPECT_EQ(b.HeightPx, 410);
  EXPECT_EQ(b.BackColor, 12632256u);
  const PaletteModel& p = model.Palette;
  EXPECT_EQ(p.txtLvlName, "Barn Yard");
  EXPECT_EQ(p.txtLvlDesc, "Kill Wolves, save farm animals!");  // up to its line break
  EXPECT_EQ(p.txtMidi, "yard.mid");
  EXPECT_EQ(p.txtNextLVL, "level3.ini");
  EXPECT_EQ(p.txtCheat, "MOO");
  EXPECT_EQ(p.opLvlType, 3);
  EXPECT_EQ(p.chkBGColor, 2);

  // Opening leaves the choices and the new-sprite values alone.
  EXPECT_EQ(t.SelectedKind, 4);
  EXPECT_EQ(t.EditLayer, kLayerSprite);
  EXPECT_EQ(p.NewSprite.txtHP, "9");
  EXPECT_EQ(p.txtMapX, "12");

  // And the windows show it.
  frmOptions& palette = *windows.Palette();
  EXPECT_EQ(palette.findChild<QLineEdit*>("txtLvlName")->text(), "Barn Yard");
  EXPECT_EQ(palette.findChild<QPlainTextEdit*>("txtLvlDesc")->toPlainText(), "Kill Wolves, save farm animals!");
  EXPECT_TRUE(palette.findChild<QRadioButton*>("opLvlType3")->isChecked());
  EXPECT_TRUE(palette.findChild<QRadioButton*>("chkBGColor2")->isChecked());
  EXPECT_EQ(palette.findChild<QLineEdit*>("txtHP")->text(), "9");
  EXPECT_EQ(windows.Canvas()->size(), QSize(520, 410));
  // This point is away from the objects BuildLevel placed, so it shows the level colour: 12632256
  // is C0C0C0 in hexadecimal, which is 192 in each channel.
  EXPECT_EQ(windows.Canvas()->grab().toImage().pixel(480, 20), qRgb(192, 192, 192));
}

TEST_F(OpenLevelTest, AnyAnswerButYesChangesNothing) {
  Scribble();
  const CanvasModel before = model.Canvas;
  Open("yard.ini", MsgResult::No);
  // The question comes before the prompt, so a No means the name is never asked for.
  EXPECT_TRUE(dialogs.Prompts.empty());
  EXPECT_TRUE(model.Canvas.Enemy[1].Visible);
  EXPECT_EQ(model.Canvas.Enemy[1].Left, before.Enemy[1].Left);
  EXPECT_EQ(model.Palette.txtLvlName, "Farmer Joe's Farm");
}

TEST_F(OpenLevelTest, NoNameOrNoFileChangesNothingAndSaysSo) {
  Scribble();
  folder.Write("not a level", "");
  // A folder with a fitting name exists but cannot be read as a level, so a test for existence
  // alone would not be enough.
  std::filesystem::create_directory(folder.File("folder.ini"));
  struct Case { std::string answer, message; };
  const Case cases[] = {
      {"", "No file name was given, so nothing was opened."},
      {"missing.ini", "The level file \"" + folder.File("missing.ini") + "\" could not be found or read, so nothing was opened."},
      {"folder.ini", "The level file \"" + folder.File("folder.ini") + "\" could not be found or read, so nothing was opened."}};
  for (const Case& c : cases) {
    // Cleared for each case so that index 0 is again the question and index 1 the message about
    // the failure.
    dialogs.Messages.clear();
    Open(c.answer);
    ASSERT_EQ(dialogs.Messages.size(), 2u) << c.answer;
    EXPECT_EQ(dialogs.Messages[1].Text, c.message);
    EXPECT_TRUE(model.Canvas.Enemy[1].Visible);
    EXPECT_TRUE(model.Canvas.Enemy[2].Visible);
    EXPECT_EQ(model.Palette.txtLvlName, "Farmer Joe's Farm");
    // 494 is the width the canvas had before, so the failed open did not reset the level options
    // either.
    EXPECT_EQ(model.Canvas.WidthPx, 494);
  }
}

TEST_F(OpenLevelTest, ANumberThatDoesNotConvertLeavesThatValue) {
  Scribble();  // sprite 1 stands at (400, 300)
  // Each section mixes values that convert with some that do not, to show that one bad value does
  // not stop the lines after it from being read.
  folder.Write("odd.ini",
               "[GEN]\r\nNAME=Odd\r\nWIDTH=wide\r\nHEIGHT=6000.5\r\nLVLTYPE=x\r\nCOLOR=9\r\n"
               "[SPRITE1]\r\nTYPE=7\r\nLEFT=far\r\nTOP=12\r\nSHOWHIDE=true\r\nSHOW=3\r\n"
               "[SPRITE2]\r\nTYPE=cow\r\nLEFT=1\r\nTOP=1\r\n"
               "[SPRITE25]\r\nTYPE=4\r\nLEFT=5\r\nTOP=6\r\n"
               "[COL1]\r\nVISIBLE=T\r\nLEFT=3\r\nTOP=4\r\nWIDTH=w\r\nHEIGHT=20\r\nCOLOR=red\r\n"
               "[BG1]\r\nTYPE=2\r\nLEFT=7\r\nTOP=8\r\nFORE=t\r\n");
  // WIDTH=w and COLOR=red do not convert, so the 33 and the 255 set here must still be there after
  // opening, while VISIBLE, LEFT, TOP and HEIGHT come from the file.
  model.Canvas.shpColor[1] = {false, 0, 0, 33, 0, 255};
  Open("odd.ini");
  EXPECT_EQ(model.Palette.txtLvlName, "Odd");
  EXPECT_EQ(model.Canvas.WidthPx, 494);  // WIDTH stayed
  // The file holds the canvas size at fifteen times its pixels, so 6000 / 15 gives 400, just as a
  // width of 494 is saved as 7410.
  EXPECT_EQ(model.Canvas.HeightPx, 400);  // 6000.5 rounds to the even 6000
  EXPECT_EQ(model.Palette.opLvlType, 0);
  // A colour index with no option: none is chosen and the canvas keeps its colour.
  EXPECT_EQ(model.Palette.chkBGColor, kNoOption);
  EXPECT_EQ(model.Canvas.BackColor, kDarkGreen);
  EXPECT_FALSE(windows.Palette()->findChild<QRadioButton*>("chkBGColor0")->isChecked());

  ASSERT_TRUE(model.Canvas.Enemy[1].Visible);
  // LEFT=far keeps the 400 from Scribble while TOP=12 is taken, so the sprite ends up at (400,
  // 12). Emptying a slot hides it but does not reset its position.
  EXPECT_EQ(model.Canvas.Enemy[1].Left, 400);
  EXPECT_EQ(model.Canvas.Enemy[1].Top, 12);
  EXPECT_EQ(model.State.Sprites(1).SpriteKind, 7);
  EXPECT_EQ(model.State.Sprites(1).SpriteShowHide, kFalse);  // "true" is not "TRUE"
  EXPECT_EQ(model.State.Sprites(1).SpriteShow, "");          // so SHOW was not read
  // Scribble had put a sprite here, and LEFT and TOP are good numbers, yet without a usable TYPE
  // the slot stays empty.
  EXPECT_FALSE(model.Canvas.Enemy[2].Visible);      // no kind, nothing to show
  ASSERT_TRUE(model.Canvas.Enemy[25].Visible);       // shown though the game never plays it
  EXPECT_EQ(model.State.Sprites(25).SpriteKind, 4);

  const ColourArea& area = model.Canvas.shpColor[1];
  EXPECT_TRUE(area.Visible);
  EXPECT_EQ(area.Width, 33);
  // Unlike the canvas size in [GEN], the sizes of a colour area are plain pixels: HEIGHT=20 gives
  // 20.
  EXPECT_EQ(area.Height, 20);
  EXPECT_EQ(area.FillColor, 255);
  EXPECT_EQ(model.State.BGFore(1), kFalse);  // "t" is not "T"

  // Saved again, the unknown colour index is written as the first.
  model.Palette.txtNextLVL = "end";
  ASSERT_TRUE(WriteLevel(model, folder.File("odd.ini")));
  // The line breaks on both sides make this match a whole line, so a longer number that begins
  // with 0 would not pass.
  EXPECT_NE(ReadWholeFile(folder.File("odd.ini")).find("\r\nCOLOR=0\r\n"), std::string::npos);
}

TEST_F(OpenLevelTest, KindsWithoutAThumbnailKeepTheirSlotsAsPlaceholders) {
  folder.Write("strange.ini",
               "[GEN]\r\nNEXT=end\r\n[SPRITE1]\r\nTYPE=18\r\nLEFT=100\r\nTOP=100\r\nHP=2\r\n"
               "[BG1]\r\nTYPE=99\r\nLEFT=200\r\nTOP=100\r\nFORE=T\r\n");
  Open("strange.ini");
  ASSERT_TRUE(model.Canvas.Enemy[1].Visible);
  ASSERT_TRUE(model.Canvas.bg[1].Visible);
  const QImage shot = windows.Canvas()->grab().toImage();
  // Both probes lie three pixels inside the top left corner of their object, at (100, 100) and
  // (200, 100), and find the grey of the placeholder box.
  EXPECT_EQ(shot.pixel(103, 103), qRgb(230, 230, 230));
  EXPECT_EQ(shot.pixel(203, 103), qRgb(230, 230, 230));
  // This point is 40 pixels right of the background's left edge and already shows the level
  // colour, so the box ends before it.
  EXPECT_EQ(shot.pixel(240, 115), platform::FromWinColor(kDarkGreen));  // the box has a thumbnail's size

  // The placeholder is an object like any other: it opens the dialog.
  DoubleClickAt(windows.Canvas(), QPoint(120, 120));
  // The double click was 20 pixels inside the sprite at (100, 100), so the placeholder is hit over
  // its area and leads to slot 1.
  EXPECT_EQ(model.State.ConfigSlot, 1);

  dialogs.Inputs.push_back("strange.ini");
  windows.Palette()->findChild<QAction*>("mnuSave")->trigger();
  const std::string file = ReadWholeFile(folder.File("strange.ini"));
  // The kind numbers 18 and 99 must come back as they were read, not as the nearest known kind.
  // Only the start of the sprite's section is compared, since more keys follow HP, whereas the
  // background's section is compared whole.
  EXPECT_TRUE(SectionText(file, "SPRITE1").starts_with("[SPRITE1]\r\nTYPE=18\r\nLEFT=100\r\nTOP=100\r\nHP=2\r\n"));
  EXPECT_EQ(SectionText(file, "BG1"), "[BG1]\r\nTYPE=99\r\nLEFT=200\r\nTOP=100\r\nFORE=T\r\n");
}

}  // namespace
