// Saving: the next-file check, the name asked for, the file written value by
// value in the level file's layout, and what an existing file keeps.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "editor/canvas_edit.h"
#include "editor/level_save.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "editor_test_support.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

// The shared fake, also keeping the titles of the input boxes, and saving
// anyway past what a save warns of (its own tests are elsewhere).
struct TitledDialogs : FakeDialogs {
  std::vector<std::string> InputTitles;
  std::vector<std::string> Warnings;
  platform::MsgResult Message(const std::string& t, const std::string& title, platform::MsgIcon i,
                              platform::MsgButtons b) override {
    // A warning is recognised by how it begins and kept apart from Messages, so tests that count
    // messages are not upset by it. It is answered Yes here without using up a queued answer.
    if (t.starts_with("The level may not play as meant")) {
      Warnings.push_back(t);
      return platform::MsgResult::Yes;
    }
    return FakeDialogs::Message(t, title, i, b);
  }
  std::string Input(const std::string& prompt, const std::string& title, const std::string& initial) override {
    // Only the title is added here; the shared fake still records the prompt and hands out the
    // queued name.
    InputTitles.push_back(title);
    return FakeDialogs::Input(prompt, title, initial);
  }
};

const char* const kSavePrompt = "Enter the name of the file with the extension.  For example: level1.ini";

class SaveLevelTest : public ::testing::Test {
 protected:
  void SetUp() override { windows.ShowEditor(); }

  template <typename T = QWidget>
  T* Find(const char* name) {
    // A widget that is not found is reported by the name asked for, which the failed pointer check
    // alone would not tell.
    T* w = windows.Palette()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The click goes close to the top left corner instead of the middle, which is where QTest clicks
  // when no point is given.
  void Click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton, {}, QPoint(2, 2)); }
  void Type(const char* box, const char* text) {
    auto* t = Find<QLineEdit>(box);
    // With the old text selected, the first key replaces it; otherwise the new text would be added
    // to what the box already holds. Typing key by key also sends the text through the box's own
    // input rules.
    t->selectAll();
    QTest::keyClicks(t, text);
  }
  void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    ClickAt(windows.Canvas(), b, QPoint(x, y));
  }
  void SaveAs(const std::string& name) {
    // The name must be queued before the action runs, because the input box is answered from the
    // queue during the trigger.
    dialogs.Inputs.push_back(name);
    windows.Palette()->findChild<QAction*>("mnuSaveAs")->trigger();
  }

  // The level of the fixture, built as a designer builds it.
  void BuildFixtureLevel() {
    Click("opLevel");
    Type("txtLvlName", "Sheep On It");
    Type("txtMidi", "level1.mid");
    Type("txtNextLVL", "level2.ini");
    Click("opLvlType2");

    Click("opSprite");
    Click("imgSprite6");
    Type("txtHP", "3");
    Type("txtLeftLimit", "40");
    Type("txtRightLimit", "400");
    Type("txtX", "2");
    Find<QCheckBox>("chkShoot")->setChecked(true);
    Type("txtShow", "4");
    Type("txtHide", "2");
    // The press places the sprite with the values the palette holds at that moment, so everything
    // meant for it is typed before this line.
    Press(120, 80);
    Click("imgSprite17");
    // For the second sprite shooting goes off, hidden goes on and HP becomes 1, so the fixture
    // shows both states of each flag.
    Find<QCheckBox>("chkShoot")->setChecked(false);
    Find<QCheckBox>("chkHidden")->setChecked(true);
    Type("txtHP", "1");
    Press(300, 200);

    Click("opBG");
    Click("imgBG1");
    Press(200, 150);
    Click("imgBG0");
    Find<QCheckBox>("chkFore")->setChecked(true);
    Press(10, 20);
    Click("chkBGColor4");

    Click("opColors");
    Click("picColor4");
    // The area is drawn from (20, 230) to (80, 270) with a press, a move and a second press, not
    // by dragging with the button held.
    Press(20, 230);
    MoveAt(windows.Canvas(), QPoint(80, 270));
    Press(80, 270);
  }

  AppFirst app;
  TempFolder folder{true};
  TitledDialogs dialogs;
  Catalogue pictures = MakeEditorCatalogue();
  EditorModel model;
  EditorWindows windows{model, pictures};
};

