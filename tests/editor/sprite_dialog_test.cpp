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
#include "editor_windows_fixture.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

// Tests that drive the sprite properties dialog through real double-clicks, key presses and button
// clicks, then compare its boxes with the sprite slots in the shared model. The set-up fills two
// contrasting slots, and each test opens the dialog by double-clicking one of those sprites on the
// canvas. The lookup helpers search whichever dialog the windows object currently holds, so a test
// must open one before touching a box.
class SpriteDialog : public EditorWindowsTest {
 protected:
  void SetUp() override {
    EditorWindowsTest::SetUp();
    // Slot 1: a sprite whose values differ in every box.
    EditorState& s = model.State;
    // Visible, left and top. The tests double-click at (35, 45), five pixels inside this corner;
    // moving the sprite means moving those points too.
    model.Canvas.Enemy[1] = {true, 30, 40};
    s.Sprites(1).SpriteKind = 6;
    s.Sprites(1).SpriteLimitLeft = "11";
    s.Sprites(1).SpriteLimitRight = "222";
    s.Sprites(1).SpriteLimitTop = "3";
    s.Sprites(1).SpriteLimitBottom = "44";
    s.Sprites(1).SpriteSpeedX = "5";
    s.Sprites(1).SpriteSpeedY = "-6";
    s.Sprites(1).SpriteHP = "7";
    s.Sprites(1).SpriteShowHide = kTrue;
    s.Sprites(1).SpriteShow = "8";
    s.Sprites(1).SpriteHide = "9";
    s.Sprites(1).SpriteHidden = kTrue;
    // Slot 2: not hiding, but with old timer texts kept.
    model.Canvas.Enemy[2] = {true, 200, 40};
    s.Sprites(2).SpriteKind = 0;
    // With the flag off and 12 and 13 still stored, a test can tell what the dialog shows from
    // what the slot holds.
    s.Sprites(2).SpriteShowHide = kFalse;
    s.Sprites(2).SpriteShow = "12";
    s.Sprites(2).SpriteHide = "13";
    s.Sprites(2).SpriteHP = "1";
  }

  frmConfig& OpenFor(int x, int y) {
    DoubleClickAt(windows.Canvas(), QPoint(x, y));
    EXPECT_NE(windows.Config(), nullptr);
    return *windows.Config();
  }
  QLineEdit* Box(const char* name) { return windows.Config()->findChild<QLineEdit*>(name); }
  QCheckBox* Check(const char* name) { return windows.Config()->findChild<QCheckBox*>(name); }
  // Selecting first makes the first key replace the old text. Going through key events, not
  // setText, lets the typing limits and the ticking of chkShoot take part.
  void Retype(const char* name, const char* text) {
    Box(name)->selectAll();
    QTest::keyClicks(Box(name), text);
  }
};

TEST_F(SpriteDialog, FilledFromTheSlot) {
  frmConfig& d = OpenFor(35, 45);
  EXPECT_EQ(d.windowTitle(), "Configure Sprite's Properties: Grey wolf (kind 6) in slot 1");
  EXPECT_TRUE(d.isVisible());
  const std::pair<const char*, const char*> expected[] = {
      {"txtLeftLimit", "11"}, {"txtRightLimit", "222"}, {"txtTopLimit", "3"}, {"txtLimitBottem", "44"},
      {"txtX", "5"},          {"txtY", "-6"},           {"txtHP", "7"},       {"txtShow", "8"},
      {"txtHide", "9"}};
  // The box name is streamed because every pass fails on the same line.
  for (const auto& [box, text] : expected) EXPECT_EQ(Box(box)->text(), text) << box;
  EXPECT_TRUE(Check("chkShoot")->isChecked());
  EXPECT_TRUE(Check("chkHidden")->isChecked());
}

TEST_F(SpriteDialog, SpriteThatDoesNotHideShowsZeroTimers) {
  // (205, 45) falls on slot 2's sprite at (200, 40).
  OpenFor(205, 45);
  EXPECT_FALSE(Check("chkShoot")->isChecked());
  EXPECT_EQ(Box("txtShow")->text(), "0");
  EXPECT_EQ(Box("txtHide")->text(), "0");
  EXPECT_FALSE(Check("chkHidden")->isChecked());
}

