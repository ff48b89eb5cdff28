// The editor and the game agree on the slots that play: a save warns before
// writing sprites the game leaves out, and background objects past those the
// editor places into are shown, removable and saved like the rest.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "editor_windows_fixture.h"
#include "level/kinds.h"
#include "level/loader.h"

namespace {

using platform::MsgResult;

class PlayedSlots : public EditorWindowsTest {
 protected:
  void Menu(const char* name) { InPalette<QAction>(name)->trigger(); }
  void PutWolf(int slot, int x, int y) {
    model.Canvas.Enemy[static_cast<size_t>(slot)] = {true, x, y};
    model.State.Sprites(static_cast<size_t>(slot)).SpriteKind = kGreyWolfLeft;
  }
  LevelState Played(const std::string& name) {
    LevelState S;
    LoadLevelState(S, pictures, folder.File(name));
    return S;
  }
};

constexpr const char* kNotPlayed = "Sprites 21\u201340 are not played: save anyway?";

TEST_F(PlayedSlots, SaveAsksBeforeWritingSpritesTheGameDoesNotPlay) {
  struct Case {
    int slot;        // of the second wolf; the first stands in slot 1
    MsgResult answer;
    bool asked, written;
  };
  const Case cases[] = {
      {20, MsgResult::No, false, true},   // the last slot that plays: nothing to ask
      {21, MsgResult::No, true, false},   // No: nothing is written, not even a name asked
      {40, MsgResult::Yes, true, true},   // Yes: written, slot 40 and all
  };
  model.Palette.txtNextLVL = "end";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const std::string name = "lvl" + std::to_string(++n) + ".ini";
    for (int i = 2; i <= 40; ++i) model.Canvas.Enemy[static_cast<size_t>(i)].Visible = false;
    PutWolf(1, 10, 10);
    PutWolf(c.slot, 100, 50);
    model.FileName.clear();
    dialogs.Messages.clear();
    dialogs.Prompts.clear();
    dialogs.Answers = {c.answer};
    dialogs.Inputs = {name};
    Menu("mnuSave");
    if (c.asked) {
      ASSERT_EQ(dialogs.Messages.size(), 1u);
      EXPECT_EQ(dialogs.Messages[0].Text, kNotPlayed);
      EXPECT_EQ(dialogs.Messages[0].Buttons, platform::MsgButtons::YesNo);
    } else {
      EXPECT_TRUE(dialogs.Messages.empty());
    }
    EXPECT_EQ(dialogs.Prompts.size(), c.written ? 1u : 0u);
    ASSERT_EQ(std::filesystem::exists(folder.File(name)), c.written);
    if (c.written) {
      EXPECT_NE(folder.Read(name).find("[SPRITE" + std::to_string(c.slot) + "]\r\nTYPE=6\r\nLEFT=100\r\nTOP=50\r\n"),
                std::string::npos);
    }
  }
}

// A file the editor did not write may hold background objects in slots 31 to
// 40, which the game plays: the editor shows them where the game draws them,
// removes them as it removes any, and a save frees what was removed.
TEST_F(PlayedSlots, BackgroundObjectsPastTheEditorsOwnSlotsAreShownRemovableAndSaved) {
  folder.Write("wide.ini",
               "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNAME=Wide\r\nNEXT=end\r\n"
               "[SPRITE1]\r\nTYPE=6\r\nLEFT=300\r\nTOP=300\r\nHP=1\r\n"
               "[BG1]\r\nTYPE=0\r\nLEFT=400\r\nTOP=10\r\nFORE=F\r\n"
               "[BG31]\r\nTYPE=1\r\nLEFT=20\r\nTOP=30\r\nFORE=T\r\n"
               "[BG40]\r\nTYPE=4\r\nLEFT=250\r\nTOP=200\r\nFORE=F\r\n");
  ASSERT_TRUE(Played("wide.ini").BGs(31).Active);
  ASSERT_TRUE(windows.OpenFile(folder.File("wide.ini")));
  ASSERT_TRUE(model.Canvas.bg[31].Visible);
  EXPECT_EQ(model.Canvas.bg[31].Left, 20);
  EXPECT_EQ(model.Canvas.bg[31].Top, 30);
  EXPECT_EQ(model.State.BGKind(31), 1);
  EXPECT_EQ(model.State.BGFore(31), kTrue);
  ASSERT_TRUE(model.Canvas.bg[40].Visible);
  EXPECT_EQ(model.State.BGKind(40), 4);

  // A right click on the Background page takes the barn of slot 31 away.
  Click(InPalette("opBG"));
  Press(60, 60, Qt::RightButton);
  EXPECT_FALSE(model.Canvas.bg[31].Visible);
  EXPECT_TRUE(model.Canvas.bg[40].Visible);
  model.FileName = "wide.ini";
  Menu("mnuSave");
  EXPECT_TRUE(dialogs.Messages.empty());
  const std::string saved = folder.Read("wide.ini");
  EXPECT_NE(saved.find("[BG31]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[BG40]\r\nTYPE=4\r\nLEFT=250\r\nTOP=200\r\nFORE=F\r\n"), std::string::npos) << saved;
  const LevelState S = Played("wide.ini");
  EXPECT_FALSE(S.BGs(31).Active) << "removed in the editor, gone from the game";
  EXPECT_TRUE(S.BGs(40).Active);
  EXPECT_EQ(S.BGs(40).Left, 250);

  // Saved into a new file, the slot the editor does not place into comes along.
  dialogs.Inputs = {"copy.ini"};
  Menu("mnuSaveAs");
  const LevelState copy = Played("copy.ini");
  EXPECT_TRUE(copy.BGs(40).Active);
  EXPECT_EQ(copy.BGs(40).Type, 4);
  EXPECT_FALSE(copy.BGs(31).Active);
  EXPECT_EQ(folder.Read("copy.ini").find("[BG31]"), std::string::npos) << "nothing there to free";
}

}  // namespace
