// The start-up window and the loading screen together, up to the point where
// the level window takes over.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "frontend/frmIntro.h"
#include "frontend/frmLevelSelect.h"
#include "frontend/frmLoad.h"
#include "frontend_fixture.h"

namespace {

using frontend::Timers;

// Real front-end windows; the level window only records what it was asked to load.
struct FrontEndNavigator : platform::Navigator {
  explicit FrontEndNavigator(const Catalogue& pictures)
      : intro(pictures, *this, Timers::Driven), load(pictures, *this, Timers::Driven), select(*this) {}
  void ShowIntro() override {
    ++introShown;
    intro.show();
  }
  void ShowLoad() override { load.ShowForLevel(); }
  void ShowLevel() override { levels.push_back(Session().LevelPath); }
  void ShowEditor() override {}
  void ShowPlayerOptions() override {}
  void ShowLevelSelect() override { select.ShowForCampaign(); }

  frmIntro intro;
  frmLoad load;
  frmLevelSelect select;
  std::vector<std::string> levels;
  int introShown = 0;
};

class MenuToLevel : public ::testing::Test {
 protected:
  MenuToLevel() : pictures(SceneCatalogue()), nav(pictures) {
    folder.Write("level1.ini", "[GEN]\nNAME=First\nNEXT=level2.ini\n");
    folder.Write("level2.ini", "[GEN]\nNAME=Second\nNEXT=end\n");
    nav.intro.show();
    nav.intro.ShowTitleScene();
  }
  void Click(const char* button) {
    QTest::mouseClick(nav.intro.findChild<QPushButton*>(button), Qt::LeftButton);
    RunPending();
  }
  // Campaign, then the first level of its list.
  void PlayCampaign() {
    Click("cmdPlay");
    ASSERT_TRUE(nav.select.isVisible());
    QTest::mouseClick(nav.select.RowButton(0), Qt::LeftButton);
    RunPending();
  }
  QString LevelName() { return nav.load.findChild<QLabel*>("lblTitle")->text(); }
  void WalkAndPressAKey() {
    while (nav.load.CurrentState() == frmLoad::State::Walking) nav.load.LoadTick();
    QTest::keyClick(&nav.load, Qt::Key_Return);
  }

  SessionReset session;
  TempFolder folder{true};
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  Catalogue pictures;
  FrontEndNavigator nav;
};

TEST_F(MenuToLevel, CampaignLoadsLevelOneAndTheNextLevelGetsItsOwnScreen) {
  // Left over from an earlier game.
  Session().NextLevel = "level2.ini";
  Session().FollowingNext = true;
  PlayCampaign();
  EXPECT_TRUE(nav.load.isVisible());
  EXPECT_EQ(LevelName(), "First");
  WalkAndPressAKey();
  EXPECT_FALSE(nav.load.isVisible());
  ASSERT_EQ(nav.levels, std::vector<std::string>{folder.File("level1.ini")});
  // The level window records the level's NEXT; the level is won and leads on.
  Session().NextLevel = "level2.ini";
  Session().FollowingNext = true;
  nav.ShowLoad();
  RunPending();
  EXPECT_EQ(LevelName(), "Second");
  WalkAndPressAKey();
  EXPECT_EQ(nav.levels, (std::vector<std::string>{folder.File("level1.ini"), folder.File("level2.ini")}));
  EXPECT_EQ(nav.introShown, 0);
}

TEST_F(MenuToLevel, AMistypedCustomNameComesBackToTheTitleWithAMessage) {
  dialogs.Inputs.push_back("levle1.ini");
  Click("cmdCustom");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_NE(dialogs.Messages[0].Text.find("levle1.ini"), std::string::npos);
  EXPECT_FALSE(nav.load.isVisible());
  EXPECT_EQ(nav.introShown, 1);
  EXPECT_TRUE(nav.levels.empty());
  // The title's menu still works afterwards.
  dialogs.Inputs.push_back("level2.ini");
  Click("cmdCustom");
  EXPECT_EQ(LevelName(), "Second");
  WalkAndPressAKey();
  EXPECT_EQ(nav.levels, std::vector<std::string>{folder.File("level2.ini")});
}

TEST_F(MenuToLevel, CustomCancelledStaysOnTheTitleWithoutAMessage) {
  Click("cmdCustom");  // the box is cancelled: it answers the empty text
  EXPECT_TRUE(dialogs.Messages.empty());
  EXPECT_FALSE(nav.load.isVisible());
  EXPECT_TRUE(nav.intro.isVisible());
  EXPECT_TRUE(nav.levels.empty());
}

}  // namespace
