// The sprite properties dialog: filled from its slot whenever it comes to
// the front, Save with its message, Cancel, and the typing limits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/ui/editor_windows.h"
#include "editor/ui/frmConfig.h"
#include "editor/ui/frmEditor.h"
#include "editor_test_support.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

class SpriteDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    windows.ShowEditor();
    // Slot 1: a sprite whose values differ in every box.
    EditorState& s = model.State;
    model.Canvas.Enemy[1] = {true, 30, 40};
    s.SpriteKind(1) = 6;
    s.SpriteLimitLeft(1) = "11";
    s.SpriteLimitRight(1) = "222";
    s.SpriteLimitTop(1) = "3";
    s.SpriteLimitBottom(1) = "44";
    s.SpriteSpeedX(1) = "5";
    s.SpriteSpeedY(1) = "-6";
    s.SpriteHP(1) = "7";
    s.SpriteShowHide(1) = kTrue;
    s.SpriteShow(1) = "8";
    s.SpriteHide(1) = "9";
    s.SpriteHidden(1) = kTrue;
    // Slot 2: not hiding, but with old timer texts kept.
    model.Canvas.Enemy[2] = {true, 200, 40};
    s.SpriteKind(2) = 0;
    s.SpriteShowHide(2) = kFalse;
    s.SpriteShow(2) = "12";
    s.SpriteHide(2) = "13";
    s.SpriteHP(2) = "1";
  }

  frmConfig& OpenFor(int x, int y) {
    ClickAt(windows.Canvas(), Qt::LeftButton, QPoint(x, y));
    EXPECT_NE(windows.Config(), nullptr);
    return *windows.Config();
  }
  QLineEdit* Box(const char* name) { return windows.Config()->findChild<QLineEdit*>(name); }
  QCheckBox* Check(const char* name) { return windows.Config()->findChild<QCheckBox*>(name); }
  void Retype(const char* name, const char* text) {
    Box(name)->selectAll();
    QTest::keyClicks(Box(name), text);
  }

  AppFirst app;
  TempFolder folder{true};
  FakeDialogs dialogs;
  Catalogue pictures = MakeEditorCatalogue();
  EditorModel model;
  EditorWindows windows{model, pictures};
};

TEST_F(SpriteDialog, FilledFromTheSlot) {
  frmConfig& d = OpenFor(35, 45);
  EXPECT_EQ(d.windowTitle(), "Configure Sprite's Properties");
  EXPECT_TRUE(d.isVisible());
  const std::pair<const char*, const char*> expected[] = {
      {"txtLeftLimit", "11"}, {"txtRightLimit", "222"}, {"txtTopLimit", "3"}, {"txtLimitBottem", "44"},
      {"txtX", "5"},          {"txtY", "-6"},           {"txtHP", "7"},       {"txtShow", "8"},
      {"txtHide", "9"}};
  for (const auto& [box, text] : expected) EXPECT_EQ(Box(box)->text(), text) << box;
  EXPECT_TRUE(Check("chkShoot")->isChecked());
  EXPECT_TRUE(Check("chkHidden")->isChecked());
}

TEST_F(SpriteDialog, SpriteThatDoesNotHideShowsZeroTimers) {
  OpenFor(205, 45);
  EXPECT_FALSE(Check("chkShoot")->isChecked());
  EXPECT_EQ(Box("txtShow")->text(), "0");
  EXPECT_EQ(Box("txtHide")->text(), "0");
  EXPECT_FALSE(Check("chkHidden")->isChecked());
}