TEST_F(SaveLevelTest, NewFileComesOutInTheLevelFileLayout) {
  BuildFixtureLevel();
  SaveAs("built.ini");
  ASSERT_EQ(dialogs.Prompts, std::vector<std::string>{kSavePrompt});
  EXPECT_EQ(dialogs.InputTitles, std::vector<std::string>{"Enter File Name"});
  EXPECT_TRUE(dialogs.Messages.empty());
  // The whole file is compared byte for byte, so the order of sections and keys and the line ends
  // count as much as the values.
  EXPECT_EQ(folder.Read("built.ini"), ReadWholeFile(VARNOK_TEST_FIXTURES "/editor/new_level.ini"));
}

TEST_F(SaveLevelTest, EmptyNextFileIsRefused) {
  // Nothing has been typed into txtNextLVL, so the save starts from an empty next file.
  SaveAs("refused.ini");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Error: Must have another file to load!");
  EXPECT_EQ(dialogs.Messages[0].Title, "");
  // The check runs before the name is asked for, so the queued name is never used.
  EXPECT_TRUE(dialogs.Prompts.empty());
  EXPECT_FALSE(std::filesystem::exists(folder.File("refused.ini")));
}

TEST_F(SaveLevelTest, ANameWithoutExtensionGetsIniAndCancellingWritesNothing) {
  Type("txtNextLVL", "end");
  SaveAs("my level");
  EXPECT_TRUE(std::filesystem::exists(folder.File("my level.ini")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("my level")));
  // An empty answer stands for a cancelled input box. It ends the save without any message.
  SaveAs("");
  EXPECT_TRUE(dialogs.Messages.empty());
  // Counting the entries shows that my level.ini is all there is: the cancelled save made no file,
  // and the first left no temporary one behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(SaveLevelTest, ExistingFileKeepsItsLinesAndAnEmptiedSlotItsOldValues) {
  Type("txtNextLVL", "end");
  // HP 4 and speed 3 are typed so that the old values left in the emptied slot can be told from
  // those of a fresh sprite.
  Type("txtHP", "4");
  Type("txtX", "3");
  // The sprites stand at x 10, 70 and 130 and take slots 1 to 3.
  for (int k = 0; k < 3; ++k) Press(10 + k * 60, 10);
  folder.Write("old.ini", "[GEN]\r\nAUTHOR=Joe\r\nNAME=Old Name\r\n[EXTRA]\r\nA=1\r\n");
  dialogs.Answers.push_back(platform::MsgResult::Yes);  // replace the file that is there
  SaveAs("old.ini");
  const std::string first = folder.Read("old.ini");

  // The point lies five pixels inside the sprite placed at (70, 10).
  Press(75, 15, Qt::RightButton);  // the second sprite goes
  Type("txtLvlName", "New Name");
  SaveAs("old.ini");
  const std::string second = folder.Read("old.ini");

  // New GEN keys went below the old ones, and a section nobody writes stays.
  EXPECT_TRUE(second.starts_with("[GEN]\r\nAUTHOR=Joe\r\nNAME=New Name\r\nWIDTH=7410\r\n"));
  EXPECT_NE(second.find("LVLTYPE=0\r\n[EXTRA]\r\nA=1\r\n[SPRITE0]\r\n"), std::string::npos);
  // Emptying a slot writes N to TYPE, LEFT and TOP only. The other lines are those of the first
  // save, where SHOW and HIDE were already N because SHOWHIDE is FALSE.
  EXPECT_EQ(SectionText(second, "SPRITE2"),
            "[SPRITE2]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N\r\nHP=4\r\nLIMITLEFT=0\r\nLIMITRIGHT=0\r\nLIMITTOP=0\r\n"
            "LIMITBOTTOM=0\r\nSPEEDX=3\r\nSPEEDY=0\r\nSHOWHIDE=FALSE\r\nSHOW=N\r\nHIDE=N\r\nHIDDEN=FALSE\r\n");
  // Nothing else moved: the file is the first one with those four values changed.
  std::string expected = first;
  // Only the first match is replaced, so the text searched for must be unique up to there. That is
  // why the sprite's replacement below starts with its section name. A failed ASSERT leaves this
  // lambda only, not the test.
  auto replace = [&](const std::string& from, const std::string& to) {
    size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("NAME=Farmer Joe's Farm", "NAME=New Name");
  replace("[SPRITE2]\r\nTYPE=0\r\nLEFT=70\r\nTOP=10", "[SPRITE2]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N");
  EXPECT_EQ(second, expected);
}

TEST_F(SaveLevelTest, FailedWriteIsToldOnceAfterTheRest) {
  Type("txtNextLVL", "end");
  SaveAs("no such folder/level.ini");
  // The one message is the failure itself: the next file was given, so the earlier check had
  // nothing to say.
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text,
            "The level file \"" + folder.Path() +
                "/no such folder/level.ini\" could not be saved (its folder does not exist); the file on disk is "
                "unchanged.");
}

