// The level window: presses, closing, replacing a level, the shake, and the
// picture on screen.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/seams.h"
#include "support/play_harness.h"
#include "play/ui/frmLVL.h"
#include "level_window_rig.h"
#include "play/ui/pixel_scale.h"
#include "platform/qt/display.h"
#include "platform/player_settings.h"
#include "support/environment_value.h"

namespace {

using playtest::LevelFile;
using Strings = std::vector<std::string>;

// A level window on a virtual clock, with the level written into a fresh
// program folder and the window's own activation run.
struct Window : LevelWindowRig {
  void Start(const LevelFile& level, const std::string& name = "level.ini") {
    folder.Write(name, level.Text());
    Session().LevelPath = folder.File(name);
    w.ShowForLevel();
    // The activation and the first frame (due at once) run from the event loop.
    const int before = frames;
    for (int i = 0; i < 50 && !(w.Game().S.Running && w.Game().S.LastTick == clock.NowMs()); ++i)
      QCoreApplication::processEvents();
    ASSERT_TRUE(w.Game().S.Running);
    ASSERT_EQ(w.Game().S.LastTick, clock.NowMs()) << "the first frame runs at once";
    frames = before + 1;
  }
  // The next frame, as the window's timer runs it.
  void Frame() {
    clock.Advance(36);
    ASSERT_TRUE(w.Game().GameLoopPass(clock.NowMs()));
    w.EventStep();
    w.Refresh();
    QCoreApplication::processEvents();  // between frames the window system runs
    ++frames;
  }
  int frames = 0;
};

TEST(frmLVL, LoadSizesAndNamesTheWindow) {
  Window t;
  t.Start(LevelFile().Gen("NAME", "Caf\xE9 Field").Sprite(1, 6, 100, 100));
  EXPECT_TRUE(t.w.isVisible());
  EXPECT_EQ(t.w.width(), 494);
  EXPECT_EQ(t.w.height(), 396);
  EXPECT_EQ(t.w.windowTitle(), QString::fromUtf8("Varnok: Caf\u00e9 Field"));
  EXPECT_EQ(t.w.Game().Image.width, 494);
}

TEST(frmLVL, PressesReachDetectSprite) {
  Window t;
  t.Start(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "2"}}).Sprite(2, 0, 300, 100));
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(95, 120));
  EXPECT_EQ(t.w.Game().S.Sprites(1).HP, 1);
  EXPECT_EQ(t.w.Game().S.ShakeCount, 1);
  QTest::mouseClick(&t.w, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 300));  // empty ground: nothing
  QTest::mouseClick(&t.w, Qt::RightButton, Qt::NoModifier, QPoint(110, 110));   // raider: nothing
  QTest::mouseClick(&t.w, Qt::RightButton, Qt::NoModifier, QPoint(310, 110));   // the pig is saved
  EXPECT_FALSE(t.w.Game().S.Sprites(2).Active);
  EXPECT_EQ(t.w.Game().S.PlayerHP, 110);
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));  // a miss
  EXPECT_TRUE(t.w.Game().S.Holes(2).Active);
  EXPECT_EQ(t.w.Game().S.Holes(2).Left, 395);
  EXPECT_EQ(t.sound.Names, (Strings{"gundead", "pig", "gundead"}));
}

TEST(frmLVL, ClosingUnloads) {
  Window t;
  t.Start(LevelFile().Gen("MIDI", "tune.mid").Sprite(1, 6, 100, 100));
  EXPECT_EQ(t.music.Calls, Strings{"PlayMidi tune.mid 1"});
  t.w.close();
  EXPECT_FALSE(t.w.isVisible());
  EXPECT_FALSE(t.w.Game().S.Running);
  EXPECT_EQ(t.music.Calls, (Strings{"PlayMidi tune.mid 1", "CloseMidi"}));
  EXPECT_EQ(t.nav.Shown, Strings{"Intro"});
  // No more frames, and a press reaches nothing.
  EXPECT_FALSE(t.w.Game().GameLoopPass(t.clock.NowMs() + 1000) && t.w.Game().S.Running);
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(110, 110));
  EXPECT_EQ(t.w.Game().S.Sprites(1).HP, 1);
}

// A close that arrives while the level loads (handled in the load's own
// event step) wins: no frame runs, no attack, no game-over box later.
TEST(frmLVL, ClosingWhileTheLevelLoadsStopsIt) {
  Window t;
  t.folder.Write("level.ini", LevelFile()
                                  .Gen("MIDI", "tune.mid")
                                  .Sprite(1, 10, 100, 100, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}})
                                  .Text());
  Session().LevelPath = t.folder.File("level.ini");
  t.w.ShowForLevel();
  // Queued behind the activation, so the load's event step delivers it.
  QTimer::singleShot(0, &t.w, [&] { t.w.close(); });
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(t.music.Calls, (Strings{"PlayMidi tune.mid 1", "CloseMidi"})) << "the level was loaded, then closed";
  EXPECT_FALSE(t.w.Game().S.Running);
  EXPECT_FALSE(t.w.isVisible());
  for (int i = 0; i < 200; ++i) {
    t.clock.Advance(36);
    QTest::qWait(1);
  }
  EXPECT_EQ(t.w.Game().S.LastTick, 0) << "no frame ran";
  EXPECT_EQ(t.w.Game().S.PlayerHP, 100);
  EXPECT_TRUE(t.dialogs.Messages.empty());
  EXPECT_EQ(t.nav.Shown, Strings{"Intro"});
}

