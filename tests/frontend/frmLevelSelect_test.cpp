// The campaign's level select: which levels are reached, what each shows,
// and what choosing one does, by mouse and by key.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "frontend/frmLevelSelect.h"
#include "frontend_fixture.h"
#include "level/progress.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace {

// A campaign of four levels in a temporary program folder, with the progress file in a temporary
// configuration folder. The order of the members matters: xdg takes its value from config, so
// config must come first. A test writes its progress before it asks for the rows or shows the
// window.
struct LevelSelect : testing::Test {
  SessionReset session;
  TempFolder program{true};
  TempFolder config;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  FakeNavigator nav;
  LevelSelect() {
    program.Write("level1.ini", "[GEN]\nNAME=First\nNEXT=level2.ini\n");
    // The name holds the single byte E9, which is é in Latin-1 and not valid UTF-8 by itself. The
    // window has to show it as é, so level files are not read as UTF-8 here.
    program.Write("level2.ini", "[GEN]\nNAME=Caf\xE9 Field\nNEXT=level3.ini\n");
    program.Write("level3.ini", "[GEN]\nNEXT=level4.ini\n");  // no name
    program.Write("level4.ini", "[GEN]\nNAME=Last\nNEXT=end\n");
  }
  // Replaces the whole progress file. The varnok folder is created first, since a new
  // configuration folder does not have it yet.
  void Progress(const std::string& text) {
    std::filesystem::create_directories(config.File("varnok"));
    config.Write("varnok/progress.ini", text);
  }
  QString Text(frmLevelSelect& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }
};

TEST_F(LevelSelect, RowsFollowTheChainWithTheFurthestReachedAndTheBests) {
  // The first level is open in each case. Beyond it, the levels count as reached up to the
  // furthest one the file names, and a best counts as proof too: a medal at level 2 opens levels 1
  // and 2. A furthest level that the chain does not hold, such as level9.ini, opens nothing more.
  const struct {
    const char* what;
    const char* progress;
    std::vector<bool> reached;
  } cases[] = {
      {"nothing kept: level 1 only", "", {true, false, false, false}},
      {"reached level 3", "[CAMPAIGN]\nFURTHEST=level3.ini\n", {true, true, true, false}},
      {"a best at level 2 without a furthest", "[BEST level2.ini]\nMEDAL=silver\nSECONDS=40\nHP=90\n",
       {true, true, false, false}},
      {"a furthest no longer in the chain", "[CAMPAIGN]\nFURTHEST=level9.ini\n", {true, false, false, false}},
      {"a broken file", "\x01\x02 garbage", {true, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Progress(c.progress);
    // Asked for again after each change of the file, so the rows must be built from what is on
    // disk now and not from an earlier call.
    const std::vector<LevelSelectRow> rows = CampaignRows();
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Reached, c.reached[i]) << i;
    EXPECT_EQ(rows[0].Name, "First");
    EXPECT_EQ(rows[2].Name, "level3.ini") << "a level without a name shows its file";
  }
  Progress("[CAMPAIGN]\nFURTHEST=level2.ini\n[BEST level1.ini]\nMEDAL=gold\nSECONDS=16\nHP=210\n");
  const std::vector<LevelSelectRow> rows = CampaignRows();
  EXPECT_EQ(rows[0].Best, Medal::Gold);
  EXPECT_EQ(rows[0].BestSeconds, 16);
  EXPECT_EQ(rows[1].Best, Medal::None);
  // -1 stands for no best time.
  EXPECT_EQ(rows[1].BestSeconds, -1);
}

TEST_F(LevelSelect, ShowsEachLevelReachedWithItsBestAndLocksTheRest) {
  // Level 3 is the furthest and has no best, which separates the two blanks in the table below: a
  // level reached but not won shows a dash for its medal, while a locked one shows nothing and
  // hides its name too.
  Progress("[CAMPAIGN]\nFURTHEST=level3.ini\n[BEST level1.ini]\nMEDAL=gold\nSECONDS=16\nHP=210\n"
           "[BEST level2.ini]\nMEDAL=bronze\nSECONDS=41\nHP=60\n");
  frmLevelSelect w(nav);
  w.ShowForCampaign();
  ASSERT_TRUE(w.isVisible());
  const struct {
    const char* text;
    bool enabled;
    const char* medal;
    const char* best;
  } want[] = {{"1. First", true, "Gold", "16 s"},
              {"2. Caf\u00e9 Field", true, "Bronze", "41 s"},
              {"3. level3.ini", true, "-", ""},
              {"4. Locked", false, "", ""}};
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    QPushButton* b = w.RowButton(i);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->text(), QString::fromUtf8(want[i].text));
    EXPECT_EQ(b->isEnabled(), want[i].enabled);
    EXPECT_EQ(Text(w, ("lblMedal(" + std::to_string(i) + ")").c_str()), want[i].medal);
    EXPECT_EQ(Text(w, ("lblBest(" + std::to_string(i) + ")").c_str()), want[i].best);
  }
  // The button exists although the chain has four levels: the page's rows are fixed widgets, and
  // those not needed are hidden.
  EXPECT_FALSE(w.RowButton(4)->isVisible()) << "rows past the chain are not shown";
  EXPECT_FALSE(w.findChild<QPushButton*>("cmdEarlier")->isVisible()) << "one page needs no page buttons";
  EXPECT_FALSE(w.findChild<QPushButton*>("cmdLater")->isVisible());
  EXPECT_EQ(w.focusWidget(), w.RowButton(2)) << "the furthest level reached is chosen";
}

