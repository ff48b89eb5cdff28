/*
 * Drives the options dialog through its own controls and compares them with a settings.ini in a
 * temporary program folder. Data runs both ways: a test writes the file, lets the dialog read it
 * and looks at the boxes and the bar, or it sets the controls, clicks a button and reads the file
 * back. The dialog reads in ShowDialog, in ReadSettings and when it becomes the active window
 * again, so the file must be written before one of these. Message boxes land in FakeDialogs, where
 * their text can be checked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include <sys/stat.h>

#include "frontend/frmPlayerOptions.h"
#include "frontend_fixture.h"
#include "level/modZozodLVL.h"

namespace {

class PlayerSettings : public ::testing::Test {
 protected:
  std::string Settings() { return folder.File("settings.ini"); }
  std::string Value(const char* key) { return ReadINI("GEN", key, Settings()); }
  // The string is the Qt object name and must match exactly: findChild answers null for an unknown
  // one.
  void Click(const char* button) { QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton); }

  // Declared first, so that the program folder is in place before the dialog is built and still
  // there when it is destroyed.
  TempFolder folder{true};
  FakeDialogs dialogs;
  frmPlayerOptions dialog;
};

TEST_F(PlayerSettings, WithoutAFileBothBoxesAreClearAndTheSpeedIsSlowest) {
  EXPECT_EQ(frmPlayerOptions::SettingsPath(), folder.File("settings.ini"));
  EXPECT_EQ(dialog.Speed()->value(), 3);
  EXPECT_EQ(dialog.SpeedLabel()->text(), "Medium");
  // Ticked beforehand, so that finding them clear below proves the reading reset them; likewise
  // the bar moves from 3 to 1.
  dialog.Sound()->setChecked(true);
  dialog.Midi()->setChecked(true);
  dialog.ShowDialog();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Options");
  EXPECT_FALSE(dialog.Sound()->isChecked());
  EXPECT_FALSE(dialog.Midi()->isChecked());
  EXPECT_EQ(dialog.Speed()->value(), 1);
  EXPECT_EQ(dialog.SpeedLabel()->text(), "Slowest");
  // The boxes keep their captions whatever their state.
  EXPECT_EQ(dialog.Sound()->text(), "On");
  EXPECT_EQ(dialog.Midi()->text(), "Off");
}

TEST_F(PlayerSettings, SaveCreatesTheFileAndSaysSo) {
  dialog.ShowDialog();
  dialog.AlwaysOnTop()->setChecked(true);
  Click("cmdSave");
  EXPECT_EQ(Value("SPEED"), "1");
  EXPECT_EQ(Value("SOUND"), "OFF");
  EXPECT_EQ(Value("MIDI"), "OFF");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Settings saved!");
  EXPECT_EQ(dialogs.Messages[0].Title, "");
  EXPECT_EQ(dialogs.Messages[0].Icon, platform::MsgIcon::None);
  EXPECT_FALSE(dialog.isVisible());
  // "Game Window Always On Top" is not stored, and a reading leaves it alone.
  EXPECT_EQ(folder.Read("settings.ini").find("TOP"), std::string::npos);
  dialog.ShowDialog();
  EXPECT_TRUE(dialog.AlwaysOnTop()->isChecked());
  // Ticked boxes and another speed go in as ON and the number.
  dialog.Sound()->setChecked(true);
  dialog.Midi()->setCheckState(Qt::PartiallyChecked);  // the greyed state counts as off
  dialog.Speed()->setValue(4);
  Click("cmdSave");
  EXPECT_EQ(Value("SPEED"), "4");
  EXPECT_EQ(Value("SOUND"), "ON");
  // isChecked() is true for a partially checked box, so the stored OFF depends on the save telling
  // the two states apart.
  EXPECT_EQ(Value("MIDI"), "OFF");
}

struct ReadCase {
  const char* what;
  std::string file;
  bool sound, midi;
  int speed;  // the bar was at 4 before the reading
};

TEST_F(PlayerSettings, ReadingTakesOnlyExactValues) {
  // A box is ticked by the exact text ON alone. The speed has two fallbacks: 9, 0 and a word leave
  // the bar at 4, while an empty value or an absent section gives 1. 2.5 becomes 2, not 3.
  const ReadCase cases[] = {
      {"all on", "[GEN]\nSPEED=5\nSOUND=ON\nMIDI=ON\n", true, true, 5},
      {"lower case on is off", "[GEN]\nSPEED=2\nSOUND=on\nMIDI=On\n", false, false, 2},
      {"OFF and other words", "[GEN]\nSOUND=OFF\nMIDI=yes\nSPEED=3\n", false, false, 3},
      {"speed too high keeps the bar", "[GEN]\nSPEED=9\nSOUND=ON\n", true, false, 4},
      {"speed zero keeps the bar", "[GEN]\nSPEED=0\n", false, false, 4},
      {"speed no number keeps the bar", "[GEN]\nSPEED=fast\n", false, false, 4},
      {"speed empty is 1", "[GEN]\nSPEED=\nMIDI=ON\n", false, true, 1},
      {"no section", "[OTHER]\nSPEED=5\nSOUND=ON\n", false, false, 1},
      {"a fraction rounds", "[GEN]\nSPEED=2.5\n", false, false, 2},
  };
  for (const auto& c : cases) {
    folder.Write("settings.ini", c.file);
    // No case has 4 in its file, so a final 4 means that the bar was left alone, and nothing
    // carries over from the case before.
    dialog.Speed()->setValue(4);
    dialog.ReadSettings();
    EXPECT_EQ(dialog.Sound()->isChecked(), c.sound) << c.what;
    EXPECT_EQ(dialog.Midi()->isChecked(), c.midi) << c.what;
    EXPECT_EQ(dialog.Speed()->value(), c.speed) << c.what;
    EXPECT_EQ(dialog.SpeedLabel()->text().toStdString(), frmPlayerOptions::SpeedName(c.speed)) << c.what;
  }
}

TEST_F(PlayerSettings, TheSpeedNameFollowsTheBar) {
  const char* names[] = {"Slowest", "Slow", "Medium", "Fast", "Fastest"};
  // The bar starts at 3, so each step is a real change of value; 5 looks up names[4] and 1 looks
  // up names[0].
  for (int v = 5; v >= 1; --v) {
    dialog.Speed()->setValue(v);
    EXPECT_EQ(dialog.SpeedLabel()->text(), names[v - 1]);
  }
  dialog.show();
  dialog.Speed()->setFocus();
  // End and Home jump to the bar's limits, which pins its range to 1 to 5.
  QTest::keyClick(dialog.Speed(), Qt::Key_End);
  EXPECT_EQ(dialog.SpeedLabel()->text(), "Fastest");
  QTest::keyClick(dialog.Speed(), Qt::Key_Home);
  EXPECT_EQ(dialog.SpeedLabel()->text(), "Slowest");
}

TEST_F(PlayerSettings, CancelWritesNothingAndTheNextReadingShowsTheFile) {
  const std::string file = "[GEN]\nSPEED=2\nSOUND=ON\nMIDI=OFF\n";
  folder.Write("settings.ini", file);
  dialog.ShowDialog();
  // All three controls are moved away from what the file holds, so a stray save or a skipped
  // reading would show.
  dialog.Sound()->setChecked(false);
  dialog.Midi()->setChecked(true);
  dialog.Speed()->setValue(5);
  Click("cmdCancle");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(folder.Read("settings.ini"), file);
  EXPECT_TRUE(dialogs.Messages.empty());
  // The changes stay in the controls until the next reading.
  EXPECT_EQ(dialog.Speed()->value(), 5);
  dialog.ShowDialog();
  EXPECT_TRUE(dialog.Sound()->isChecked());
  EXPECT_FALSE(dialog.Midi()->isChecked());
  EXPECT_EQ(dialog.Speed()->value(), 2);
}

TEST_F(PlayerSettings, ComingBackFromAnotherWindowReadsTheFileAgain) {
  dialog.ShowDialog();
  // Lets the first activation finish, so that it cannot be taken for the one tested below.
  RunPending();
  QWidget other;
  other.show();
  other.activateWindow();
  RunPending();
  if (QApplication::activeWindow() != &other) GTEST_SKIP() << "this platform does not move the focus";
  // Written while the other window is active, and nothing below asks for a reading: only the
  // return of the focus can bring these values in.
  folder.Write("settings.ini", "[GEN]\nSPEED=5\nSOUND=ON\n");
  dialog.activateWindow();
  RunPending();
  EXPECT_EQ(QApplication::activeWindow(), &dialog);
  EXPECT_TRUE(dialog.Sound()->isChecked());
  EXPECT_EQ(dialog.SpeedLabel()->text(), "Fastest");
}

TEST_F(PlayerSettings, AFailedSaveSaysWhereAndKeepsTheDialog) {
  // A folder where the file should be: no write can succeed.
  std::filesystem::create_directory(Settings());
  dialog.ShowDialog();
  Click("cmdSave");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_NE(dialogs.Messages[0].Text, "Settings saved!");
  EXPECT_NE(dialogs.Messages[0].Text.find("could not be saved"), std::string::npos);
  EXPECT_NE(dialogs.Messages[0].Text.find(Settings()), std::string::npos);
  EXPECT_TRUE(dialog.isVisible());
}

// A settings file marked read-only is not replaced; the message says why
// and that the file stayed as it was.
TEST_F(PlayerSettings, AReadOnlyFileIsNotReplaced) {
  folder.Write("settings.ini", "[GEN]\r\nSPEED=2\r\nSOUND=OFF\r\nMIDI=OFF\r\n");
  ::chmod(Settings().c_str(), 0444);
  dialog.ShowDialog();
  dialog.Sound()->setChecked(true);
  Click("cmdSave");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_NE(dialogs.Messages[0].Text.find("read-only"), std::string::npos) << dialogs.Messages[0].Text;
  EXPECT_NE(dialogs.Messages[0].Text.find("unchanged"), std::string::npos) << dialogs.Messages[0].Text;
  // Replacing a file by a rename needs write access to its folder, not to the file, so mode 0444
  // alone would not guarantee this. The comparison includes the CRLF line ends.
  EXPECT_EQ(folder.Read("settings.ini"), "[GEN]\r\nSPEED=2\r\nSOUND=OFF\r\nMIDI=OFF\r\n");
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