TEST(frmLVL, NewLevelReplacesTheRunningOne) {
  Window t;
  t.Start(LevelFile().Gen("NAME", "First").Sprite(1, 6, 100, 100, {{"SPEEDX", "1"}}));
  t.Frame();
  t.clock.Advance(36);
  t.Start(LevelFile().Gen("NAME", "Second").Sprite(1, 0, 200, 50), "second.ini");
  EXPECT_EQ(t.w.windowTitle(), QString("Varnok: Second"));
  EXPECT_EQ(t.w.Game().S.Sprites(1).Type, 0);
  EXPECT_EQ(t.w.Game().S.Sprites(1).Left, 200);
  EXPECT_EQ(Session().NextLevel, "level2.ini");
}

// The window loads the level it was shown for, whatever the session says by
// the time its activation runs.
TEST(frmLVL, TheLevelShownForIsTheOneLoaded) {
  Window t;
  t.folder.Write("level.ini", LevelFile().Gen("NAME", "Shown").Sprite(1, 6, 100, 100).Text());
  t.folder.Write("other.ini", LevelFile().Gen("NAME", "Other").Sprite(1, 6, 100, 100).Text());
  Session().LevelPath = t.folder.File("level.ini");
  t.w.ShowForLevel();
  Session().LevelPath = t.folder.File("other.ini");
  for (int i = 0; i < 50 && !t.w.Game().S.Running; ++i) QCoreApplication::processEvents();
  ASSERT_TRUE(t.w.Game().S.Running);
  EXPECT_EQ(t.w.windowTitle(), QString("Varnok: Shown"));
}

TEST(frmLVL, GameOverHidesTheWindowAndStopsTheMusic) {
  Window t;
  t.Start(LevelFile().Gen("MIDI", "tune.mid").Sprite(1, 10, 100, 100, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}}));
  t.w.Game().S.PlayerHP = 10;
  while (t.frames < 29) t.Frame();
  EXPECT_FALSE(t.w.Game().S.Running);
  EXPECT_FALSE(t.w.isVisible());
  ASSERT_EQ(t.dialogs.Messages.size(), 1u);
  EXPECT_EQ(t.dialogs.Messages[0].Text, "You are out of HP!  Game over!");
  EXPECT_EQ(t.nav.Shown, Strings{"Intro"});
  EXPECT_EQ(t.music.Calls, (Strings{"PlayMidi tune.mid 1", "CloseMidi"}));
}

// While the game-over message is up, the window repaints and shows the
// cleared field, not the last frame.
TEST(frmLVL, GameOverMessageOverTheClearedField) {
  Window t;
  t.Start(LevelFile().Sprite(1, 10, 100, 100, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "1"}}).Sprite(2, 0, 200, 200));
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  struct Box : platform::Dialogs {
    frmLVL* w;
    PaintCounter* counter;
    bool clearedOnScreen = false;
    platform::MsgResult Message(const std::string&, const std::string&, platform::MsgIcon, platform::MsgButtons) override {
      const int before = counter->paints;
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();  // the box's own event loop
      // What the window system shows, not a fresh rendering.
      const QImage shot = w->screen()->grabWindow(w->winId()).toImage();
      clearedOnScreen = counter->paints > before && shot.pixel(210, 210) == playtest::kGreen;
      return platform::MsgResult::Ok;
    }
    std::string Input(const std::string&, const std::string&, const std::string&) override { return {}; }
  } box;
  box.w = &t.w;
  box.counter = &counter;
  t.w.installEventFilter(&counter);
  {
    const platform::ServiceScope dialogs({.dialogs = &box});
    t.w.Game().S.PlayerHP = 10;
    while (t.frames < 29) t.Frame();
  }
  EXPECT_FALSE(t.w.Game().S.Running);
  EXPECT_TRUE(box.clearedOnScreen);
}

TEST(frmLVL, ShakeMovesTheWindowAndBringsItBack) {
  Window t;
  t.Start(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "9"}}));
  t.w.SetShakeMovesPicture(false);
  t.w.move(200, 150);
  const QPoint rest = t.w.pos();
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(110, 110));
  t.Frame();
  EXPECT_EQ(t.w.pos(), rest + QPoint(1, 1));
  t.Frame();
  EXPECT_EQ(t.w.pos(), rest);
  for (int i = 0; i < 7; ++i) t.Frame();
  EXPECT_EQ(t.w.Game().S.ShakeCount, 0);
  EXPECT_EQ(t.w.pos(), rest);
}

