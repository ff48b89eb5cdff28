// Show and Hide timers typed by the designer are kept: typing a timer ticks
// "Hides and shows", in the palette and in the sprite dialog, and the file
// then carries it. The box says what an attacking kind does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/level_save.h"
#include "editor/sprite_config.h"
#include "editor/ui/frmConfig.h"
#include "editor_test_support.h"
#include "editor_windows_fixture.h"
#include "level/kinds.h"
#include "level/modZozodLVL.h"
#include "platform/files.h"

namespace {

TEST(TypedTimers, ATimerThatIsNotZeroRunsAndZerosStopIt) {
  struct Case {
    const char* show;  // what stands in Show before
    bool ticked;       // the box before
    TimerBox typed;
    const char* text;
    bool runs;
  };
  const Case cases[] = {
      {"0", false, TimerBox::Show, "4", true},   // the lost-timer case
      {"0", false, TimerBox::Hide, "2", true},   // either box will do
      {"0", false, TimerBox::Show, "0", false},  // zero runs nothing
      {"0", false, TimerBox::Hide, "", false},
      {"5", true, TimerBox::Hide, "0", true},    // the other timer still runs
      {"5", true, TimerBox::Show, "0", false},   // both at zero: it stops
      {"5", true, TimerBox::Show, "", false},
      {"0", false, TimerBox::Show, "x", false},  // no number, no timer
  };
  for (const Case& c : cases) {
    SpriteBoxes b;
    b.txtShow = c.show;
    b.txtHide = "0";
    b.chkShoot = c.ticked;
    TypeTimer(b, c.typed, c.text);
    EXPECT_EQ(b.chkShoot, c.runs) << c.show << " then " << c.text;
    EXPECT_EQ(c.typed == TimerBox::Show ? b.txtShow : b.txtHide, c.text);
  }
}

TEST(TypedTimers, OnlyAttackingKindsSaySo) {
  for (int kind = -1; kind <= kKindCount; ++kind) {
    const std::string note = HideAttackNote(kind);
    EXPECT_EQ(note.empty(), AttackOnHide(kind) == HideAttack::None) << kind;
  }
  EXPECT_NE(HideAttackNote(kGunman).find("shoots"), std::string::npos);
  EXPECT_NE(HideAttackNote(kBlackWolfLeft).find("howls"), std::string::npos);
}

TEST(TypedTimers, MovesFollowsTheSpeeds) {
  const std::pair<const char*, const char*> moving[] = {{"2", "0"}, {"0", "-1"}, {"3", "3"}};
  const std::pair<const char*, const char*> still[] = {{"0", "0"}, {"", ""}, {"-", "0"}};
  for (auto [x, y] : moving) EXPECT_TRUE(SpeedsMove(SpriteBoxes{.txtX = x, .txtY = y})) << x << "," << y;
  for (auto [x, y] : still) EXPECT_FALSE(SpeedsMove(SpriteBoxes{.txtX = x, .txtY = y})) << x << "," << y;
}

class TimerWindows : public EditorWindowsTest {
 protected:
  void Type(QWidget* window, const char* box, const char* text) {
    auto* t = window->findChild<QLineEdit*>(box);
    ASSERT_NE(t, nullptr) << box;
    t->selectAll();
    QTest::keyClicks(t, text);
  }
  QCheckBox* CheckIn(QWidget* window, const char* name) { return window->findChild<QCheckBox*>(name); }
};

TEST_F(TimerWindows, TimersTypedInThePaletteAreSaved) {
  auto* box = CheckIn(&Palette(), "chkShoot");
  EXPECT_EQ(box->text(), "Hides and shows");
  Type(&Palette(), "txtShow", "4");
  Type(&Palette(), "txtHide", "2");
  EXPECT_TRUE(box->isChecked());
  Press(50, 60);
  ASSERT_TRUE(Sprite(1).Visible);
  const std::string path = platform::ProgramPath("timers.ini");
  model.Palette.txtNextLVL = "end";
  ASSERT_TRUE(WriteLevel(model, path));
  EXPECT_EQ(ReadINI("SPRITE1", "SHOWHIDE", path), "TRUE");
  EXPECT_EQ(ReadINI("SPRITE1", "SHOW", path), "4");
  EXPECT_EQ(ReadINI("SPRITE1", "HIDE", path), "2");
  // Clearing both timers stops the sprite hiding again.
  Type(&Palette(), "txtShow", "0");
  Type(&Palette(), "txtHide", "0");
  EXPECT_FALSE(box->isChecked());
  Press(150, 60);
  EXPECT_EQ(model.State.Sprites(2).SpriteShowHide, kFalse);
}

TEST_F(TimerWindows, TimersTypedInTheDialogAreStored) {
  PutSprite(1, kGunman, 30, 40);
  frmConfig* d = OpenConfig(1);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(CheckIn(d, "chkShoot")->isChecked());
  Type(d, "txtHide", "3");
  EXPECT_TRUE(CheckIn(d, "chkShoot")->isChecked());
  QTest::mouseClick(d->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  EXPECT_EQ(model.State.Sprites(1).SpriteShowHide, kTrue);
  EXPECT_EQ(model.State.Sprites(1).SpriteHide, "3");
  EXPECT_EQ(model.State.Sprites(1).SpriteShow, "0");
  // The gunman's attack is named beside the box; a pig's is not.
  EXPECT_NE(d->findChild<QLabel*>("lblAttack")->text().indexOf("shoots"), -1);
  PutSprite(2, kPigLeft, 130, 40);
  OpenConfig(2);
  EXPECT_EQ(d->findChild<QLabel*>("lblAttack")->text(), "");
}

TEST_F(TimerWindows, MovesShowsWhatTheSpeedsDo) {
  auto* moves = CheckIn(&Palette(), "chkMove");
  EXPECT_FALSE(moves->isChecked());
  Type(&Palette(), "txtX", "2");
  EXPECT_TRUE(moves->isChecked());
  SpriteSlot& wolf = PutSprite(1, kGreyWolfLeft, 30, 40);
  wolf.SpriteSpeedX = "0";
  wolf.SpriteSpeedY = "2";
  EXPECT_TRUE(CheckIn(OpenConfig(1), "chkMove")->isChecked());
}

TEST_F(TimerWindows, ThePaletteNamesTheChosenKindsAttack) {
  Click(InPalette("imgSprite13"));
  EXPECT_NE(InPalette<QLabel>("lblAttack")->text().indexOf("howls"), -1);
  Click(InPalette("imgSprite6"));
  EXPECT_EQ(InPalette<QLabel>("lblAttack")->text(), "");
}

}  // namespace
