// The File menu as editors have it: New, Save that asks no name for a named
// level, Save As, what a save warns of, Open naming each level, and the check
// list that follows the edits.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <QTest>

#include "editor/level_files.h"
#include "editor/level_save.h"
#include "editor/ui/frmCheck.h"
#include "editor_test_support.h"
#include "editor_windows_fixture.h"
#include "level/kinds.h"

namespace {

using platform::MsgResult;

TEST(SaveWarnings, NamesWhatWouldNotPlay) {
  TempFolder folder(true);
  folder.Write("level2.ini", "[GEN]\r\n");
  folder.Write("tune.mid", "MThd");
  struct Case {
    const char* next;
    const char* midi;
    int kind;   // of the one sprite
    int slot;
    std::vector<std::string> warned;  // the start of each warning
  };
  const Case cases[] = {
      {"level2.ini", "tune.mid", kGreyWolfLeft, 1, {}},
      {"end", "", kGunman, 20, {}},
      {"level9.ini", "", kGreyWolfLeft, 1, {"NEXT \"level9.ini\" names no file"}},
      {"../level2.ini", "", kGreyWolfLeft, 1, {"NEXT \"../level2.ini\" names no file"}},
      {"end", "none.mid", kGreyWolfLeft, 1, {"MIDI \"none.mid\" names no file"}},
      {"end", "", kPigLeft, 1, {"no raider"}},
      {"end", "", kGreyWolfLeft, 21, {"no raider"}},  // a raider the game does not play
      {"nope.ini", "x.mid", kCowLeft, 1, {"NEXT", "MIDI", "no raider"}},
  };
  for (const Case& c : cases) {
    EditorModel m;
    m.LoadCanvas();
    m.Palette.txtNextLVL = c.next;
    m.Palette.txtMidi = c.midi;
    m.Canvas.Enemy[static_cast<size_t>(c.slot)] = {true, 10, 10};
    m.State.Sprites(static_cast<size_t>(c.slot)).SpriteKind = static_cast<int16_t>(c.kind);
    const std::vector<std::string> w = SaveWarnings(m, folder.Path());
    ASSERT_EQ(w.size(), c.warned.size()) << c.next << " " << c.midi << " " << c.kind;
    for (size_t i = 0; i < w.size(); ++i) EXPECT_TRUE(w[i].starts_with(c.warned[i])) << w[i];
  }
}

class FileMenu : public EditorWindowsTest {
 protected:
  void Menu(const char* name) { InPalette<QAction>(name)->trigger(); }
  void Type(const char* box, const char* text) {
    auto* t = InPalette<QLineEdit>(box);
    t->selectAll();
    QTest::keyClicks(t, text);
  }
  void Key(int key) { QTest::keyClick(&Canvas(), static_cast<Qt::Key>(key)); }
  void PlaceWolf(int x, int y) {
    Click(InPalette("imgSprite6"));
    Press(x, y);
  }
};

TEST_F(FileMenu, SaveAsksNoNameForANamedLevelAndSaveAsAlwaysDoes) {
  model.Palette.txtNextLVL = "end";
  PlaceWolf(40, 40);
  dialogs.Inputs.push_back("mine");
  Menu("mnuSave");  // untitled: asks as Save As does
  ASSERT_EQ(dialogs.Prompts.size(), 1u);
  EXPECT_EQ(model.FileName, "mine.ini");
  PlaceWolf(140, 40);
  Menu("mnuSave");
  EXPECT_EQ(dialogs.Prompts.size(), 1u);  // named: written without a word
  EXPECT_TRUE(dialogs.Messages.empty());
  EXPECT_FALSE(model.Unsaved());
  EXPECT_NE(folder.Read("mine.ini").find("[SPRITE2]\r\nTYPE=6\r\nLEFT=140"), std::string::npos);
  // Save As asks, offering the name it has, and saves under the new one.
  dialogs.Inputs.push_back("copy.ini");
  QTest::keyClick(&Canvas(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialogs.Prompts.size(), 2u);
  EXPECT_EQ(model.FileName, "copy.ini");
  EXPECT_EQ(folder.Read("copy.ini"), folder.Read("mine.ini"));
}

TEST_F(FileMenu, ASaveAsksBeforeWritingALevelThatWouldNotPlay) {
  model.Palette.txtNextLVL = "level7.ini";  // no such file
  Press(40, 40);                            // a pig: nothing to shoot
  dialogs.Inputs.push_back("odd.ini");
  dialogs.Answers.push_back(MsgResult::No);
  Menu("mnuSave");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  const std::string& q = dialogs.Messages[0].Text;
  EXPECT_NE(q.find("NEXT \"level7.ini\" names no file"), std::string::npos) << q;
  EXPECT_NE(q.find("no raider"), std::string::npos) << q;
  EXPECT_TRUE(q.ends_with("Save anyway?"));
  EXPECT_EQ(dialogs.Messages[0].Buttons, platform::MsgButtons::YesNo);
  EXPECT_TRUE(dialogs.Prompts.empty());  // No: not even the name is asked
  EXPECT_FALSE(std::filesystem::exists(folder.File("odd.ini")));
  EXPECT_TRUE(model.Unsaved());
  dialogs.Answers.push_back(MsgResult::Yes);
  Menu("mnuSave");
  EXPECT_TRUE(std::filesystem::exists(folder.File("odd.ini")));
  EXPECT_FALSE(model.Unsaved());
}

TEST_F(FileMenu, NewEmptiesTheLevelAfterAskingAndCanBeUndone) {
  Type("txtHP", "7");
  PlaceWolf(40, 40);
  model.Palette.txtLvlName = "Mine";
  model.FileName = "mine.ini";
  model.ChooseLevelColour(3);
  dialogs.Answers.push_back(MsgResult::Cancel);
  QTest::keyClick(&Canvas(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Save changes to mine.ini?");
  EXPECT_TRUE(Sprite(1).Visible);  // Cancel: nothing changed
  dialogs.Answers.push_back(MsgResult::No);
  Menu("mnuNew");
  EXPECT_FALSE(Sprite(1).Visible);
  EXPECT_EQ(model.Palette.txtLvlName, "Farmer Joe's Farm");
  EXPECT_EQ(model.Canvas.BackColor, kDarkGreen);
  EXPECT_EQ(model.FileName, "");
  EXPECT_FALSE(model.Unsaved());
  EXPECT_EQ(Canvas().windowTitle(), "Varnok: Editor");
  EXPECT_EQ(model.Palette.NewSprite.txtHP, "7");  // the values new sprites start with stay
  EXPECT_EQ(model.State.SelectedKind, 6);
  QTest::keyClick(&Canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Sprite(1).Visible);
  EXPECT_EQ(model.Palette.txtLvlName, "Mine");
}

TEST_F(FileMenu, OpenNamesEachLevelBesideItsFile) {
  folder.Write("level1.ini", "[GEN]\r\nNAME=Morning Pasture\r\nNEXT=end\r\n[SPRITE1]\r\nTYPE=6\r\nLEFT=5\r\nTOP=6\r\n");
  folder.Write("plain.ini", "[GEN]\r\nNEXT=end\r\n");
  dialogs.Answers.push_back(MsgResult::Yes);
  dialogs.Inputs.push_back("level1.ini   - Morning Pasture");  // the line as offered
  Menu("mnuOpen");
  ASSERT_EQ(dialogs.Offered.size(), 1u);
  EXPECT_EQ(dialogs.Offered[0], (std::vector<std::string>{"level1.ini   - Morning Pasture", "plain.ini"}));
  EXPECT_EQ(model.FileName, "level1.ini");
  EXPECT_EQ(Sprite(1), (CanvasImage{true, 5, 6}));
  // A name typed as it stands still opens.
  dialogs.Answers.push_back(MsgResult::Yes);
  dialogs.Inputs.push_back("plain.ini");
  Menu("mnuOpen");
  EXPECT_EQ(model.FileName, "plain.ini");
}

TEST_F(FileMenu, TheCheckListFollowsTheEdits) {
  model.Palette.txtNextLVL = "end";
  Menu("mnuCheck");
  frmCheck* check = windows.CheckWindow();
  ASSERT_NE(check, nullptr);
  auto lines = [&] {
    QStringList l;
    for (int i = 0; i < check->List()->count(); ++i) l << check->List()->item(i)->text();
    return l.join("\n");
  };
  model.Palette.txtMidi = "gone.mid";
  Type("txtHP", "0");
  Click(InPalette("imgSprite6"));
  Press(100, 100);  // a wolf that can never be killed
  // The list is written again a moment after the edit.
  EXPECT_TRUE(QTest::qWaitFor([&] { return lines().contains("SPRITE1:"); }, 20000)) << lines().toStdString();
  EXPECT_TRUE(lines().contains("gone.mid"));
  Key(Qt::Key_Delete);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !lines().contains("SPRITE1:"); }, 20000)) << lines().toStdString();
}

}  // namespace