TEST(frmLVL, ShakeMovesThePictureWhereTheWindowCannotMove) {
  Window t;
  t.Start(LevelFile().Sprite(1, 6, 100, 100, {{"HP", "9"}}));
  t.w.SetShakeMovesPicture(true);
  t.w.SetFeedbackShown(false);  // the frame alone, without the hit's effects over it
  const QPoint pos = t.w.pos();
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(110, 110));
  t.Frame();
  EXPECT_EQ(t.w.pos(), pos);
  EXPECT_EQ(t.w.PictureOffset(), QPoint(1, 1));
  const QImage shot = t.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const platform::Bitmap& img = t.w.Game().Image;
  EXPECT_EQ(shot.pixel(0, 0), playtest::kGreen);
  for (int y = 95; y < 140; ++y)
    for (int x = 95; x < 140; ++x) ASSERT_EQ(shot.pixel(x + 1, y + 1), img.At(x, y)) << x << "," << y;
  // A press lands on what is drawn under it: window pixel 96 is scene pixel 95.
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(96, 96));
  EXPECT_EQ(t.w.Game().S.Sprites(1).HP, 7);
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(95, 96));  // scene 94: a miss
  EXPECT_EQ(t.w.Game().S.Sprites(1).HP, 7);
  for (int i = 0; i < 9; ++i) t.Frame();
  EXPECT_EQ(t.w.Game().S.ShakeCount, 0);
  EXPECT_EQ(t.w.PictureOffset(), QPoint(0, 0));
}

TEST(frmLVL, ShowsTheImagePixelForPixel) {
  Window t;
  t.Start(LevelFile().Colour(1, "255", 10, 10, 50, 50).BG(1, 0, 200, 100, false).Sprite(1, 6, 100, 100));
  const QImage shot = t.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const platform::Bitmap& img = t.w.Game().Image;
  ASSERT_EQ(shot.width(), img.width);
  ASSERT_EQ(shot.height(), img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) ASSERT_EQ(shot.pixel(x, y), img.At(x, y)) << x << "," << y;
}

// The effects lie over the frame, never in it: the off-screen image is the
// same with them shown or not, and the window shows that image wherever no
// effect is drawn.
TEST(frmLVL, FeedbackLiesOverTheFrameNeverInIt) {
  Window on, off;
  off.w.SetFeedbackShown(false);
  const LevelFile level = LevelFile()
                              .Colour(1, "255", 10, 10, 50, 50)
                              .Sprite(1, 6, 100, 100, {{"HP", "3"}})
                              .Sprite(2, 6, 300, 100, {{"HP", "1"}})
                              .Sprite(3, 0, 200, 250)
                              .Sprite(4, 13, 400, 300, {{"SHOWHIDE", "TRUE"}, {"SHOW", "2"}, {"HIDE", "9"}});
  for (Window* t : {&on, &off}) {
    t->Start(level);
    QTest::mouseClick(&t->w, Qt::LeftButton, Qt::NoModifier, QPoint(110, 110));  // struck
    QTest::mouseClick(&t->w, Qt::LeftButton, Qt::NoModifier, QPoint(310, 110));  // killed
    QTest::mouseClick(&t->w, Qt::RightButton, Qt::NoModifier, QPoint(210, 260)); // saved
    QTest::mouseClick(&t->w, Qt::LeftButton, Qt::NoModifier, QPoint(30, 370));   // missed
    t->Frame();
  }
  ASSERT_EQ(on.w.Game().Image.pixels, off.w.Game().Image.pixels);
  const platform::Bitmap& img = on.w.Game().Image;
  auto differs = [&](const QImage& shot, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (shot.pixel(x, y) != img.At(x, y)) return true;
    return false;
  };
  const QImage withEffects = on.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage without = off.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_FALSE(differs(without, QRect(0, 0, img.width, img.height)));
  EXPECT_TRUE(differs(withEffects, QRect(95, 85, 45, 50))) << "the struck raider's flash and bar";
  EXPECT_TRUE(differs(withEffects, QRect(290, 90, 40, 40))) << "the burst";
  EXPECT_TRUE(differs(withEffects, QRect(195, 220, 45, 60))) << "the puff, the heart and +10";
  EXPECT_FALSE(differs(withEffects, QRect(0, 150, 90, 90))) << "away from the effects the frame shows as it is";
  // Past half a second nothing of them is left.
  for (int i = 0; i < 13; ++i) on.Frame();
  const QImage later = on.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_FALSE(differs(later, QRect(0, 0, img.width, img.height)));
  // An attack: a red edge and the picture jolted a few pixels inside the window,
  // while the window itself keeps the rules' own one-pixel shake.
  while (on.w.Game().S.PlayerHP == 120) on.Frame();
  EXPECT_EQ(on.w.Game().S.PlayerHP, 110);
  const QImage attack = on.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb edge = attack.pixel(img.width / 2, img.height - 1);
  EXPECT_GT(qRed(edge), qGreen(edge) + 60) << "a red edge";
  const QPoint jolt = on.w.Game().Feedback.Recent().empty() ? QPoint() : play_ui::FeedbackLayer::Jolt(on.w.Game());
  EXPECT_GE(jolt.manhattanLength(), 3);
  bool jolted = true, moved = false;
  for (int y = 90; y < 240; ++y)
    for (int x = 90; x < 250; ++x) {
      jolted = jolted && attack.pixel(x + jolt.x(), y + jolt.y()) == img.At(x, y);
      moved = moved || attack.pixel(x, y) != img.At(x, y);
    }
  EXPECT_TRUE(jolted && moved);
  // A press lands on what is drawn under it: scene pixel 94 misses the raider
  // at 100 (5 pixels widened), 95 strikes it.
  const int hp = on.w.Game().S.Sprites(1).HP;
  QTest::mouseClick(&on.w, Qt::LeftButton, Qt::NoModifier, QPoint(94, 110) + jolt);
  EXPECT_EQ(on.w.Game().S.Sprites(1).HP, hp);
  QTest::mouseClick(&on.w, Qt::LeftButton, Qt::NoModifier, QPoint(95, 110) + jolt);
  EXPECT_EQ(on.w.Game().S.Sprites(1).HP, hp - 1);
}

