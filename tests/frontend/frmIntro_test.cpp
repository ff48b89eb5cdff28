/*
 * Makes the start-up window over faked sound, music, dialogs and navigation, and checks the intro
 * animation, the title scene after it and what the menu buttons do. Many tests use driven timers
 * and call the tick methods themselves, so a state can be checked at an exact tick; the tests of
 * intervals use real timers and read their settings instead of waiting for them. Keys, clicks and
 * closing go in at the widgets, and the effects are read from child widgets found by name and from
 * the lists the fakes record. Making the form already starts the jingle, so a test that compares
 * those lists over several windows clears them before each one.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "frontend/form_parts.h"
#include "frontend/frmIntro.h"
#include "frontend_fixture.h"
#include "level/progress.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"
#include "platform/settings.h"

namespace {

using frontend::PictureBox;
using frontend::ShapeBox;
using frontend::Timers;

// No window exists until a test calls Make, so the helpers that look into intro must not be used
// before it. They look into the window made last.
class IntroWindow : public ::testing::Test {
 protected:
  IntroWindow() : pictures(SceneCatalogue()) {}

  // A second call replaces the window: the new form is constructed first, then the assignment
  // destroys the old one. References and child pointers kept from an earlier call dangle after
  // that. The end of the program is counted in ends instead of carried out, so a test can go on
  // after Exit or a close.
  frmIntro& Make(Timers timers = Timers::Driven) {
    intro = std::make_unique<frmIntro>(pictures, nav, timers);
    intro->SetProgramEnd([this] { ++ends; });
    return *intro;
  }
  // Looks the child up by its object name in the current window. A missing child fails the test
  // but still comes back as null, because the ASSERT_ macros cannot be used in a function that
  // returns a value; a caller that must not go on with null has to assert it itself.
  template <typename T = QWidget>
  T* Part(const char* name) {
    T* w = intro->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLabel* Letter() { return Part<QLabel>("lblOrvoEnt"); }
  QLabel* FullLine() { return Part<QLabel>("lblFullOrvo"); }
  // Ticks until the title scene; the number of ticks it took.
  int TicksToTitle() {
    // Counts on from the present state, so the result is 0 if the title is already up. The limit
    // of 2000 ends the loop should the title never come; the caller then gets 2000 and fails on
    // its own expectation instead of hanging.
    int t = 0;
    while (!intro->Animation().TitleShown && t < 2000) {
      intro->AnimationTick();
      ++t;
    }
    return t;
  }

  SessionReset session;
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  FakeNavigator nav;
  Catalogue pictures;
  // Declared after the navigator and the pictures, so it is destroyed before them. The picture
  // boxes read the catalogue's pixels in place, and those must outlive the window.
  std::unique_ptr<frmIntro> intro;
  int ends = 0;
};

// The title shows the catalogue's own scene pictures, not copies of them.
TEST_F(IntroWindow, ShowsTheCataloguesScenePicturesWithoutCopies) {
  Make();
  const std::pair<const char*, ScenePicture> boxes[] = {
      {"imgTree(0)", ScenePicture::Tree},        {"imgTree(3)", ScenePicture::Tree},
      {"imgTitle", ScenePicture::Barn},          {"imgAnimal(0)", ScenePicture::PigRight},
      {"imgAnimal(1)", ScenePicture::SheepLeft}, {"imgAnimal(2)", ScenePicture::CowLeft},
      {"imgAnimal(3)", ScenePicture::Dog}};
  for (const auto& [name, which] : boxes) {
    SCOPED_TRACE(name);
    const platform::Bitmap* scene = pictures.Scene(which);
    ASSERT_NE(scene, nullptr);
    PictureBox* box = Part<PictureBox>(name);
    ASSERT_NE(box, nullptr);
    // Equal addresses prove that the box shares the catalogue's memory; equal pixels would not.
    // constBits is used because bits() could detach the image and hand back a copy.
    EXPECT_EQ(box->Picture().constBits(), reinterpret_cast<const uchar*>(scene->pixels.data()));
    EXPECT_EQ(box->Picture().size(), QSize(scene->width, scene->height));
  }
}

TEST_F(IntroWindow, LoadPlaysTheIntroSoundAndPutsUpTheFirstLetter) {
  frmIntro& w = Make();
  // The window has been neither shown nor ticked here: constructing it is enough to start the
  // jingle, set the first letter and turn the animation on.
  EXPECT_EQ(sound.Names, std::vector<std::string>{"intromusic"});
  EXPECT_EQ(w.windowTitle(), "Orvo Entertainment Presents...");
  EXPECT_EQ(w.size(), QSize(511, 317));
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_TRUE(w.AnimationTimerOn());
  EXPECT_EQ(Letter()->text(), "O");
  EXPECT_EQ(Letter()->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(Letter()->height(), 136);
  EXPECT_FALSE(Letter()->isHidden());
  EXPECT_TRUE(FullLine()->isHidden());
  for (const char* b : {"cmdPlay", "cmdCustom", "cmdEditor", "cmdOptions", "cmdExit"}) EXPECT_TRUE(Part(b)->isHidden()) << b;
  auto* version = Part<QLabel>("lblVersion");
  EXPECT_EQ(version->text().toStdString(),
            std::string("Public Beta Version 0.1 on 10/19/2002 - Find Updates at ") + platform::WebAddress());
  EXPECT_FALSE(version->isHidden());
  EXPECT_EQ(version->pos(), QPoint(0, 304));
  // The version line fits in the client area.
  EXPECT_LE(version->geometry().bottom(), w.height());
}

// Follows one bounce of the letter: it starts at y 0, is at 75 after three ticks, and is back at 0
// on tick 16 = 2·8, when the next letter takes its place further right. The label's left edge is
// the animation's position cut to a whole pixel, hence the cast.
TEST_F(IntroWindow, TheWindowMovesTheLetterLabelAsTheIntroRuns) {
  frmIntro& w = Make();
  for (int t = 0; t < 3; ++t) w.AnimationTick();
  EXPECT_EQ(Letter()->y(), 75);
  // Client 317: F = 8, so the first letter step comes at tick 16.
  for (int t = 3; t < 16; ++t) w.AnimationTick();
  EXPECT_EQ(Letter()->text(), "r");
  EXPECT_EQ(Letter()->y(), 0);
  EXPECT_EQ(Letter()->x(), static_cast<int>(w.Animation().LetterLeft));
  EXPECT_GT(Letter()->x(), 0);
  EXPECT_EQ(Letter()->width(), w.Animation().LetterWidth);
  EXPECT_EQ(Letter()->height(), 136);
}

// With F = 8, the 272 ticks are 2·8·17, so N is 17 and each letter takes 16 ticks. The whole intro
// lasts 272 + 15 = 287 ticks, about ten seconds at the real timer's 35 ms.
TEST_F(IntroWindow, TheFullLineShowsAfterTheLastLetterAndTheTitleFollows) {
  frmIntro& w = Make();
  // Client 317: F = 8, 2·F·N = 272 ticks to the full line, F + 7 more to the title.
  for (int t = 0; t < 272; ++t) w.AnimationTick();
  EXPECT_FALSE(FullLine()->isHidden());
  EXPECT_EQ(FullLine()->text(), "Orvo Entertainment Presents");
  EXPECT_TRUE(Letter()->isHidden());
  // Counted from the tick that brought the full line, so 15 is the time that line stays up: 8 + 7.
  EXPECT_EQ(TicksToTitle(), 15);
  EXPECT_TRUE(FullLine()->isHidden());
  EXPECT_FALSE(w.AnimationTimerOn());
}

TEST_F(IntroWindow, TheTitleSceneShowsTheFarmAndTheMenu) {
  frmIntro& w = Make();
  // Read before the scene changes, to show further down that the title leaves the version line's
  // text as it was.
  const QString version = Part<QLabel>("lblVersion")->text();
  TicksToTitle();
  EXPECT_EQ(w.windowTitle(), "Varnok: Quenmarch");
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0x00, 0xC0, 0x00));
  EXPECT_EQ(Part<QLabel>("lblVarnok")->text(), "Varnok: Quenmarch");
  EXPECT_FALSE(Part("lblVarnok")->isHidden());
  EXPECT_EQ(Part<ShapeBox>("shpSky")->Fill(), QColor(0x00, 0xFF, 0xFF));
  EXPECT_FALSE(Part("shpSky")->isHidden());
  // Each picture box shows its own picture.
  const std::pair<const char*, ScenePicture> boxes[] = {
      {"imgTitle", ScenePicture::Barn},          {"imgTree(0)", ScenePicture::Tree},
      {"imgTree(1)", ScenePicture::Tree},        {"imgTree(2)", ScenePicture::Tree},
      {"imgTree(3)", ScenePicture::Tree},        {"imgAnimal(0)", ScenePicture::PigRight},
      {"imgAnimal(1)", ScenePicture::SheepLeft}, {"imgAnimal(2)", ScenePicture::CowLeft},
      {"imgAnimal(3)", ScenePicture::Dog}};
  for (const auto& [name, which] : boxes) {
    auto* box = Part<PictureBox>(name);
    EXPECT_FALSE(box->isHidden()) << name;
    // Stops here on a null image, since it has no pixel for the next check to read. The colour at
    // the corner then tells which picture the box was given.
    ASSERT_FALSE(box->Picture().isNull()) << name;
    EXPECT_EQ(box->Picture().pixel(0, 0), SceneColour(which)) << name;
  }
  EXPECT_EQ(Part("imgAnimal(3)")->geometry(), QRect(304, 224, 32, 32));
  EXPECT_EQ(Part("imgTitle")->geometry(), QRect(144, 80, 225, 169));
  for (const char* b : {"cmdPlay", "cmdCustom", "cmdEditor", "cmdOptions", "cmdExit"}) EXPECT_FALSE(Part(b)->isHidden()) << b;
  EXPECT_TRUE(Part("cmdOptions")->isEnabled());
  EXPECT_TRUE(Part("cmdPlay")->isEnabled());
  EXPECT_EQ(Part<QLabel>("lblVersion")->text(), version);
  EXPECT_TRUE(FullLine()->isHidden());
  EXPECT_TRUE(Letter()->isHidden());
}

TEST_F(IntroWindow, EscapeDuringTheFirstLetterBringsTheFullLineAfterItsBounce) {
  frmIntro& w = Make();
  w.show();
  for (int t = 0; t < 5; ++t) w.AnimationTick();
  QTest::keyClick(&w, Qt::Key_Escape);
  // Escape does not break off the letter that is moving. It sets the count to N - 1, so the end of
  // this bounce counts as the last letter's: ticks 6 to 15 still show the O, and tick 16 brings
  // the full line instead of the r.
  EXPECT_EQ(w.Animation().LetterCount, IntroAnimation::N - 1);
  for (int t = 5; t < 15; ++t) w.AnimationTick();
  EXPECT_TRUE(FullLine()->isHidden());
  EXPECT_EQ(Letter()->text(), "O");
  w.AnimationTick();  // tick 16 ends the bounce
  EXPECT_FALSE(FullLine()->isHidden());
  EXPECT_TRUE(Letter()->isHidden());
  EXPECT_EQ(TicksToTitle(), 8 + 7);
}

// Any key but Escape, and a click anywhere on the window, skip the intro: the
// title scene at once, the letter gone. A modifier alone does not.
TEST_F(IntroWindow, AKeyOrAClickSkipsTheIntro) {
  // Each count of ticks is below the 287 at which the title comes by itself. A title found after
  // act is therefore the work of the key or the click, which the assertion before act confirms.
  const struct {
    const char* what;
    int ticks;  // into the intro
    std::function<void(frmIntro&)> act;
  } cases[] = {
      {"Space during the first letter", 5, [](frmIntro& w) { QTest::keyClick(&w, Qt::Key_Space); }},
      {"Return", 40, [](frmIntro& w) { QTest::keyClick(&w, Qt::Key_Return); }},
      {"a letter key", 100, [](frmIntro& w) { QTest::keyClick(&w, Qt::Key_A); }},
      {"a left click on the field", 5, [](frmIntro& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(400, 280)); }},
      {"a right click", 60, [](frmIntro& w) { QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(20, 20)); }},
      {"a click while the full line shows", 250, [](frmIntro& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(5, 300)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new window, because the title scene of the last one has already ended its
    // intro.
    frmIntro& w = Make();
    w.show();
    for (int t = 0; t < c.ticks; ++t) w.AnimationTick();
    ASSERT_FALSE(w.Animation().TitleShown);
    c.act(w);
    EXPECT_TRUE(w.Animation().TitleShown);
    EXPECT_FALSE(w.AnimationTimerOn());
    EXPECT_TRUE(Letter()->isHidden());
    EXPECT_TRUE(FullLine()->isHidden());
    EXPECT_TRUE(Part<QPushButton>("cmdPlay")->isVisible());
    EXPECT_EQ(w.windowTitle(), "Varnok: Quenmarch");
  }
  // Back to a window whose intro still runs. The count of 0 also shows that a modifier is not
  // taken for Escape, which would have raised it to N - 1.
  frmIntro& w = Make();
  w.show();
  for (int t = 0; t < 5; ++t) w.AnimationTick();
  for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt}) QTest::keyClick(&w, k);
  EXPECT_FALSE(w.Animation().TitleShown) << "a modifier alone";
  EXPECT_EQ(w.Animation().LetterCount, 0);
}

TEST_F(IntroWindow, LateEscapesChangeNothing) {
  frmIntro& w = Make();
  w.show();
  // Tick 272 brings the full line, so Escape comes after the last letter. The count has to stay at
  // N and not drop to N - 1, and the 15 ticks to the title are neither cut short nor begun again.
  for (int t = 0; t < 272; ++t) w.AnimationTick();
  ASSERT_FALSE(FullLine()->isHidden());
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(w.Animation().LetterCount, IntroAnimation::N);
  EXPECT_EQ(TicksToTitle(), 15);
}

TEST_F(IntroWindow, AClickOnTheFullLineBringsTheTitleAtOnce) {
  frmIntro& w = Make();
  w.show();
  w.AnimationTick();
  // A short way to the full line: with the count at N - 1 it comes when the first bounce ends, at
  // tick 16 instead of 272.
  QTest::keyClick(&w, Qt::Key_Escape);
  while (FullLine()->isHidden()) w.AnimationTick();
  // The click goes to the label itself and not to the window behind it, so this covers the label's
  // own part in the skip.
  QTest::mouseClick(FullLine(), Qt::LeftButton);
  EXPECT_TRUE(w.Animation().TitleShown);
  EXPECT_FALSE(w.AnimationTimerOn());
  EXPECT_TRUE(FullLine()->isHidden());
  EXPECT_EQ(w.windowTitle(), "Varnok: Quenmarch");
  // The intro does not go on afterwards.
  const int16_t count = w.Animation().LetterCount;
  // The ticks are called by hand although the animation is off, as a late one might be. They must
  // leave the count alone, or the letters would run again under the title.
  for (int t = 0; t < 20; ++t) w.AnimationTick();
  EXPECT_EQ(w.Animation().LetterCount, count);
}

TEST_F(IntroWindow, RealTimersPollTheMusicAt25msAndRunTheIntroAt35ms) {
  frmIntro& w = Make(Timers::Real);
  EXPECT_FALSE(w.MusicTimer().isActive()) << "nothing to poll yet";
  EXPECT_TRUE(w.AnimationTimer().isActive());
  EXPECT_EQ(w.AnimationTimer().interval(), 35);
  // No events are processed in this test, so the timers never fire and the single poll counted is
  // the one made by the direct call. The callback holds a reference to this local, and is taken
  // away again before the test ends.
  int polls = 0;
  w.SetMusicPoll([&] { ++polls; });
  EXPECT_TRUE(w.MusicTimer().isActive());
  EXPECT_EQ(w.MusicTimer().interval(), 25);
  w.MusicPollTick();
  EXPECT_EQ(polls, 1);
  w.ShowTitleScene();
  // The title ends the animation's timer but not the music's: the poll is needed as long as there
  // is music to serve, whichever scene is up.
  EXPECT_FALSE(w.AnimationTimer().isActive());
  EXPECT_TRUE(w.MusicTimer().isActive());
  // Music that wakes its own poll takes the timer's away.
  w.SetMusicPoll(nullptr);
  EXPECT_FALSE(w.MusicTimer().isActive());
}

// Starts its tests at the title, with driven timers. ShowTitleScene goes there directly and does
// not count as a skip, so the jingle is not cut and the title piece is still due, not yet playing.
class IntroMenu : public IntroWindow {
 protected:
  void SetUp() override {
    Make();
    intro->show();
    intro->ShowTitleScene();
  }
  void Click(const char* button) { QTest::mouseClick(Part<QPushButton>(button), Qt::LeftButton); }
};

TEST_F(IntroMenu, TheTitlePieceFollowsTheJingleUntilTheTitleIsLeft) {
  EXPECT_TRUE(intro->TitleMusicDue()) << "asked for with the jingle";
  EXPECT_TRUE(music.Calls.empty()) << "not under the jingle";
  intro->TitleMusicTick();
  EXPECT_EQ(music.Calls, std::vector<std::string>{"PlayMidi title.mid 1"});
  EXPECT_TRUE(intro->TitleMusicOn());
  // Asking again while the piece plays must not queue a second start, so the tick that follows
  // adds no call.
  intro->TitleMusicAfter(4000);  // back at the title while it plays: it plays on
  intro->TitleMusicTick();
  EXPECT_EQ(music.Calls.size(), 1u);
  music.Calls.clear();
  intro->StopTitleMusic();  // a level started
  EXPECT_EQ(music.Calls, std::vector<std::string>{"CloseMidi"});
  EXPECT_FALSE(intro->TitleMusicOn());
  // The stop above left the music off, so in each pass the piece is only due when the button is
  // pressed. Leaving the title drops that request. The empty list shows both that the late tick
  // plays nothing and that no close was sent for music that was not playing.
  for (const char* leave : {"cmdPlay", "cmdEditor"}) {
    SCOPED_TRACE(leave);
    music.Calls.clear();
    intro->TitleMusicAfter(4000);
    Click(leave);
    intro->TitleMusicTick();  // too late: the title was left
    EXPECT_TRUE(music.Calls.empty());
    EXPECT_FALSE(intro->TitleMusicOn());
  }
  intro->TitleMusicAfter(4000);  // back from a level
  intro->TitleMusicTick();
  EXPECT_EQ(music.Calls, std::vector<std::string>{"PlayMidi title.mid 1"});
  // Through the menus it plays on, and back at the title it does not start again.
  music.Calls.clear();
  // The same button as in the loop, but now the piece is already playing. Leaving drops a start
  // that is still to come and does not stop music that is heard; that takes StopTitleMusic.
  Click("cmdPlay");
  EXPECT_TRUE(intro->TitleMusicOn());
  intro->TitleMusicAfter(4000);  // back from the level select
  intro->TitleMusicTick();
  EXPECT_TRUE(music.Calls.empty());
  intro->StopTitleMusic();
  intro->StopTitleMusic();  // stopped once
  EXPECT_EQ(music.Calls, std::vector<std::string>{"CloseMidi"});
}

// Skipping the intro, by a key or a click, cuts its jingle and goes on as
// the jingle's end would: the title piece at once, and not a second time
// when the jingle's time is up.
TEST_F(IntroWindow, SkippingTheIntroCutsTheJingleAndStartsTheTitlePiece) {
  // The click on the full line needs 272 ticks, the first at which that label is shown. The other
  // two cases interrupt a letter.
  const struct {
    const char* what;
    int ticks;
    std::function<void(frmIntro&)> act;
  } cases[] = {
      {"a key", 5, [](frmIntro& w) { QTest::keyClick(&w, Qt::Key_Space); }},
      {"a click on the field", 60, [](frmIntro& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(400, 280)); }},
      {"a click on the full line", 272,
       [](frmIntro& w) { QTest::mouseClick(w.findChild<QLabel*>("lblFullOrvo"), Qt::LeftButton); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before Make, because constructing the form records the jingle at once and the
    // comparison below expects it as the first entry.
    sound.Names.clear();
    music.Calls.clear();
    // Real timers, so that the one-shot timer set for the jingle's length is running and the skip
    // has something to stop.
    frmIntro& w = Make(Timers::Real);
    w.show();
    for (int t = 0; t < c.ticks; ++t) w.AnimationTick();
    ASSERT_FALSE(w.Animation().TitleShown);
    ASSERT_TRUE(w.JinglePlays());
    c.act(w);
    ASSERT_TRUE(w.Animation().TitleShown);
    EXPECT_EQ(sound.Names, (std::vector<std::string>{"intromusic", FakeSound::kStop}));
    EXPECT_EQ(music.Calls, std::vector<std::string>{"PlayMidi title.mid 1"});
    EXPECT_FALSE(w.JinglePlays());
    EXPECT_TRUE(w.TitleMusicOn());
    EXPECT_FALSE(w.TitleMusicTimer().isActive()) << "the jingle's time is not waited for";
    // Stands for the jingle's timer firing late. With the piece already on, it must not start it a
    // second time, and the key after it must not send another stop.
    w.TitleMusicTick();
    QTest::keyClick(&w, Qt::Key_Space);  // on the title: no skip
    EXPECT_EQ(music.Calls.size(), 1u);
    EXPECT_EQ(sound.Names.size(), 2u);
  }
  // Left to end on its own, the intro cuts nothing and the piece waits for the jingle's end.
  sound.Names.clear();
  music.Calls.clear();
  frmIntro& w = Make();
  w.show();
  TicksToTitle();
  EXPECT_EQ(sound.Names, std::vector<std::string>{"intromusic"});
  EXPECT_TRUE(music.Calls.empty());
  // The form still counts the jingle as playing here, since with driven timers no time passes. The
  // call of TitleMusicTick is what marks its end and starts the piece.
  EXPECT_TRUE(w.JinglePlays());
  w.TitleMusicTick();
  EXPECT_EQ(music.Calls, std::vector<std::string>{"PlayMidi title.mid 1"});
  EXPECT_FALSE(w.JinglePlays());
}

TEST_F(IntroWindow, WithRealTimersTheTitlePieceWaitsForTheJinglesLength) {
  frmIntro& w = Make(Timers::Real);
  EXPECT_TRUE(w.TitleMusicTimer().isActive());
  EXPECT_TRUE(w.TitleMusicTimer().isSingleShot());
  EXPECT_EQ(w.TitleMusicTimer().interval(), frmIntro::kJingleMs);
  // Closing has to stop this timer, or the title piece could start after its window is gone.
  w.close();
  EXPECT_FALSE(w.TitleMusicTimer().isActive()) << "closing drops it";
}

// Campaign asks nothing: it opens the list of the campaign's levels (the
// level select chooses and plays one), whatever was played before.
TEST_F(IntroMenu, CampaignOpensTheLevelSelect) {
  TempFolder program{true};
  TempFolder config;
  // Set before RecordCampaignLevel is called, so that the progress is kept in the temporary folder
  // and not among the user's own settings.
  EnvironmentValue xdg("XDG_CONFIG_HOME", config.Path());
  program.Write("level1.ini", "[GEN]\nNAME=First\nNEXT=level2.ini\n");
  program.Write("level2.ini", "[GEN]\nNAME=Second Field\nNEXT=end\n");
  ASSERT_TRUE(RecordCampaignLevel("level2.ini"));
  // Left over from an earlier game, together with the recorded level. Campaign must neither follow
  // this name nor ask about it; it just opens the level select.
  Session().NextLevel = "something.ini";
  Session().FollowingNext = true;
  Click("cmdPlay");
  EXPECT_EQ(nav.Shown, std::vector<std::string>{"LevelSelect"});
  EXPECT_TRUE(dialogs.Messages.empty()) << "no question";
  // The fake hands this out as the answer to the next prompt, the one cmdCustom puts up. Playing a
  // custom level takes the session out of the campaign, and the second press on Campaign shows
  // that this does not change where the button leads.
  dialogs.Inputs.push_back("My Farm.ini");
  Click("cmdCustom");
  EXPECT_EQ(Session().ChosenLevel, "My Farm.ini");
  EXPECT_FALSE(Session().InCampaign);
  Click("cmdPlay");
  EXPECT_EQ(nav.Shown, (std::vector<std::string>{"LevelSelect", "Load", "LevelSelect"}));
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(IntroMenu, CustomTakesTheNameAsTypedOrNothingWhenCancelled) {
  Session().NextLevel = "level5.ini";
  Session().FollowingNext = true;
  dialogs.Inputs.push_back(" my level.INI ");
  Click("cmdCustom");
  ASSERT_EQ(dialogs.Prompts.size(), 1u);
  EXPECT_EQ(dialogs.Prompts[0],
            "Enter the name of the level that you want to play with the extension after it.  For example, Level1.ini");
  // The spaces at both ends and the capitals in the extension are kept: the name is neither
  // trimmed nor changed in case. FollowingNext goes off, so the level5.ini set above no longer
  // counts as the one to follow.
  EXPECT_EQ(Session().ChosenLevel, " my level.INI ");
  EXPECT_FALSE(Session().FollowingNext);
  EXPECT_EQ(nav.Announced, std::vector<std::string>{" my level.INI "});
  EXPECT_EQ(nav.Shown, std::vector<std::string>{"Load"});
  // Cancelled (the box answers the empty text, as for an empty name): the
  // title stays, no loading screen, no message, the last name untouched.
  Click("cmdCustom");
  EXPECT_EQ(dialogs.Prompts.size(), 2u);
  EXPECT_EQ(Session().ChosenLevel, " my level.INI ");
  EXPECT_EQ(nav.Shown, std::vector<std::string>{"Load"});
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(IntroMenu, CustomOffersTheLevelFilesOfTheProgramFolder) {
  TempFolder folder{true};
  // Written out of order and empty, so the list can depend on names alone. Of the four, farm1.mid
  // has another extension and settings.ini is no level; the two left are offered in alphabetical
  // order.
  for (const char* f : {"level2.ini", "farm.ini", "settings.ini", "farm1.mid"}) folder.Write(f, "");
  dialogs.Inputs.push_back("my own.ini");  // a name not on the list is taken as typed
  Click("cmdCustom");
  ASSERT_EQ(dialogs.Offered.size(), 1u);
  EXPECT_EQ(dialogs.Offered[0], (std::vector<std::string>{"farm.ini", "level2.ini"}));
  EXPECT_EQ(Session().ChosenLevel, "my own.ini");
  EXPECT_EQ(nav.Shown, std::vector<std::string>{"Load"});
}

TEST_F(IntroMenu, EditorOpensTheEditorAndOptionsTheSettings) {
  Click("cmdEditor");
  Click("cmdOptions");
  EXPECT_EQ(nav.Shown, (std::vector<std::string>{"Editor", "PlayerOptions"}));
}

TEST_F(IntroMenu, ExitStopsTheMusicThenEndsTheProgram) {
  bool musicStoppedFirst = false;
  // Replaces the counter set by Make. The music calls have to be compared inside the callback,
  // because after the click the list no longer tells whether the close came before the end or
  // after it. The title piece was not started here, so Exit sends CloseMidi even when none is
  // playing.
  intro->SetProgramEnd([&] {
    ++ends;
    musicStoppedFirst = music.Calls == std::vector<std::string>{"CloseMidi"};
  });
  Click("cmdExit");
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(musicStoppedFirst);
  EXPECT_FALSE(intro->isVisible());
  EXPECT_TRUE(nav.Shown.empty());
}

TEST_F(IntroWindow, ClosingTheWindowDuringTheIntroAlsoStopsTheMusicAndEnds) {
  frmIntro& w = Make(Timers::Real);
  // Without a poll the music timer would not run at all, and finding it stopped after the close
  // would prove nothing.
  w.SetMusicPoll([] {});
  w.show();
  w.close();
  EXPECT_EQ(music.Calls, std::vector<std::string>{"CloseMidi"});
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(w.AnimationTimer().isActive());
  EXPECT_FALSE(w.MusicTimer().isActive());
}

}  // namespace

namespace {

// With no sound device the title says so for a few seconds, once: told during
// the intro it waits for the title scene; told on the title it shows at once.
TEST_F(IntroWindow, NoSoundDeviceIsSaidOnTheTitleForAFewSeconds) {
  // The notice is given once for each window, so both orders start with a new one. Told during the
  // intro, it has to be remembered until ShowTitleScene; told on the title, it goes up in the call
  // itself.
  for (const bool duringIntro : {true, false}) {
    SCOPED_TRACE(duringIntro ? "told during the intro" : "told on the title");
    frmIntro& w = Make(Timers::Real);
    w.show();
    auto* line = Part<QLabel>("lblNoSound");
    ASSERT_NE(line, nullptr);
    if (duringIntro) {
      w.SayNoSound();
      EXPECT_TRUE(line->isHidden()) << "not over the intro";
      w.ShowTitleScene();
    } else {
      w.ShowTitleScene();
      EXPECT_TRUE(line->isHidden()) << "nothing said before it is told";
      w.SayNoSound();
    }
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text(), "No sound device: playing silently");
    EXPECT_TRUE(w.NoSoundTimer().isActive());
    EXPECT_TRUE(w.NoSoundTimer().isSingleShot());
    // A range and not an exact figure: long enough to read, short enough to pass, between 3 and 8
    // seconds. The tick is then called by hand instead of waiting for it.
    EXPECT_GE(w.NoSoundTimer().interval(), 3000);
    EXPECT_LE(w.NoSoundTimer().interval(), 8000);
    w.NoSoundTick();
    EXPECT_TRUE(line->isHidden());
    // Back at the title after a level: it is not said again.
    w.ShowTitleScene();
    EXPECT_TRUE(line->isHidden());
  }
}

}  // namespace
