// The canvas's zoom and grid come back in the next session from the
// designer's own editor.ini, and a zoomed canvas keeps to the room right of
// the palette.
#include <gtest/gtest.h>

#include <QAction>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/ui/frmMeter.h"
#include "editor/view_choices.h"
#include "editor_windows_fixture.h"
#include "platform/user_files.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// XDG_CONFIG_HOME at a fresh folder while it lives.
struct ConfigHome {
  ConfigHome() { fs::create_directories(home.Path() + "/varnok"); }
  TempFolder home;
  EnvironmentValue value{"XDG_CONFIG_HOME", home.Path()};
  std::string File(const std::string& name) const { return home.File("varnok/" + name); }
  void Write(const std::string& name, const std::string& text) const { home.Write("varnok/" + name, text); }
  std::string Read(const std::string& name) const { return home.Read("varnok/" + name); }
};

TEST(ViewChoices, AreReadWhereTheyHoldAValueTheEditorOffersAndKeptBesideWhatElseTheFileHolds) {
  const struct {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file
    int zoom;
    bool grid;
    int step;
  } cases[] = {
      {"no file", std::nullopt, 1, false, 10},
      {"all kept", "[CANVAS]\r\nZOOM=4\r\nGRID=ON\r\nGRIDSTEP=5\r\n", 4, true, 5},
      {"none the editor offers", "[CANVAS]\r\nZOOM=9\r\nGRID=yes\r\nGRIDSTEP=7\r\n", 1, false, 10},
      {"below the least", "[CANVAS]\r\nZOOM=0\r\nGRIDSTEP=-10\r\n", 1, false, 10},
      {"some", "[CANVAS]\r\nZOOM=abc\r\nGRID=OFF\r\nGRIDSTEP=20\r\n", 1, false, 20},
      {"another section's", "[GEN]\r\nZOOM=3\r\n", 1, false, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigHome config;
    if (c.file) config.Write(kEditorChoicesFile, *c.file);
    const CanvasView v = ReadViewChoices();
    EXPECT_EQ(v.Zoom, c.zoom);
    EXPECT_EQ(v.Grid, c.grid);
    EXPECT_EQ(v.GridStep, c.step);
  }
  // A folder where the file should be reads as none and is never replaced.
  {
    ConfigHome config;
    fs::create_directories(config.File(kEditorChoicesFile));
    platform::ForgetUserFileProblems();
    EXPECT_EQ(ReadViewChoices().Zoom, 1);
    EXPECT_FALSE(WriteViewChoices(CanvasView{3, true, 20}));
    EXPECT_TRUE(fs::is_directory(config.File(kEditorChoicesFile)));
    EXPECT_NE(platform::LastUserFileProblem().find(config.File(kEditorChoicesFile)), std::string::npos);
  }
  // What else the file holds stays; the base's other choices are kept.
  ConfigHome config;
  config.Write(kEditorChoicesFile, "; mine\r\n[NOTES]\r\nA=1\r\n");
  ASSERT_TRUE(WriteViewChoices(CanvasView{2, true, 5, false}));
  const std::string text = config.Read(kEditorChoicesFile);
  EXPECT_NE(text.find("; mine"), std::string::npos) << text;
  EXPECT_NE(text.find("A=1"), std::string::npos) << text;
  CanvasView base;
  base.ShowPointer = false;
  const CanvasView back = ReadViewChoices(base);
  EXPECT_EQ(back.Zoom, 2);
  EXPECT_TRUE(back.Grid);
  EXPECT_EQ(back.GridStep, 5);
  EXPECT_FALSE(back.ShowPointer);
}

TEST(ViewChoicesInTheEditor, ZoomAndGridComeBackInTheNextSessionAndNoOtherFileChanges) {
  ConfigHome config;
  const std::string settings = "[GEN]\r\nZOOM=2\r\nFULLSCREEN=OFF\r\n";
  config.Write("settings.ini", settings);
  // An editor that is not told to remember keeps nothing.
  {
    EditorRig rig;
    rig.windows.ShowEditor();
    rig.windows.Canvas()->SetZoom(2);
    EXPECT_FALSE(fs::exists(config.File(kEditorChoicesFile)));
  }
  {
    EditorRig rig;
    rig.windows.RememberViewChoices();
    rig.windows.ShowEditor();
    EXPECT_EQ(rig.model.View.Zoom, 1);
    rig.windows.Canvas()->SetZoom(3);
    QTest::keyClick(rig.windows.Canvas(), Qt::Key_G);
    rig.windows.Palette()->findChild<QAction*>("mnuGrid20")->trigger();
    EXPECT_TRUE(fs::is_regular_file(config.File(kEditorChoicesFile)));
  }
  EXPECT_EQ(config.Read("settings.ini"), settings);
  EXPECT_FALSE(fs::exists(config.File("display.ini")));
  EditorRig rig;
  rig.windows.RememberViewChoices();
  rig.windows.ShowEditor();
  EXPECT_EQ(rig.model.View.Zoom, 3);
  EXPECT_TRUE(rig.model.View.Grid);
  EXPECT_EQ(rig.model.View.GridStep, 20);
  EXPECT_TRUE(rig.windows.Palette()->findChild<QAction*>("mnuGrid")->isChecked());
  EXPECT_TRUE(rig.windows.Palette()->findChild<QAction*>("mnuGrid20")->isChecked());
  // The canvas shows the level at that zoom, within the room it has.
  frmEditor& canvas = *rig.windows.Canvas();
  const QRect screen = canvas.screen()->availableGeometry();
  EXPECT_EQ(canvas.width(), std::min(rig.model.Canvas.WidthPx * 3, screen.right() + 1 - canvas.x() - 40));
}

// At the largest zoom the canvas stays right of the palette and on the screen
// (here the test platform's screen; a desktop's is tested with the game).
TEST_F(EditorWindowsTest, AtTheLargestZoomTheCanvasKeepsToTheRoomRightOfThePalette) {
  Canvas().SetZoom(kMaxZoom);
  const QRect screen = Canvas().screen()->availableGeometry();
  EXPECT_GT(Canvas().frameGeometry().left(), Palette().frameGeometry().right());
  EXPECT_LE(Canvas().frameGeometry().right(), screen.right());
  EXPECT_LE(Canvas().frameGeometry().bottom(), screen.bottom());
  EXPECT_LT(Canvas().width(), model.Canvas.WidthPx * kMaxZoom) << "seen through a smaller window, scrolled";
  // The difficulty meter, which stands below the canvas, comes up on the screen.
  windows.ShowMeter();
  ASSERT_NE(windows.MeterWindow(), nullptr);
  EXPECT_TRUE(screen.contains(windows.MeterWindow()->frameGeometry())) << windows.MeterWindow()->frameGeometry().y();
}

}  // namespace