TEST_F(SpriteDialog, SaveStoresTheTextsAsTypedAndCloses) {
  frmConfig& d = OpenFor(35, 45);
  Retype("txtHP", "42");
  Retype("txtX", "-3");
  Check("chkHidden")->setChecked(false);
  // The dialog is still read through d below, so saving may hide it or delete it later, but not
  // destroy it during the click.
  QTest::mouseClick(d.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  EXPECT_EQ(model.State.Sprites(1).SpriteHP, "42");
  EXPECT_EQ(model.State.Sprites(1).SpriteSpeedX, "-3");
  EXPECT_EQ(model.State.Sprites(1).SpriteHidden, kFalse);
  EXPECT_EQ(model.State.Sprites(1).SpriteShow, "8");
  EXPECT_TRUE(dialogs.Messages.empty());  // no box to close: undo covers a mistake
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(model.History.UndoText(), "Sprite properties");
  EXPECT_EQ(model.State.Sprites(2).SpriteHP, "1");  // the other slot is untouched
}

TEST_F(SpriteDialog, SavingWithoutShootsKeepsTheOldTimerTexts) {
  frmConfig& d = OpenFor(35, 45);
  // Typing a timer ticks the box; unticked afterwards, the typed text is not stored.
  Retype("txtShow", "77");
  Check("chkShoot")->setChecked(false);
  QTest::mouseClick(d.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  EXPECT_EQ(model.State.Sprites(1).SpriteShowHide, kFalse);
  // Neither the typed 77 nor a zero replaces the stored 8.
  EXPECT_EQ(model.State.Sprites(1).SpriteShow, "8");
  EXPECT_EQ(model.State.Sprites(1).SpriteHide, "9");
}

TEST_F(SpriteDialog, CancelChangesNothing) {
  frmConfig& d = OpenFor(35, 45);
  // Copied before any box is edited, to compare with after the cancel.
  const EditorState before = model.State;
  Retype("txtHP", "3");
  Check("chkShoot")->setChecked(false);
  QTest::mouseClick(d.findChild<QPushButton*>("cmdCancle"), Qt::LeftButton);
  EXPECT_EQ(d.findChild<QPushButton*>("cmdCancle")->text(), "&Cancle");
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(model.State.Sprites(1).SpriteHP, before.Sprites(1).SpriteHP);
  EXPECT_EQ(model.State.Sprites(1).SpriteShowHide, kTrue);
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(SpriteDialog, ComingBackShowsTheStoredValuesAgain) {
  OpenFor(35, 45);
  Retype("txtHP", "4");
  Check("chkShoot")->setChecked(false);
  QEvent activate(QEvent::WindowActivate);
  // Sent straight to the dialog, so the refill doesn't depend on the platform really switching
  // windows. The unsaved 4 gives way to the stored 7.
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
    // Six keys overrun every limit here: a box of two keeps "12", a box of three "123".
    QTest::keyClicks(Box(l.box), "123456");
    EXPECT_EQ(Box(l.box)->text(), QString("123456").left(l.max)) << l.box;
  }
  Box("txtShow")->clear();
  QTest::keyClicks(Box("txtShow"), "1234567890");
  EXPECT_EQ(Box("txtShow")->text(), "1234567890");

  // A text longer than the box allows, as a level file may hold it, is shown
  // and stored back whole, and the box still takes deletions.
  model.State.Sprites(1).SpriteHP = "100";
  // Opening again refills the boxes, which brings in the text just put in the slot.
  OpenFor(35, 45);
  EXPECT_EQ(Box("txtHP")->text(), "100");
  QTest::keyClick(Box("txtHP"), Qt::Key_End);
  // "100" is already past the limit of two, so the 9 is refused; Backspace then leaves "10".
  QTest::keyClick(Box("txtHP"), Qt::Key_9);
  EXPECT_EQ(Box("txtHP")->text(), "100");
  QTest::keyClick(Box("txtHP"), Qt::Key_Backspace);
  EXPECT_EQ(Box("txtHP")->text(), "10");
}

TEST_F(SpriteDialog, PastingIntoALimitedBoxKeepsWhatFits) {
  OpenFor(35, 45);
  Box("txtLeftLimit")->clear();
  // insert() adds the text in one go, as a paste does, so the limit must cut it to "987" without
  // any key presses.
  Box("txtLeftLimit")->insert("98765");
  EXPECT_EQ(Box("txtLeftLimit")->text(), "987");
}

TEST_F(SpriteDialog, ClosedWithItsCloseBoxItComesBackFilled) {
  OpenFor(35, 45);
  windows.Config()->close();
  // Deferred deletions wait for an event loop, which the test doesn't run, so they are delivered
  // by hand before the pointer is checked for null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.Config(), nullptr);
  OpenFor(205, 45);
  // Slot 2's HP is 1 and slot 1's is 7, so this shows that the new dialog was filled from the
  // sprite clicked last.
  EXPECT_EQ(Box("txtHP")->text(), "1");
}

}  // namespace