TEST_F(LevelSelect, AReachedLevelIsPlayedAgainAndALockedOneIsNot) {
  Progress("[CAMPAIGN]\nFURTHEST=level2.ini\n");
  frmLevelSelect w(nav);
  w.ShowForCampaign();
  QTest::mouseClick(w.RowButton(3), Qt::LeftButton);  // locked
  // The click is already stopped by the disabled button. Calling Play directly checks that the
  // method refuses a locked level itself, whichever way it is reached.
  w.Play(3);
  EXPECT_TRUE(nav.Shown.empty());
  QTest::mouseClick(w.RowButton(0), Qt::LeftButton);
  EXPECT_EQ(nav.Shown, std::vector<std::string>{"Load"});
  EXPECT_EQ(nav.Announced, std::vector<std::string>{"level1.ini"});
  EXPECT_TRUE(Session().InCampaign);
  EXPECT_FALSE(Session().FollowingNext);
  // By key: Up and Down walk the levels reached, Enter plays, Escape goes back.
  nav.Shown.clear();
  nav.Announced.clear();
  // Shown again after level 1 was played. The focus goes to the furthest level reached, row 1, and
  // not to the level chosen last.
  w.ShowForCampaign();
  ASSERT_EQ(w.focusWidget(), w.RowButton(1));
  QTest::keyClick(&w, Qt::Key_Down);  // level 3 is locked: the focus stays
  EXPECT_EQ(w.focusWidget(), w.RowButton(1));
  QTest::keyClick(&w, Qt::Key_Up);
  EXPECT_EQ(w.focusWidget(), w.RowButton(0));
  QTest::keyClick(&w, Qt::Key_Down);
  // The keys are sent to the window and not to the focused button, so the window has to act on
  // them. Row 1 has the focus again after the Down before this, hence level2.ini.
  QTest::keyClick(&w, Qt::Key_Return);
  EXPECT_EQ(nav.Announced, std::vector<std::string>{"level2.ini"});
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(nav.Shown, (std::vector<std::string>{"Load", "Intro"}));
  QTest::mouseClick(w.findChild<QPushButton*>("cmdBack"), Qt::LeftButton);
  EXPECT_EQ(nav.Shown.back(), "Intro");
}