// A raider about to attack shows its warning over the frame, never in it: a
// yellow sign with a black rim over its head (on a day field and on a black
// night one), for the frames before the attack, and nothing once it is over.
// (The raider's own glow needs the pictures' masks: the replay test has them.)
TEST(frmLVL, AWarningShowsOverTheFrameBeforeTheAttack) {
  Window on, off;
  off.w.SetFeedbackShown(false);
  const LevelFile level = LevelFile()
                              .Colour(1, "0", 300, 200, 150, 150)  // a night field
                              .Sprite(1, 10, 150, 150, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "9"}})
                              .Sprite(2, 13, 350, 270, {{"SHOWHIDE", "TRUE"}, {"SHOW", "1"}, {"HIDE", "9"}})
                              .Sprite(3, 6, 60, 300);
  for (Window* t : {&on, &off}) {
    t->Start(level);
    while (t->frames < 10) t->Frame();
  }
  ASSERT_TRUE(on.w.Game().Feedback.Warning(1));
  ASSERT_TRUE(on.w.Game().Feedback.Warning(2));
  ASSERT_EQ(on.w.Game().Image.pixels, off.w.Game().Image.pixels);
  const platform::Bitmap& img = on.w.Game().Image;
  auto grab = [](Window& t) { return t.w.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  auto count = [&](const QImage& shot, QRect area, auto pick) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += pick(shot.pixel(x, y), img.At(x, y));
    return n;
  };
  const auto yellow = [](QRgb c, uint32_t) { return qRed(c) > 220 && qGreen(c) > 170 && qBlue(c) < 90; };
  const auto dark = [](QRgb c, uint32_t) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; };
  const auto changed = [](QRgb c, uint32_t frame) { return (c & 0xFFFFFFu) != (frame & 0xFFFFFFu); };
  const QImage withEffects = grab(on), without = grab(off);
  EXPECT_EQ(count(without, QRect(0, 0, img.width, img.height), changed), 0);
  const struct {
    const char* what;
    QRect sign;  // above the raider's head
  } raiders[] = {{"the gunman on the day field", QRect(152, 116, 30, 34)},
                 {"the black wolf on the night field", QRect(352, 236, 30, 34)}};
  for (const auto& r : raiders) {
    SCOPED_TRACE(r.what);
    EXPECT_GE(count(withEffects, r.sign, yellow), 60) << "a yellow sign";
    EXPECT_GE(count(withEffects, r.sign, dark), 20) << "with a black rim";
  }
  EXPECT_EQ(count(withEffects, QRect(40, 270, 60, 70), changed), 0) << "a raider that does not attack has no sign";
  // The attack at frame 29 ends the warnings; once its own effects are over
  // the window shows the frame as it is.
  while (on.frames < 45) on.Frame();
  EXPECT_FALSE(on.w.Game().Feedback.Warning(1));
  EXPECT_EQ(on.w.Game().S.PlayerHP, 80);
  EXPECT_EQ(count(grab(on), QRect(0, 0, img.width, img.height), changed), 0);
}

// The crosshair is drawn for the screen: whole device pixels, its arms
// fully opaque white with a black rim, the aim at its middle.
TEST(frmLVL, CrosshairCrispAtEveryScale) {
  playtest::App();
  for (double dpr : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(dpr);
    const int k = play_ui::WholeScale(dpr);
    const QCursor c = play_ui::CrosshairCursor(dpr);
    EXPECT_EQ(c.shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.hotSpot(), QPoint(12, 12));
    const QImage img = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(25 * k, 25 * k));
    EXPECT_EQ(c.pixmap().devicePixelRatio(), k);
    // Down the top arm: k columns of white, a column of black either side.
    for (int y = k; y < 4 * k; ++y) {
      for (int x = 12 * k; x < 13 * k; ++x) ASSERT_EQ(img.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
      ASSERT_EQ(img.pixel(12 * k - 1, y), 0xFF000000u) << y;
      ASSERT_EQ(img.pixel(13 * k, y), 0xFF000000u) << y;
      ASSERT_EQ(qAlpha(img.pixel(10 * k, y)), 0) << y;
    }
  }
  Window t;
  t.Start(LevelFile().Sprite(1, 6, 100, 100));
  t.w.grab();  // the first paint sets the cursor for the window's screen
  EXPECT_EQ(t.w.cursor().shape(), Qt::BitmapCursor);
}

// The effects are painted through the same placing as the picture: a scene
// point lands where the picture's own pixel does, at every zoom and full screen.
TEST(FeedbackLayer, EffectsFollowThePicturesScaleAndPlace) {
  const QSize scene(494, 396);
  const struct {
    qreal dpr;
    play_ui::Presentation at;
  } cases[] = {{1.0, play_ui::Windowed(1.0)},
               {1.0, play_ui::Windowed(1.0, 3)},
               {2.0, play_ui::Windowed(2.0, 2)},
               {1.5, play_ui::Windowed(1.5)},
               {1.0, play_ui::Filling(scene, QSize(1920, 1440), 1.0)}};
  for (const auto& c : cases)
    for (QPoint offset : {QPoint(), QPoint(4, 3), QPoint(-1, -1)}) {
      SCOPED_TRACE(testing::Message() << c.dpr << " x" << c.at.pixel << " offset " << offset.x() << "," << offset.y());
      const QTransform t = play_ui::SceneTransform(c.dpr, offset, c.at);
      const QRectF r = play_ui::SceneRect(scene, c.dpr, offset, c.at);
      EXPECT_NEAR(t.map(QPointF(0, 0)).x(), r.left(), 1e-9);
      EXPECT_NEAR(t.map(QPointF(0, 0)).y(), r.top(), 1e-9);
      EXPECT_NEAR(t.map(QPointF(494, 396)).x(), r.right(), 1e-9);
      EXPECT_NEAR(t.map(QPointF(494, 396)).y(), r.bottom(), 1e-9);
      // And a press there is taken as that scene pixel.
      const QPointF logical = t.map(QPointF(120.25, 200.25));
      EXPECT_EQ(play_ui::ScenePoint(logical, c.dpr, offset, c.at), QPointF(120, 200));
    }
}

TEST(PixelScale, WholeFactorsOnly) {
  const struct {
    double dpr;
    int k;
    int width;  // logical width of a 494-pixel scene
  } cases[] = {{1.0, 1, 494}, {1.25, 1, 396}, {1.5, 2, 659}, {1.75, 2, 565}, {2.0, 2, 494}, {3.0, 3, 494}, {0.0, 1, 494}};
  for (const auto& c : cases) {
    EXPECT_EQ(play_ui::WholeScale(c.dpr), c.k) << c.dpr;
    const QSize s = play_ui::ClientSizeFor(QSize(494, 396), c.dpr);
    EXPECT_EQ(s.width(), c.width) << c.dpr;
    if (c.dpr > 0) {
      EXPECT_GE(s.height() * c.dpr, 396 * c.k - 1e-9) << c.dpr;
    }
  }
  // Device pixel 111 is the second of the two that show scene pixel 55.
  EXPECT_EQ(play_ui::ScenePoint(QPointF(74, 74), 1.5, QPoint()), QPointF(55, 55));
  EXPECT_EQ(play_ui::ScenePoint(QPointF(74, 74), 1.5, QPoint(1, 1)), QPointF(54, 54));
  EXPECT_EQ(play_ui::ScenePoint(QPointF(10, 20), 1.0, QPoint()), QPointF(10, 20));
}

TEST(PixelScale, EachScenePixelBecomesAWholeBlock) {
  playtest::App();
  QImage scene(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) scene.setPixel(x, y, qRgb(30 * x, 40 * y, 7 * x + y));
  for (double dpr : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(dpr);
    const int k = play_ui::WholeScale(dpr);
    const QSize logical = play_ui::ClientSizeFor(scene.size(), dpr);
    QImage device(static_cast<int>(std::ceil(logical.width() * dpr)), static_cast<int>(std::ceil(logical.height() * dpr)),
                  QImage::Format_RGB32);
    device.fill(Qt::black);
    device.setDevicePixelRatio(dpr);
    {
      QPainter p(&device);
      play_ui::PaintScene(p, dpr, scene, QPoint(1, 0));
    }
    for (int y = 0; y < 5 * k; ++y)
      for (int x = 0; x < 6 * k; ++x)
        ASSERT_EQ(device.pixel(x + k, y), scene.pixel(x / k, y / k)) << x << "," << y;
  }
}

bool CrispWindow(double expectDpr, int expectK) {
  Window t;
  if (std::abs(t.w.devicePixelRatioF() - expectDpr) > 1e-6) {
    std::fprintf(stderr, "device pixel ratio %g\n", t.w.devicePixelRatioF());
    return false;
  }
  t.Start(LevelFile().Colour(1, "255", 10, 10, 50, 50).BG(1, 0, 200, 100, false).Sprite(1, 6, 100, 100));
  const QImage shot = t.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const platform::Bitmap& img = t.w.Game().Image;
  if (shot.width() < img.width * expectK || shot.height() < img.height * expectK) return false;
  for (int y = 0; y < img.height * expectK; ++y)
    for (int x = 0; x < img.width * expectK; ++x)
      if (shot.pixel(x, y) != img.At(x / expectK, y / expectK)) {
        std::fprintf(stderr, "pixel %d,%d\n", x, y);
        return false;
      }
  // A press at a logical point lands on the scene pixel drawn there.
  const QPoint logical(static_cast<int>(std::ceil(96 * expectK / expectDpr)),
                       static_cast<int>(std::ceil(110 * expectK / expectDpr)));
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, logical);
  return t.w.Game().S.Sprites(1).Active == 0;
}

TEST(frmLVL, CrispOnDenseScreens) {
  playtest::RunOnScreen(192, true, [] { return CrispWindow(2.0, 2); });
  playtest::RunOnScreen(144, true, [] { return CrispWindow(1.5, 2); });
}

// The player's zoom, as the settings file gives it, on a screen with room for x3.
bool PressesAtZoom(int zoom) {
  playtest::App();  // and with it the test's own settings folder
  {
    QSettings ini(QString::fromStdString(platform::PlayerSettingsPath()), QSettings::IniFormat);
    ini.setValue("GEN/ZOOM", zoom);
  }
  platform::Zoom::Instance().Reload();
  Window t;
  t.w.SetFeedbackShown(false);  // the picture below compares the frame alone, without the hits' effects
  t.Start(LevelFile().Sprite(1, 6, 100, 120, {{"HP", "1000"}}));
  if (t.w.ZoomScale() != zoom || t.w.size() != QSize(494 * zoom, 396 * zoom)) {
    std::fprintf(stderr, "x%d: window %dx%d\n", zoom, t.w.width(), t.w.height());
    return false;
  }
  // The widened box of a 35 x 34 raider at (100, 120) runs from 95 to 140
  // across and from 115 to 159 down, edges included. Each scene pixel is
  // zoom x zoom screen pixels: both its first and its last one count.
  const struct {
    int sceneX, sceneY;
    bool hit;
  } presses[] = {{95, 130, true},  {94, 130, false}, {140, 130, true}, {141, 130, false},
                 {120, 115, true}, {120, 114, false}, {120, 159, true}, {120, 160, false}};
  for (const auto& p : presses)
    for (int within : {0, zoom - 1}) {
      const int before = t.w.Game().S.Sprites(1).HP;
      QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(p.sceneX * zoom + within, p.sceneY * zoom + within));
      const bool hit = t.w.Game().S.Sprites(1).HP == before - 1;
      if (hit != p.hit) {
        std::fprintf(stderr, "x%d: press at scene %d,%d (+%d) %s\n", zoom, p.sceneX, p.sceneY, within,
                     hit ? "hit" : "missed");
        return false;
      }
    }
  // The shake moves the window by whole game pixels: zoom screen pixels a step.
  const QPoint rest = t.w.pos();
  t.Frame();
  if (t.w.pos() != rest + QPoint(zoom, zoom)) {
    std::fprintf(stderr, "x%d: shake step to %d,%d from %d,%d\n", zoom, t.w.x(), t.w.y(), rest.x(), rest.y());
    return false;
  }
  for (int i = 0; i < 8; ++i) t.Frame();
  if (t.w.pos() != rest) return false;
  // And the picture is the image, each pixel a zoom x zoom block.
  const QImage shot = t.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const platform::Bitmap& img = t.w.Game().Image;
  for (int y = 0; y < img.height * zoom; y += 7)
    for (int x = 0; x < img.width * zoom; ++x)
      if (shot.pixel(x, y) != img.At(x / zoom, y / zoom)) {
        std::fprintf(stderr, "x%d: pixel %d,%d\n", zoom, x, y);
        return false;
      }
  return true;
}

TEST(frmLVL, PressesMapToGamePixelsAtEveryZoom) {
  for (int zoom : {1, 2, 3}) playtest::RunOnScreen(96, false, [zoom] { return PressesAtZoom(zoom); });
}

TEST(Zoom, DefaultIsTheLargestThatFitsFourFifthsOfTheHeight) {
  const struct {
    QSize screen;
    int scale;
  } cases[] = {{{1280, 800}, 1}, {{1366, 768}, 1}, {{1920, 1080}, 2}, {{2560, 1440}, 2}, {{3840, 2160}, 4},
               {{1080, 1920}, 2}, {{800, 600}, 1}, {{640, 480}, 1}};
  for (const auto& c : cases) EXPECT_EQ(platform::DefaultScale(c.screen), c.scale) << c.screen.width();
  EXPECT_EQ(platform::FittingScale(QSize(494, 396), QSize(1920, 1080)), 2);
  EXPECT_EQ(platform::FittingScale(QSize(494, 396), QSize(300, 300)), 1);
}

bool ZoomKeys() {
  platform::Zoom::Instance().Reload();
  Window t;
  t.Start(LevelFile().Sprite(1, 6, 100, 120));
  // No choice yet: the default for a 1920 x 1440 screen.
  if (t.w.ZoomScale() != 2) return false;
  QTest::keyClick(&t.w, Qt::Key_Plus, Qt::ControlModifier);
  if (t.w.ZoomScale() != 3 || t.w.width() != 494 * 3) return false;
  QTest::keyClick(&t.w, Qt::Key_Plus, Qt::ControlModifier);  // x4 does not fit
  if (t.w.ZoomScale() != 3) return false;
  for (int i = 0; i < 4; ++i) QTest::keyClick(&t.w, Qt::Key_Minus, Qt::ControlModifier);
  if (t.w.ZoomScale() != 1 || t.w.size() != QSize(494, 396)) return false;
  QTest::keyClick(&t.w, Qt::Key_Equal, Qt::ControlModifier);
  // Kept for the next start, in the player's own folder.
  QSettings ini(QString::fromStdString(platform::PlayerSettingsPath()), QSettings::IniFormat);
  platform::Zoom::Instance().Reload();
  return ini.value("GEN/ZOOM").toInt() == 2 && platform::Zoom::Instance().Level(nullptr) == 2 &&
         QString::fromStdString(platform::PlayerSettingsPath()) == QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME")) + "/varnok/settings.ini";
}

TEST(Zoom, CtrlPlusAndMinusStepAndAreKept) {
  playtest::RunOnScreen(96, false, ZoomKeys);
}

bool FullScreen() {
  platform::Zoom::Instance().Reload();
  Window t;
  t.Start(LevelFile().Sprite(1, 6, 100, 120, {{"HP", "1000"}}));
  QTest::keyClick(&t.w, Qt::Key_F11);
  QCoreApplication::processEvents();
  if (!t.w.isFullScreen() || t.w.size() != QSize(1920, 1440)) return false;
  // 494 x 396 fits three times into 1920 x 1440: centred at (219, 126).
  t.Frame();
  const QImage shot = t.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const platform::Bitmap& img = t.w.Game().Image;
  if (shot.pixel(218, 500) != qRgb(0, 0, 0) || shot.pixel(219, 125) != qRgb(0, 0, 0)) return false;
  if (shot.pixel(219, 126) != img.At(0, 0) || shot.pixel(219 + 1481, 126 + 1187) != img.At(493, 395)) return false;
  if (shot.pixel(219 + 1482, 126 + 1187) != qRgb(0, 0, 0)) return false;
  // A press on the black does nothing; on the picture it reaches the game.
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  if (t.w.Game().S.Holes(1).Active) return false;
  QTest::mouseClick(&t.w, Qt::LeftButton, Qt::NoModifier, QPoint(219 + 110 * 3, 126 + 130 * 3));
  if (t.w.Game().S.Sprites(1).HP != 999) return false;
  // The shake jolts the picture inside the screen.
  const QPoint pos = t.w.pos();
  t.Frame();
  if (t.w.PictureOffset() != QPoint(1, 1) || t.w.pos() != pos) return false;
  for (int i = 0; i < 8; ++i) t.Frame();
  if (t.w.PictureOffset() != QPoint(0, 0)) return false;
  QTest::keyClick(&t.w, Qt::Key_Escape);
  QCoreApplication::processEvents();
  if (t.w.isFullScreen() || t.w.size() != QSize(494 * 2, 396 * 2)) return false;
  QTest::keyClick(&t.w, Qt::Key_Return, Qt::AltModifier);
  QCoreApplication::processEvents();
  if (!t.w.isFullScreen()) return false;
  QTest::keyClick(&t.w, Qt::Key_F11);
  QCoreApplication::processEvents();
  return !t.w.isFullScreen();
}

TEST(frmLVL, FullScreenShowsThePictureCentredOnBlack) { playtest::RunOnScreen(96, false, FullScreen); }

// A frame paints again only what it changed, and what the window system then
// shows is what a repaint of the whole window shows: at the player's zoom,
// and on a screen whose pixel ratio puts scene pixels across logical ones.
bool PaintsWhatChanged(int zoom, int hitFrame) {
  playtest::App();
  {
    QSettings ini(QString::fromStdString(platform::PlayerSettingsPath()), QSettings::IniFormat);
    ini.setValue("GEN/ZOOM", zoom);
  }
  platform::Zoom::Instance().Reload();
  Window t;
  struct PaintWatch : QObject {
    long long lastArea = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) {
        lastArea = 0;
        for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) lastArea += static_cast<long long>(r.width()) * r.height();
      }
      return false;
    }
  } watch;
  t.w.installEventFilter(&watch);
  t.Start(LevelFile()
              .Colour(1, "255", 0, 0, 494, 80)
              .BG(1, 1, 150, 120, false)
              .BG(2, 0, 190, 100, true)  // a tree the walker passes behind
              .Sprite(1, 6, 120, 150, {{"SPEEDX", "3"}, {"SPEEDY", "1"}, {"LIMITLEFT", "20"}, {"LIMITRIGHT", "470"},
                                       {"LIMITTOP", "100"}, {"LIMITBOTTOM", "300"}})
              .Sprite(2, 0, 400, 300)
              .Sprite(3, 6, 300, 330, {{"HP", "9"}}));
  const long long windowArea = static_cast<long long>(t.w.width()) * t.w.height();
  auto same = [&](int frame) {
    QCoreApplication::processEvents();
    auto onScreen = [&] { return t.w.screen()->grabWindow(t.w.winId()).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage shown = onScreen();
    t.w.repaint();  // the whole window painted afresh
    const QImage whole = onScreen();
    if (shown.size() != whole.size()) {
      std::fprintf(stderr, "x%d frame %d: shown %dx%d, repainted %dx%d\n", zoom, frame, shown.width(), shown.height(),
                   whole.width(), whole.height());
      return false;
    }
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        if (shown.pixel(x, y) != whole.pixel(x, y)) {
          std::fprintf(stderr, "x%d frame %d: pixel %d,%d shown %08x, repainted %08x\n", zoom, frame, x, y,
                       shown.pixel(x, y), whole.pixel(x, y));
          return false;
        }
    return true;
  };
  // Presses, each shown at once and then through its frames: the animal
  // shot, the raider struck, a miss, the animal saved.
  const struct {
    int frame;
    Qt::MouseButton button;
    QPoint scene;
  } presses[] = {{hitFrame, Qt::LeftButton, {410, 310}},
                 {hitFrame + 3, Qt::LeftButton, {310, 340}},
                 {hitFrame + 25, Qt::LeftButton, {60, 370}},
                 {hitFrame + 28, Qt::RightButton, {410, 310}}};
  const qreal toLogical = t.w.ZoomScale() * play_ui::WholeScale(t.w.devicePixelRatioF()) / t.w.devicePixelRatioF();
  for (int frame = 1; frame <= 60; ++frame) {
    bool pressed = false;
    for (const auto& p : presses)
      if (p.frame == frame) {
        QTest::mouseClick(&t.w, p.button, Qt::NoModifier, (QPointF(p.scene) * toLogical).toPoint());
        QCoreApplication::processEvents();
        pressed = true;
      }
    watch.lastArea = -1;
    t.Frame();
    QCoreApplication::processEvents();
    const long long painted = watch.lastArea;
    if (!same(frame)) return false;
    // One walker moved and the status text was drawn: a few per cent of the
    // window; with a hit's effects over the animal, a little more. (A press
    // shows its effects at once, over the whole picture.)
    const bool effects = play_ui::FeedbackLayer::Busy(t.w.Game());
    if (frame > 1 && !pressed && (painted <= 0 || painted * (effects ? 6 : 20) > windowArea)) {
      std::fprintf(stderr, "x%d frame %d: %lld of %lld painted\n", zoom, frame, painted, windowArea);
      return false;
    }
  }
  return true;
}