TEST_F(SaveLevelTest, SpriteTextsAreWrittenAsTheyStand) {
  Type("txtNextLVL", "end");
  Press(5, 5);
  // The boxes take numbers only, but a level file may have brought anything.
  model.State.Sprites(1).SpriteHP = "ab";
  // The blank in front is there to be lost: the text reads back as 7x, while its letter is kept.
  model.State.Sprites(1).SpriteLimitTop = " 7x";
  SaveAs("texts.ini");
  const std::string s = SectionText(folder.Read("texts.ini"), "SPRITE1");
  EXPECT_NE(s.find("\r\nHP=ab\r\n"), std::string::npos) << s;
  // A value's leading blanks are not kept by the profile file.
  EXPECT_NE(s.find("\r\nLIMITTOP=7x\r\n"), std::string::npos) << s;
}

TEST(SaveLevelModel, EverySpriteSlotIsWrittenPastTheTwentyTheGamePlays) {
  TempFolder folder(true);
  EditorModel m;
  m.LoadCanvas();
  m.State.EditLayer = kLayerSprite;
  Catalogue none;
  // Presses 0 to 24 fill slots 1 to 25, ten pixels apart, so slot 25 stands at x 240.
  for (int k = 0; k < 25; ++k) PressCanvas(m, none, MouseButton::Left, k * 10, 7);
  ASSERT_TRUE(WriteLevel(m, folder.File("many.ini")));
  const std::string file = folder.Read("many.ini");
  EXPECT_TRUE(SectionText(file, "SPRITE25").starts_with("[SPRITE25]\r\nTYPE=0\r\nLEFT=240\r\nTOP=7\r\nHP=1\r\n"));
  // A slot that was never used gets just these three lines in a new file, without HP or any later
  // key.
  EXPECT_EQ(SectionText(file, "SPRITE26"), "[SPRITE26]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N\r\n");
  // Sections past 30 hold sprites only, and the file ends with SPRITE40.
  EXPECT_EQ(file.find("[BG31]"), std::string::npos);
  EXPECT_TRUE(file.ends_with("\r\n[SPRITE40]\r\nTYPE=N\r\nLEFT=N\r\nTOP=N\r\n"));
}

}  // namespace

namespace {

TEST(SaveLevelModel, ADescriptionOfSeveralLinesIsWrittenOnOneLine) {
  TempFolder folder(true);
  EditorModel m;
  m.LoadCanvas();
  m.Palette.txtLvlDesc = "Wolves by night.\r\nSave the sheep!\r\n";
  ASSERT_TRUE(WriteLevel(m, folder.File("desc.ini")));
  // The line break inside the text becomes one blank and the one at its end is dropped. Searching
  // up to NAME= proves that nothing is left between the two keys.
  EXPECT_NE(folder.Read("desc.ini").find("\r\nDESC=Wolves by night. Save the sheep!\r\nNAME="), std::string::npos);
}

}  // namespace

#include <sys/stat.h>

#include "editor/level_files.h"
#include "platform/profile.h"

namespace {

// The editor's save, which takes a file in the level's own layout at once
// (platform::ProfileLayout), against the writes made into the file in memory
// and saved: the same bytes, replaced or not alike, for a table of files the
// save may find; and the files in the editor's layout are taken at once.
TEST(SaveLevelModel, TheLevelLaidOutAtOnceIsWhatItsWritesSave) {
  TempFolder folder(true);
  const std::string full = ReadWholeFile(VARNOK_TEST_FIXTURES "/hardening/full_level.ini");
  folder.Write("full.ini", full);
  EditorModel m;
  ASSERT_TRUE(OpenLevelFile(m, "full.ini"));
  // What the editor writes of it into a new file, and the same with every value changed.
  ASSERT_TRUE(WriteLevel(m, folder.File("own.ini")));
  const std::string own = folder.Read("own.ini");
  std::string other = own;
  // A 9 goes in behind each equals sign, so TYPE=N becomes TYPE=9N and an empty CHEAT becomes
  // CHEAT=9. The search goes on from the character after the sign, which keeps the loop from
  // finding the same one again.
  for (size_t at = 0; (at = other.find('=', at)) != std::string::npos; ++at) other.insert(at + 1, "9");
  // The text is taken by value, so other stays as it is for the next case. If the part to change
  // is not found, the test fails, but the text comes back unaltered.
  auto edit = [](std::string t, const std::string& from, const std::string& to) {
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
  };
  std::string lf = other;
  std::erase(lf, '\r');
  struct Case {
    const char* name;
    std::optional<std::string> file;
    // Tells whether the layout can produce the whole text at once. Where it is false, the save
    // must still end with the same bytes.
    bool laidOut;
  };
  const std::vector<Case> cases = {
      {"no file", std::nullopt, true},
      {"what the editor wrote", own, true},
      {"every value another", other, true},
      {"line feeds only", lf, true},
      {"a blank line in the first section, notes after the level", edit(other, "\r\nNAME=", "\r\n\r\nNAME=") + "[NOTES]\r\nA=1\r\n", true},
      {"an emptied slot that keeps its old keys", edit(other, "[SPRITE40]\r\nTYPE=9N\r\nLEFT=9N\r\nTOP=9N\r\n",
                                                        "[SPRITE40]\r\nTYPE=9N\r\nLEFT=9N\r\nTOP=9N\r\nHP=3\r\nSHOW=4\r\n"),
       true},
      {"a slot past those the editor places into", other + "[BG35]\r\nTYPE=2\r\nLEFT=1\r\nTOP=1\r\nFORE=T\r\n", false},
      {"keys of its own in the first section", edit(other, "[GEN]\r\n", "[GEN]\r\nAUTHOR=Joe\r\n"), false},
      {"a first section with keys missing", edit(other, "CHEAT=9\r\n", ""), false},
      {"the fixture as it was written by hand", full, true},
      {"a byte order mark", "\xEF\xBB\xBF" + own, false},
  };
  auto inode = [](const std::string& path) {
    struct stat st;
    // 0 stands for no file. A file replaced by a new one gets another inode, while one left alone
    // or written in place keeps its own.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string saved = folder.File("saved.ini"), general = folder.File("general.ini");
    std::filesystem::remove(saved);
    std::filesystem::remove(general);
    if (c.file) {
      folder.Write("saved.ini", *c.file);
      folder.Write("general.ini", *c.file);
    }
    const ino_t savedBefore = inode(saved), generalBefore = inode(general);
    {
      // This block only asks whether the layout fits and saves nothing. Its braces end the life of
      // f before WriteLevel opens the same path.
      platform::ProfileFile f(saved, platform::ProfileFile::Values::Cut, platform::ProfileFile::Locked{});
      platform::ProfileLayout layout;
      WriteLevelInto(m, layout);
      EXPECT_EQ(f.TextAfter(layout).has_value(), c.laidOut);
    }
    ASSERT_TRUE(WriteLevel(m, saved));
    {
      platform::ProfileFile f(general, platform::ProfileFile::Values::Cut, platform::ProfileFile::Locked{});
      // The same function feeds the layout above and the file here, so both ways are given the
      // same values and only the way of saving differs.
      WriteLevelInto(m, f);
      ASSERT_TRUE(f.Save());
    }
    EXPECT_EQ(folder.Read("saved.ini"), folder.Read("general.ini"));
    // The two files have different inodes, so what is compared is whether each one changed. If one
    // way replaces its file and the other leaves it alone, the test fails even when the bytes
    // agree.
    EXPECT_EQ(inode(saved) != savedBefore, inode(general) != generalBefore);
  }
}

}  // namespace