TEST_F(LevelSelect, AChainLongerThanAPageIsTurnedByButtonAndKey) {
  // Fourteen levels: two pages, the second holding 11 to 14.
  for (int i = 1; i <= 14; ++i)
    program.Write("level" + std::to_string(i) + ".ini",
                  "[GEN]\nNAME=Field " + std::to_string(i) + "\nNEXT=" + (i < 14 ? "level" + std::to_string(i + 1) + ".ini" : "end") + "\n");
  // Level 12 has index 11. With ten rows to a page it falls on the second page, which starts at
  // index 10, in row 1; that is where the window must open.
  Progress("[CAMPAIGN]\nFURTHEST=level12.ini\n");
  frmLevelSelect w(nav);
  w.ShowForCampaign();
  auto* earlier = w.findChild<QPushButton*>("cmdEarlier");
  auto* later = w.findChild<QPushButton*>("cmdLater");
  // Opens on the furthest level's page.
  EXPECT_EQ(w.FirstShown(), 10u);
  EXPECT_EQ(w.RowButton(0)->text(), "11. Field 11");
  EXPECT_EQ(w.RowButton(3)->text(), "14. Locked");
  EXPECT_FALSE(w.RowButton(4)->isVisible());
  EXPECT_EQ(w.focusWidget(), w.RowButton(1));
  EXPECT_TRUE(earlier->isVisible() && earlier->isEnabled());
  EXPECT_TRUE(later->isVisible());
  EXPECT_FALSE(later->isEnabled()) << "no page after the last";
  // Up past the page's top goes on to level 10 on the page before.
  QTest::keyClick(&w, Qt::Key_Up);
  // The first Up goes from level 12 to level 11 in the top row; this second one has to turn the
  // page and land on its last row.
  QTest::keyClick(&w, Qt::Key_Up);
  EXPECT_EQ(w.FirstShown(), 0u);
  EXPECT_EQ(w.RowButton(9)->text(), "10. Field 10");
  EXPECT_EQ(w.focusWidget(), w.RowButton(9));
  EXPECT_FALSE(earlier->isEnabled());
  EXPECT_TRUE(later->isEnabled());
  // Down past the page's foot comes back to level 11; Enter plays the level, not the row.
  QTest::keyClick(&w, Qt::Key_Down);
  EXPECT_EQ(w.FirstShown(), 10u);
  EXPECT_EQ(w.focusWidget(), w.RowButton(0));
  QTest::keyClick(&w, Qt::Key_Return);
  EXPECT_EQ(nav.Announced, std::vector<std::string>{"level11.ini"});
  // Page Up / Page Down, and the buttons: the focus on the page's furthest level reached.
  QTest::keyClick(&w, Qt::Key_PageUp);
  EXPECT_EQ(w.FirstShown(), 0u);
  // Level 12 is the furthest of the campaign, but on this page it is level 10, in row 9. Turning
  // forward again puts the focus on row 1, level 12.
  EXPECT_EQ(w.focusWidget(), w.RowButton(9));
  QTest::keyClick(&w, Qt::Key_PageUp);
  EXPECT_EQ(w.FirstShown(), 0u) << "no page before the first";
  QTest::mouseClick(later, Qt::LeftButton);
  EXPECT_EQ(w.FirstShown(), 10u);
  EXPECT_EQ(w.focusWidget(), w.RowButton(1));
  QTest::mouseClick(earlier, Qt::LeftButton);
  EXPECT_EQ(w.FirstShown(), 0u);
  QTest::keyClick(&w, Qt::Key_PageDown);
  EXPECT_EQ(w.FirstShown(), 10u);
  // Row 1 is level 2 on the first page and level 12 here, so the row must be added to the page's
  // first index: 10 + 1 is index 11, level12.ini.
  QTest::mouseClick(w.RowButton(1), Qt::LeftButton);
  EXPECT_EQ(nav.Announced.back(), "level12.ini");
}

TEST_F(LevelSelect, DownStopsAtAPageEdgeWhenTheNextLevelIsLocked) {
  // Twelve levels with level 10 as the furthest put the last open level exactly in the last row of
  // the first page. Down would have to turn the page to reach level 11, and as that is locked,
  // neither the page nor the focus may move.
  for (int i = 1; i <= 12; ++i)
    program.Write("level" + std::to_string(i) + ".ini",
                  "[GEN]\nNEXT=" + (i < 12 ? "level" + std::to_string(i + 1) + ".ini" : std::string("end")) + "\n");
  Progress("[CAMPAIGN]\nFURTHEST=level10.ini\n");
  frmLevelSelect w(nav);
  w.ShowForCampaign();
  ASSERT_EQ(w.FirstShown(), 0u);
  ASSERT_EQ(w.focusWidget(), w.RowButton(9));
  QTest::keyClick(&w, Qt::Key_Down);
  EXPECT_EQ(w.FirstShown(), 0u);
  EXPECT_EQ(w.focusWidget(), w.RowButton(9));
  // A page of locked levels can still be looked at; the focus waits on Earlier, and Enter goes back.
  QTest::keyClick(&w, Qt::Key_PageDown);
  EXPECT_EQ(w.FirstShown(), 10u);
  EXPECT_EQ(w.RowButton(0)->text(), "11. Locked");
  // No row on this page can take the focus, since its levels are locked. Earlier can, so the
  // keyboard still has a way back.
  EXPECT_EQ(w.focusWidget(), w.findChild<QPushButton*>("cmdEarlier"));
  QTest::keyClick(&w, Qt::Key_Return);
  EXPECT_EQ(w.FirstShown(), 0u);
  // Enter on Later turns the page as a click does.
  w.findChild<QPushButton*>("cmdLater")->setFocus();
  // Enter has to act on the button that has the focus and not play a level, even though level 10
  // on this page could be played.
  QTest::keyClick(&w, Qt::Key_Return);
  EXPECT_EQ(w.FirstShown(), 10u);
  EXPECT_TRUE(nav.Announced.empty()) << "no locked level is played";
}

}  // namespace