TEST_F(SpriteDialog, SaveStoresTheTextsAsTypedAndSaysUpdated) {
  frmConfig& d = OpenFor(35, 45);
  Retype("txtHP", "ab");
  Retype("txtX", "z");
  Check("chkHidden")->setChecked(false);
  QTest::mouseClick(d.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  EXPECT_EQ(model.State.SpriteHP(1), "ab");
  EXPECT_EQ(model.State.SpriteSpeedX(1), "z");
  EXPECT_EQ(model.State.SpriteHidden(1), kFalse);
  EXPECT_EQ(model.State.SpriteShow(1), "8");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Updated");
  EXPECT_EQ(dialogs.Messages[0].Title, "");
  EXPECT_EQ(dialogs.Messages[0].Buttons, platform::MsgButtons::Ok);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(model.State.SpriteHP(2), "1");  // the other slot is untouched
}

TEST_F(SpriteDialog, SavingWithoutShootsKeepsTheOldTimerTexts) {
  frmConfig& d = OpenFor(35, 45);
  Check("chkShoot")->setChecked(false);
  Retype("txtShow", "77");
  QTest::mouseClick(d.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  EXPECT_EQ(model.State.SpriteShowHide(1), kFalse);
  EXPECT_EQ(model.State.SpriteShow(1), "8");
  EXPECT_EQ(model.State.SpriteHide(1), "9");
}

TEST_F(SpriteDialog, CancelChangesNothing) {
  frmConfig& d = OpenFor(35, 45);
  const EditorState before = model.State;
  Retype("txtHP", "3");
  Check("chkShoot")->setChecked(false);
  QTest::mouseClick(d.findChild<QPushButton*>("cmdCancle"), Qt::LeftButton);
  EXPECT_EQ(d.findChild<QPushButton*>("cmdCancle")->text(), "&Cancle");
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(model.State.SpriteHP(1), before.SpriteHP(1));
  EXPECT_EQ(model.State.SpriteShowHide(1), kTrue);
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(SpriteDialog, ComingBackShowsTheStoredValuesAgain) {
  OpenFor(35, 45);
  Retype("txtHP", "4");
  Check("chkShoot")->setChecked(false);
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(windows.Config(), &activate);
  EXPECT_EQ(Box("txtHP")->text(), "7");
  EXPECT_TRUE(Check("chkShoot")->isChecked());
}

TEST_F(SpriteDialog, TypingStopsAtEachLimitButStoredTextsShowWhole) {
  OpenFor(35, 45);
  struct Limit { const char* box; int max; };
  for (const Limit& l : {Limit{"txtX", 2}, Limit{"txtY", 2}, Limit{"txtHP", 2}, Limit{"txtLeftLimit", 3},
                         Limit{"txtRightLimit", 3}, Limit{"txtTopLimit", 3}, Limit{"txtLimitBottem", 3}}) {
    Box(l.box)->clear();
    QTest::keyClicks(Box(l.box), "123456");
    EXPECT_EQ(Box(l.box)->text(), QString("123456").left(l.max)) << l.box;
  }
  Box("txtShow")->clear();
  QTest::keyClicks(Box("txtShow"), "1234567890");
  EXPECT_EQ(Box("txtShow")->text(), "1234567890");

  // A text longer than the box allows, as a level file may hold it, is shown
  // and stored back whole, and the box still takes deletions.
  model.State.SpriteHP(1) = "100";
  OpenFor(35, 45);
  EXPECT_EQ(Box("txtHP")->text(), "100");
  QTest::keyClick(Box("txtHP"), Qt::Key_End);
  QTest::keyClick(Box("txtHP"), Qt::Key_9);
  EXPECT_EQ(Box("txtHP")->text(), "100");
  QTest::keyClick(Box("txtHP"), Qt::Key_Backspace);
  EXPECT_EQ(Box("txtHP")->text(), "10");
}

TEST_F(SpriteDialog, PastingIntoALimitedBoxKeepsWhatFits) {
  OpenFor(35, 45);
  Box("txtLeftLimit")->clear();
  Box("txtLeftLimit")->insert("98765");
  EXPECT_EQ(Box("txtLeftLimit")->text(), "987");
}

TEST_F(SpriteDialog, ClosedWithItsCloseBoxItComesBackFilled) {
  OpenFor(35, 45);
  windows.Config()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.Config(), nullptr);
  OpenFor(205, 45);
  EXPECT_EQ(Box("txtHP")->text(), "1");
}

}  // namespace
