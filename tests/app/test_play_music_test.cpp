// A test play (F5) finds the level's music where the game finds it for the
// saved level: beside the level first, then in the program folder, although
// the level it plays is a scratch copy that lies elsewhere.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "app/navigator.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "frontend/modMIDI.h"
#include "level/session.h"
#include "platform/audio/music_device.h"
#include "platform/files.h"
#include "play/ui/frmLVL.h"
#include "support/fake_seams.h"
#include "support/opened_files.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"

namespace {

namespace fs = std::filesystem;

const std::string kOwnFolder = VARNOK_TEST_FIXTURES "/editor/own_folder";

// The game with its real music module over that device, and its editor open.
struct GameWithMusic {
  TempFolder program{true};
  FakeSound sound;
  FakeDialogs dialogs;
  OpenedFiles device;
  MidiModule music{&device};
  const platform::ServiceScope musicService{{.music = &music}};
  platform::ManualClock clock{1000};
  Catalogue pictures = MakeTestCatalogue();
  AppNavigator nav{pictures, &clock, frontend::Timers::Driven};
  const platform::ServiceScope navigation{{.navigation = &nav}};

  GameWithMusic() {
    Session() = GameSession{};
    // Pieces of the program folder, one of them named as the fixture's own.
    program.Write("farm1.mid", "MThd");
    program.Write("barn.mid", "MThd");
    nav.ShowIntro();
  }
  // The piece the level window asked for as the level started.
  std::optional<std::string> PieceOpenedBy(const std::function<void()>& start) {
    device.Opened.clear();
    start();
    if (!WaitFor([&] { return nav.Level().isVisible() && !device.Opened.empty(); })) return std::nullopt;
    const std::string opened = device.Opened.back();
    nav.Level().close();
    WaitFor([&] { return !nav.Level().isVisible(); });
    return opened;
  }
  std::optional<std::string> TestPlayOpens() {
    return PieceOpenedBy([&] { nav.Editor().Palette()->findChild<QAction*>("mnuTestPlay")->trigger(); });
  }
  // The game itself on the saved level, as a level given on the command line starts.
  std::optional<std::string> GameOpens(const std::string& path) {
    return PieceOpenedBy([&] {
      Session().Choose(path);
      Session().LevelPath = path;
      nav.ShowLevel();
    });
  }
};

TEST(TestPlayMusic, IsLookedForAsTheGameLooksForTheSavedLevelsMusic) {
  const struct {
    const char* what;
    std::function<std::string(const GameWithMusic&)> level;  // the saved level to open; empty: a new one
    std::function<std::string(const GameWithMusic&)> piece;  // what both open
  } cases[] = {
      {"a level in a folder of its own, its music beside it",
       [](const GameWithMusic&) { return kOwnFolder + "/barn.ini"; },
       [](const GameWithMusic&) { return kOwnFolder + "/barn.mid"; }},
      {"a level in a folder of its own, its music in the program folder",
       [](const GameWithMusic&) { return kOwnFolder + "/pond.ini"; },
       [](const GameWithMusic& g) { return g.program.File("farm1.mid"); }},
      {"a level of the program folder",
       [](const GameWithMusic& g) {
         fs::copy_file(kOwnFolder + "/pond.ini", g.program.File("pond.ini"));
         return std::string("pond.ini");
       },
       [](const GameWithMusic& g) { return g.program.File("farm1.mid"); }},
      {"a new level not saved yet", [](const GameWithMusic&) { return std::string(); },
       [](const GameWithMusic& g) { return g.program.File("farm1.mid"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameWithMusic g;
    const std::string level = c.level(g);
    const std::string piece = c.piece(g);
    g.nav.ShowEditor();
    EditorWindows& editor = g.nav.Editor();
    if (level.empty()) {
      QTest::mouseClick(editor.Palette()->findChild<QWidget*>("imgSprite6"), Qt::LeftButton, {}, QPoint(2, 2));
      QTest::mouseClick(editor.Canvas(), Qt::LeftButton, {}, QPoint(100, 100));
      editor.Model().Palette.txtMidi = "farm1.mid";
      editor.Model().Palette.txtNextLVL = "end";
    } else {
      ASSERT_TRUE(editor.OpenFile(level));
    }
    EXPECT_EQ(g.TestPlayOpens(), piece);
    ASSERT_TRUE(WaitFor([&] { return !editor.TestPlaying() && editor.Canvas()->isVisible(); }));
    EXPECT_EQ(Session().NamesBeside, "") << "the test play's folder goes with it";
    if (!level.empty()) {
      const std::string path = level[0] == '/' ? level : g.program.File(level);
      EXPECT_EQ(g.GameOpens(path), piece) << "the game on the saved level";
    }
  }
}

}  // namespace