TEST(frmLVL, PaintsOnlyWhatAFrameChangedAndShowsTheWholePicture) {
  for (int zoom : {1, 2}) playtest::RunOnScreen(96, false, [zoom] { return PaintsWhatChanged(zoom, 10); });
  playtest::RunOnScreen(144, true, [] { return PaintsWhatChanged(1, 20); });
}

}  // namespace

namespace {

// The player's settings in a fresh per-user folder, put back afterwards.
struct PlayerSettingsRig {
  TempFolder config;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
  std::vector<platform::PlayerSettings> applied;
  PlayerSettingsRig() {
    platform::SetPlayerSettingsApplier([this](const platform::PlayerSettings& s) { applied.push_back(s); });
  }
  ~PlayerSettingsRig() {
    platform::SetPlayerSettingsApplier(nullptr);
    platform::SetPlayerSettings(platform::PlayerSettings{});
  }
};

TEST(frmLVL, MTurnsTheSoundOffAndOnAgainAndTheFileKeepsIt) {
  PlayerSettingsRig settings;
  Window t;
  t.Start(LevelFile().Sprite(1, 6, 100, 100));
  QTest::keyClick(&t.w, Qt::Key_M);
  ASSERT_EQ(settings.applied.size(), 1u);
  EXPECT_TRUE(settings.applied.back().Mute);
  EXPECT_DOUBLE_EQ(platform::LevelsFor(settings.applied.back()).Effects, 0.0);
  EXPECT_TRUE(platform::ReadPlayerSettings().Mute) << "kept for the next run";
  QTest::keyClick(&t.w, Qt::Key_M, Qt::ControlModifier);  // not the plain key: nothing
  EXPECT_EQ(settings.applied.size(), 1u);
  QTest::keyClick(&t.w, Qt::Key_M);
  ASSERT_EQ(settings.applied.size(), 2u);
  EXPECT_FALSE(settings.applied.back().Mute);
  EXPECT_FALSE(platform::ReadPlayerSettings().Mute);
  EXPECT_TRUE(t.w.Game().S.Running) << "the level plays on";
}

bool StartsFullScreenWhenChosen() {
  PlayerSettingsRig settings;
  platform::PlayerSettings s;
  s.FullScreen = true;
  platform::SetPlayerSettings(s);
  Window t;
  t.Start(LevelFile().Sprite(1, 6, 100, 120));
  QCoreApplication::processEvents();
  if (!t.w.isFullScreen()) return false;
  // F11 still leaves it, and the choice is kept: the next level plays in a window.
  auto kept = [] { return platform::ReadPlayerSettings().FullScreen; };
  QTest::keyClick(&t.w, Qt::Key_F11);
  QCoreApplication::processEvents();
  if (t.w.isFullScreen() || platform::CurrentPlayerSettings().FullScreen || kept()) return false;
  t.Start(LevelFile().Sprite(1, 6, 100, 120));
  QCoreApplication::processEvents();
  if (t.w.isFullScreen()) return false;
  // Alt+Enter goes full screen and is kept, for the next level and the next run.
  QTest::keyClick(&t.w, Qt::Key_Return, Qt::AltModifier);
  QCoreApplication::processEvents();
  if (!t.w.isFullScreen() || !platform::CurrentPlayerSettings().FullScreen || !kept()) return false;
  t.Start(LevelFile().Sprite(1, 6, 100, 120));
  QCoreApplication::processEvents();
  if (!t.w.isFullScreen()) return false;
  // A choice saved in Options since is what the next level takes, whichever way.
  platform::PlayerSettings windowed = platform::CurrentPlayerSettings();
  windowed.FullScreen = false;
  platform::SetPlayerSettings(windowed);
  t.Start(LevelFile().Sprite(1, 6, 100, 120));
  QCoreApplication::processEvents();
  return !t.w.isFullScreen() && t.w.size() == QSize(494 * 2, 396 * 2);
}

TEST(frmLVL, ALevelStartsFullScreenWhenThePlayerChoseSoAndTheKeysKeepTheChoice) {
  playtest::RunOnScreen(96, false, StartsFullScreenWhenChosen);
}

}  // namespace
