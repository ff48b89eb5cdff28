/*
 * Drives the options dialog through its own controls and then looks at what came out: the keys in
 * settings.ini under XDG_CONFIG_HOME, the messages shown, and the settings handed to the
 * platform's applier. Most cases share a fixture that redirects XDG_CONFIG_HOME to a temporary
 * folder before the dialog is built and puts the process-wide platform settings back afterwards. A
 * save is expected to go through all three outputs, while a cancelled or failed one leaves the
 * file and the applied settings alone. The final case needs another screen layout, so it sets
 * QT_QPA_PLATFORM and runs a plain bool function in a child process.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "frontend/frmPlayerOptions.h"
#include "frontend_fixture.h"
#include "level/modZozodLVL.h"
#include "platform/qt/display.h"
#include "support/child_check.h"
#include "support/environment_value.h"

namespace {

// The order of the members matters: they are built from top to bottom, so the config folder exists
// before the environment names it, and the environment is set before the dialog is built. They are
// torn down in reverse.
class PlayerSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to exist before a test puts something at the settings path: AFailedSave uses
    // create_directory, which makes no parent folders.
    std::filesystem::create_directories(config.File("varnok"));
    // Stands in for the real effect of a save by recording it, so an empty list means that nothing
    // was applied.
    platform::SetPlayerSettingsApplier([this](const platform::PlayerSettings& s) { applied.push_back(s); });
  }
  void TearDown() override {
    // The platform keeps the applier beyond this test, and the lambda holds this fixture's
    // address, so it must go before the fixture does. Resetting the settings as well keeps one
    // test's saved values out of the next, which AFailedSave relies on when it expects Mute to be
    // false.
    platform::SetPlayerSettingsApplier(nullptr);
    platform::SetPlayerSettings(platform::PlayerSettings{});
  }
  std::string Settings() { return config.File("varnok/settings.ini"); }
  // Reads the file itself rather than the dialog's controls, so it shows what was really written.
  std::string Value(const char* key) { return ReadINI("GEN", key, Settings()); }
  void Click(const char* button) { QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton); }

  TempFolder folder{true};
  TempFolder config;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
  FakeDialogs dialogs;
  std::vector<platform::PlayerSettings> applied;
  frmPlayerOptions dialog;
};

TEST_F(PlayerSettings, WithoutAFileEverySoundIsOnAtFullVolume) {
  EXPECT_EQ(frmPlayerOptions::SettingsPath(), Settings());
  // These three start out opposite to the expected defaults, so the checks below pass only if
  // ShowDialog sets the controls itself.
  dialog.Sound()->setChecked(false);
  dialog.Midi()->setChecked(false);
  dialog.Mute()->setChecked(true);
  dialog.ShowDialog();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Options");
  EXPECT_TRUE(dialog.Sound()->isChecked());
  EXPECT_TRUE(dialog.Midi()->isChecked());
  EXPECT_EQ(dialog.EffectsVolume()->value(), 100);
  EXPECT_EQ(dialog.MusicVolume()->value(), 100);
  EXPECT_FALSE(dialog.Mute()->isChecked());
  EXPECT_FALSE(dialog.Classic()->isChecked());
  EXPECT_FALSE(dialog.FullScreen()->isChecked());
  EXPECT_GE(dialog.ZoomLevel()->value(), 1);
  // A ticked box means on, and says so.
  EXPECT_EQ(dialog.Sound()->text(), "On");
  EXPECT_EQ(dialog.Midi()->text(), "On");
  // The speed would change the rules' timing, and the desktop decides what stays on top.
  EXPECT_EQ(dialog.findChild<QScrollBar*>("hSpeed"), nullptr);
  EXPECT_EQ(dialog.findChild<QCheckBox*>("chkAlwaysOnTop"), nullptr);
}

TEST_F(PlayerSettings, SaveKeepsThemPerUserSaysSoAndAppliesThemAtOnce) {
  folder.Write("settings.ini", "[GEN]\nSOUND=OFF\n");  // the program folder's is not the player's
  dialog.ShowDialog();
  EXPECT_TRUE(dialog.Sound()->isChecked());
  dialog.Midi()->setCheckState(Qt::PartiallyChecked);  // the greyed state counts as off
  dialog.EffectsVolume()->setValue(40);
  dialog.Classic()->setChecked(true);
  dialog.FullScreen()->setChecked(true);
  Click("cmdSave");
  EXPECT_EQ(Value("SOUND"), "ON");
  EXPECT_EQ(Value("MIDI"), "OFF");
  EXPECT_EQ(Value("EFFECTSVOLUME"), "40");
  EXPECT_EQ(Value("MUSICVOLUME"), "100");
  EXPECT_EQ(Value("MUTE"), "OFF");
  EXPECT_EQ(Value("CLASSIC"), "ON");
  EXPECT_EQ(Value("FULLSCREEN"), "ON");
  EXPECT_EQ(folder.Read("settings.ini"), "[GEN]\nSOUND=OFF\n");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Settings saved!");
  EXPECT_EQ(dialogs.Messages[0].Title, "");
  EXPECT_EQ(dialogs.Messages[0].Icon, platform::MsgIcon::None);
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], dialog.Chosen());
  EXPECT_EQ(platform::CurrentPlayerSettings(), dialog.Chosen());
  // Music is silent because MIDI was saved as OFF, although its volume still stands at 100.
  // Effects at 40 per cent give 0.4 * 0.4 = 0.16: the level is the square of the slider's
  // fraction.
  const platform::MixLevels l = platform::LevelsFor(applied[0]);
  EXPECT_DOUBLE_EQ(l.Music, 0.0);
  EXPECT_DOUBLE_EQ(l.Effects, 0.16);
}

TEST_F(PlayerSettings, ReadingTakesOnlyExactValuesAndASaveKeepsWhatItDoesNotShow) {
  struct Case {
    const char* what;
    std::string file;
    bool sound, midi, mute;
    int effects, music;
  };
  // A missing key and a wrong value differ: without SOUND or MIDI the box is ticked, but a value
  // other than exactly ON clears it. A missing MUTE means not muted, and a volume of 120 is
  // brought down to 100.
  const Case cases[] = {
      {"all on", "[GEN]\nSOUND=ON\nMIDI=ON\n", true, true, false, 100, 100},
      {"lower case on is off", "[GEN]\nSOUND=on\nMIDI=On\n", false, false, false, 100, 100},
      {"OFF and other words", "[GEN]\nSOUND=OFF\nMIDI=yes\nMUTE=ON\n", false, false, true, 100, 100},
      {"volumes", "[GEN]\nEFFECTSVOLUME=30\nMUSICVOLUME=120\n", true, true, false, 30, 100},
      {"no section", "[OTHER]\nSOUND=OFF\n", true, true, false, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    config.Write("varnok/settings.ini", c.file);
    // One dialog serves all the cases, so each reading must also undo the last: MUTE=ON in the
    // third case must not linger in the fourth, whose file has no MUTE.
    dialog.ReadSettings();
    EXPECT_EQ(dialog.Sound()->isChecked(), c.sound);
    EXPECT_EQ(dialog.Midi()->isChecked(), c.midi);
    EXPECT_EQ(dialog.Mute()->isChecked(), c.mute);
    EXPECT_EQ(dialog.EffectsVolume()->value(), c.effects);
    EXPECT_EQ(dialog.MusicVolume()->value(), c.music);
    EXPECT_EQ(dialog.EffectsVolume()->isEnabled(), c.sound) << "a volume is greyed while its sound is off";
    EXPECT_EQ(dialog.MusicVolume()->isEnabled(), c.midi);
  }
  config.Write("varnok/settings.ini", "[GEN]\nSPEED=4\nSOUND=OFF\n");
  dialog.ShowDialog();
  Click("cmdSave");
  EXPECT_EQ(Value("SPEED"), "4") << "the old speed stays in the file";
  EXPECT_EQ(Value("SOUND"), "OFF");
}

TEST_F(PlayerSettings, AVolumeShowsItsPerCent) {
  dialog.ShowDialog();
  dialog.MusicVolume()->setValue(35);
  auto* shown = dialog.findChild<QLabel*>("lblMusic");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), "35 %");
  dialog.MusicVolume()->setFocus();
  // Home takes a slider to its minimum, so the label is seen to follow the keyboard as well as
  // setValue.
  QTest::keyClick(dialog.MusicVolume(), Qt::Key_Home);
  EXPECT_EQ(shown->text(), "0 %");
}

TEST_F(PlayerSettings, CancelWritesNothingAppliesNothingAndTheNextReadingShowsTheFile) {
  // Each of the three boxes is flipped below from what this file gives, the absent MUTE counting
  // as off, so every one of them shows whether the later reading took place.
  const std::string file = "[GEN]\nSOUND=ON\nMIDI=OFF\n";
  config.Write("varnok/settings.ini", file);
  dialog.ShowDialog();
  dialog.Sound()->setChecked(false);
  dialog.Midi()->setChecked(true);
  dialog.Mute()->setChecked(true);
  // Buttons are found by object name, so this spelling must match the one the dialog uses.
  Click("cmdCancle");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(config.Read("varnok/settings.ini"), file);
  EXPECT_TRUE(dialogs.Messages.empty());
  EXPECT_TRUE(applied.empty());
  // The changes stay in the controls until the next reading.
  EXPECT_TRUE(dialog.Mute()->isChecked());
  dialog.ShowDialog();
  EXPECT_TRUE(dialog.Sound()->isChecked());
  EXPECT_FALSE(dialog.Midi()->isChecked());
  EXPECT_FALSE(dialog.Mute()->isChecked());
}

TEST_F(PlayerSettings, ComingBackFromAnotherWindowReadsTheFileAgain) {
  dialog.ShowDialog();
  RunPending();
  QWidget other;
  other.show();
  other.activateWindow();
  RunPending();
  // Without a real change of focus the dialog would never be activated again, and the check would
  // say nothing about the reading.
  if (QApplication::activeWindow() != &other) GTEST_SKIP() << "this platform does not move the focus";
  // Written while the dialog is up but inactive. ShowDialog is not called again, so a ticked Mute
  // can only come from a reading on activation.
  config.Write("varnok/settings.ini", "[GEN]\nMUTE=ON\n");
  dialog.activateWindow();
  RunPending();
  EXPECT_EQ(QApplication::activeWindow(), &dialog);
  EXPECT_TRUE(dialog.Mute()->isChecked());
}

TEST_F(PlayerSettings, AFailedSaveSaysWhereKeepsTheWindowAndAppliesNothing) {
  // A folder where the file should be: no write can succeed.
  std::filesystem::create_directory(Settings());
  dialog.ShowDialog();
  dialog.Mute()->setChecked(true);
  Click("cmdSave");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_NE(dialogs.Messages[0].Text, "Settings saved!");
  EXPECT_NE(dialogs.Messages[0].Text.find("could not be saved"), std::string::npos);
  EXPECT_NE(dialogs.Messages[0].Text.find(Settings()), std::string::npos);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(applied.empty());
  // The refused choice must not reach the running game either: the box is ticked, but the current
  // settings stay unmuted.
  EXPECT_FALSE(platform::CurrentPlayerSettings().Mute);
}

// A settings file marked read-only is not replaced; the message says why
// and that the file stayed as it was.
TEST_F(PlayerSettings, AReadOnlyFileIsNotReplaced) {
  config.Write("varnok/settings.ini", "[GEN]\r\nSOUND=OFF\r\nMIDI=OFF\r\n");
  ::chmod(Settings().c_str(), 0444);
  dialog.ShowDialog();
  dialog.Sound()->setChecked(true);
  Click("cmdSave");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_NE(dialogs.Messages[0].Text.find("read-only"), std::string::npos) << dialogs.Messages[0].Text;
  EXPECT_NE(dialogs.Messages[0].Text.find("unchanged"), std::string::npos) << dialogs.Messages[0].Text;
  // Compares the whole text, line ends included, so even a rewrite with the same values but other
  // line ends would show.
  EXPECT_EQ(config.Read("varnok/settings.ini"), "[GEN]\r\nSOUND=OFF\r\nMIDI=OFF\r\n");
  EXPECT_TRUE(dialog.isVisible());
}

TEST(PlayerOptionsWindow, OpensInTheMiddleOfTheGameWindowAndInsideTheScreen) {
  TempFolder config;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
  FakeDialogs dialogs;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget game;
  game.setGeometry(area.left() + 100, area.top() + 80, 400, 300);
  game.show();
  frmPlayerOptions dialog(&game);
  dialog.setWindowFlag(Qt::Tool);  // kept a window of its own, as the game makes it
  dialog.ShowDialog();
  // Allows one pixel each way, since the centre of a rectangle with an even side is rounded to a
  // whole pixel.
  EXPECT_LE((dialog.geometry().center() - game.geometry().center()).manhattanLength(), 2);
  // Hidden first because the dialog is placed afresh only when it opens; the last step below shows
  // that a visible one is left where it is.
  dialog.hide();
  // Near the screen's corner it stays wholly on the screen.
  game.setGeometry(area.right() - 150, area.bottom() - 100, 400, 300);
  // The game's centre is now about 50 pixels beyond the right and bottom edges (-150 + 400 / 2 and
  // -100 + 300 / 2), so plain centring would put the dialog partly off the screen.
  dialog.ShowDialog();
  EXPECT_TRUE(area.contains(dialog.geometry())) << dialog.geometry().x() << "," << dialog.geometry().y();
  EXPECT_GE(dialog.geometry().right(), area.right() - 10) << "pushed in only as far as its frame needs";
  EXPECT_GE(dialog.geometry().bottom(), area.bottom() - 10);
  // Moved by the player while it is up, it stays where it was put.
  dialog.move(area.topLeft() + QPoint(5, 5));
  const QRect moved = dialog.geometry();
  dialog.ShowDialog();
  EXPECT_EQ(dialog.geometry(), moved);
}

// For functions that return bool and run in the child process: prints the failed condition to
// stderr and leaves the function with false. The do/while makes it a single statement, so it can
// stand in an unbraced if.
#define CHECK(cond)                                                   \
  do {                                                                \
    if (!(cond)) {                                                    \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
      return false;                                                   \
    }                                                                 \
  } while (0)

// Returns the file's bytes unchanged, or an empty string if it cannot be opened, so a vanished
// file fails a comparison with known contents.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The window, the zoom keys and the full-screen keys read and write one file,
// and a zoom chosen before it held one is what the window first shows.
bool OptionsAndKeysShareOneFile() {
  const std::string folder = std::string(std::getenv("XDG_CONFIG_HOME")) + "/varnok";
  const std::string settings = folder + "/settings.ini", older = folder + "/display.ini";
  std::filesystem::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // before anything reads them.
  std::ofstream(older, std::ios::binary) << "[display]\nzoom=3\n";
  std::ofstream(settings, std::ios::binary) << "[GEN]\nMUTE=ON\n";
  auto value = [&](const char* key) { return ReadINI("GEN", key, settings); };
  FakeDialogs dialogs;
  // The zoom is one shared object, so it is told to read again now that the files are in place.
  platform::Zoom::Instance().Reload();
  frmPlayerOptions dialog;
  dialog.ShowDialog();
  // settings.ini has no ZOOM key yet, so the 3 comes from display.ini.
  CHECK(dialog.ZoomLevel()->value() == 3);
  CHECK(dialog.Mute()->isChecked() && !dialog.FullScreen()->isChecked());
  dialog.ZoomLevel()->setValue(2);
  dialog.FullScreen()->setChecked(true);
  QTest::mouseClick(dialog.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  CHECK(value("ZOOM") == "2" && value("FULLSCREEN") == "ON" && value("MUTE") == "ON");
  // The save reaches the running zoom too; there is no Reload in between.
  CHECK(platform::Zoom::Instance().Level(nullptr) == 2);

  // A game window's keys: Ctrl+Plus, then full screen and out of it.
  QWidget game;
  game.resize(200, 100);
  game.show();
  platform::InstallDisplayKeys(&game, [&] { game.isFullScreen() ? game.showNormal() : game.showFullScreen(); });
  QTest::keyClick(&game, Qt::Key_Plus, Qt::ControlModifier);
  // One step up from the saved 2, written by the key itself without the dialog's Save.
  CHECK(value("ZOOM") == "3");
  QTest::keyClick(&game, Qt::Key_Escape);  // not full screen: Escape is the window's own
  CHECK(value("FULLSCREEN") == "ON");
  // The first press enters full screen and the second leaves it. The file still said ON from the
  // dialog's save, so the OFF below must come from the keys.
  QTest::keyClick(&game, Qt::Key_F11);
  QTest::keyClick(&game, Qt::Key_F11);
  CHECK(!game.isFullScreen() && value("FULLSCREEN") == "OFF" && !platform::CurrentPlayerSettings().FullScreen);
  CHECK(value("MUTE") == "ON");
  dialog.ShowDialog();
  CHECK(dialog.ZoomLevel()->value() == 3 && !dialog.FullScreen()->isChecked() && dialog.Mute()->isChecked());
  QTest::keyClick(&game, Qt::Key_Return, Qt::AltModifier);
  CHECK(game.isFullScreen() && value("FULLSCREEN") == "ON");
  dialog.ReadSettings();
  CHECK(dialog.FullScreen()->isChecked());

  // The next run reads what was kept; display.ini was never written.
  platform::Zoom::Instance().Reload();
  CHECK(platform::Zoom::Instance().Level(nullptr) == 3);
  CHECK(Slurp(older) == "[display]\nzoom=3\n");
  return true;
}

TEST(PlayerOptionsOnALargeScreen, TheWindowAndTheZoomAndFullScreenKeysShareSettingsIni) {
  // A 1920 x 1440 screen, with room for three times.
  const std::string platformArg =
      std::string("offscreen:configfile=") + VARNOK_TEST_FIXTURES + "/play/screen-96-dpi.json";
  // Qt chooses its platform when the application object is created, so this affects the child and
  // not the application already running here.
  setenv("QT_QPA_PLATFORM", platformArg.c_str(), 1);
  ExpectPassesInChild(OptionsAndKeysShareOneFile);
  // Put back so that a child started by a later test does not inherit the large screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace
