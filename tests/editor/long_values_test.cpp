// Values longer than the game reads back: what the designer does not touch is
// saved back byte for byte, and the boxes take no more than reads back whole,
// saying so when they refuse.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include "editor/level_files.h"
#include "editor/level_save.h"
#include "editor_windows_fixture.h"
#include "platform/profile.h"

namespace {

std::string Long(char c, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(c + i % 7));
  return s;
}

using LongValues = EditorWindowsTest;

TEST_F(LongValues, UntouchedValuesOfAnyLengthAreSavedBackAsTheyCame) {
  // A level written by the editor with values far past what the game reads.
  struct Value {
    const char* section;
    const char* key;
    std::string text;
  };
  const std::vector<Value> values = {
      {"GEN", "DESC", Long('a', 400)},    {"GEN", "MIDI", Long('m', 304) + ".mid"},
      {"GEN", "NAME", Long('n', 300)},    {"GEN", "CHEAT", Long('c', 255)},
      {"GEN", "NEXT", Long('x', 270)},    {"SPRITE1", "HP", std::string(300, '7')},
      {"SPRITE1", "SPEEDX", std::string(260, '1')}, {"SPRITE1", "SHOW", std::string(290, '2')},
      {"SPRITE1", "HIDE", std::string(280, '3')},
  };
  {
    EditorModel m;
    m.LoadCanvas();
    m.LoadPalette();
    m.Canvas.Enemy[1].Visible = true;
    m.State.SpriteKind(1) = 6;
    m.State.SpriteShowHide(1) = kTrue;
    ASSERT_TRUE(WriteLevel(m, folder.File("long.ini")));
  }
  {
    platform::ProfileFile f(folder.File("long.ini"));
    for (const Value& v : values) ASSERT_TRUE(f.Write(v.section, v.key, v.text));
    ASSERT_TRUE(f.Save());
  }
  const std::string before = ReadWholeFile(folder.File("long.ini"));

  ASSERT_TRUE(OpenLevelFile(model, "long.ini"));
  ASSERT_TRUE(WriteLevel(model, folder.File("copy.ini")));
  ASSERT_TRUE(WriteLevel(model, folder.File("long.ini")));
  EXPECT_EQ(ReadWholeFile(folder.File("long.ini")), before);
  EXPECT_EQ(ReadWholeFile(folder.File("copy.ini")), before);
  const platform::ProfileFile copy(folder.File("copy.ini"), platform::ProfileFile::Values::Whole);
  for (const Value& v : values) EXPECT_EQ(copy.Read(v.section, v.key), v.text) << v.key;
  // The game still reads its 254 characters of each.
  const platform::ProfileFile asPlayed(folder.File("copy.ini"));
  EXPECT_EQ(asPlayed.Read("GEN", "DESC"), values[0].text.substr(0, platform::kProfileValueMax));
}

TEST_F(LongValues, TheDescriptionBoxTakesWhatReadsBackWholeAndSaysWhenItRefuses) {
  auto* desc = InPalette<QPlainTextEdit>("txtLvlDesc");
  Click(InPalette("opLevel"));
  desc->setFocus();
  desc->selectAll();
  QTest::keyClick(desc, Qt::Key_Delete);
  // A line break is one character of the value, as it is one blank in the file.
  QTest::keyClicks(desc, QString(100, 'a'));
  QTest::keyClick(desc, Qt::Key_Return);
  QTest::keyClicks(desc, QString(200, 'b'));
  EXPECT_EQ(desc->toPlainText().size(), 254);
  EXPECT_EQ(model.Palette.txtLvlDesc, std::string(100, 'a') + "\r\n" + std::string(153, 'b'));
  EXPECT_EQ(Palette().statusBar()->currentMessage(),
            "The description takes at most 254 characters, as many as the game reads back.");
  Palette().statusBar()->clearMessage();
  // A paste that would pass the limit is refused whole, where it was put.
  QTextCursor c = desc->textCursor();
  c.setPosition(10);
  desc->setTextCursor(c);
  desc->insertPlainText("XYZ");
  EXPECT_EQ(desc->toPlainText().size(), 254);
  EXPECT_EQ(desc->toPlainText().indexOf("XYZ"), -1);
  EXPECT_EQ(desc->textCursor().position(), 10);
  EXPECT_FALSE(Palette().statusBar()->currentMessage().isEmpty());

  // A longer description opened from a file shows whole, takes nothing more,
  // and may be shortened.
  folder.Write("long.ini", "[GEN]\r\nDESC=" + std::string(400, 'd') + "\r\nNEXT=end\r\n");
  ASSERT_TRUE(windows.OpenFile("long.ini"));
  EXPECT_EQ(desc->toPlainText().size(), 400);
  desc->moveCursor(QTextCursor::End);
  QTest::keyClick(desc, Qt::Key_E);
  EXPECT_EQ(desc->toPlainText().size(), 400);
  EXPECT_EQ(model.Palette.txtLvlDesc, std::string(400, 'd'));
  QTest::keyClick(desc, Qt::Key_Backspace);
  EXPECT_EQ(model.Palette.txtLvlDesc, std::string(399, 'd'));
}

TEST_F(LongValues, TheTimerBoxesTakeNoMoreDigitsThanReadBack) {
  Click(InPalette("opSprite"));
  for (const char* name : {"txtShow", "txtHide"}) {
    auto* box = InPalette<QLineEdit>(name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString(300, '5'));
    EXPECT_EQ(box->text().size(), 254) << name;
  }
}

}  // namespace
