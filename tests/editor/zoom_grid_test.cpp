// Seeing and placing: the canvas zoomed x1 to x4 with every press mapped to
// its level pixel, the grid that placing and dragging snap to, and the X/Y
// labels that show the pointer's place only while it is over the canvas and
// never under it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "editor/canvas_view.h"
#include "editor/level_save.h"
#include "editor_windows_fixture.h"

namespace {

TEST(CanvasView, SnapGoesToTheNearestLineOnlyWithTheGridOn) {
  CanvasView v;
  v.GridStep = 10;
  EXPECT_EQ(Snap(v, 14), 14);  // off: as it is
  v.Grid = true;
  const std::pair<int, int> ten[] = {{14, 10}, {15, 20}, {0, 0}, {-4, 0}, {-5, 0}, {-6, -10}, {99, 100}};
  for (auto [in, out] : ten) EXPECT_EQ(Snap(v, in), out) << in;
  v.GridStep = 20;
  EXPECT_EQ(Snap(v, 29), 20);
  EXPECT_EQ(Snap(v, 30), 40);
  v.GridStep = 5;
  EXPECT_EQ(Snap(v, 12), 10);
}

TEST(CanvasView, EveryWindowPixelMapsToOneLevelPixel) {
  struct Case {
    double at;
    int scroll, zoom, level;
  };
  const Case cases[] = {{31, 0, 3, 10}, {29, 0, 3, 9}, {30, 0, 3, 10}, {32.9, 0, 3, 10}, {0, 60, 3, 20},
                        {7, 0, 4, 1},   {8, 0, 4, 2},  {-1, 0, 2, -1}, {5, 0, 1, 5},     {0.5, 1, 2, 0}};
  for (const Case& c : cases) EXPECT_EQ(LevelCoordinate(c.at, c.scroll, c.zoom), c.level) << c.at << " x" << c.zoom;
}

class ZoomAndGrid : public EditorWindowsTest {
 protected:
  void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&Canvas(), static_cast<Qt::Key>(key), mods); }
  QLabel* Label(const char* name) { return Canvas().findChild<QLabel*>(name); }
  void MoveTo(QPoint at) {
    QMouseEvent e(QEvent::MouseMove, at, Canvas().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Canvas(), &e);
  }
};

TEST_F(ZoomAndGrid, PressesLandOnTheirLevelPixelAtEveryZoom) {
  const std::string before = [&] {
    model.Palette.txtNextLVL = "end";
    Press(40, 40);
    EXPECT_TRUE(WriteLevel(model, folder.File("x1.ini")));
    return folder.Read("x1.ini");
  }();
  for (int zoom = 2; zoom <= 4; ++zoom) {
    Key(Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(model.View.Zoom, zoom);
    // The level keeps its size whatever the window shows of it.
    EXPECT_EQ(model.Canvas.WidthPx, 494);
    EXPECT_EQ(model.Canvas.HeightPx, 396);
    const QPoint s = Canvas().Scroll();
    // A level pixel in sight (the zoomed window keeps to the room right of the
    // palette), pressed inside its square rather than at its corner.
    const QPoint level = QPoint((s.x() + zoom - 1) / zoom, (s.y() + zoom - 1) / zoom) + QPoint(10, 12 + 45 * (zoom - 2));
    const QPoint at = level * zoom - s + QPoint(zoom - 1, zoom / 2);
    ASSERT_TRUE(Canvas().rect().contains(at)) << zoom;
    Press(at.x(), at.y());
    const CanvasImage& placed = Sprite(zoom);
    ASSERT_TRUE(placed.Visible) << zoom;
    EXPECT_EQ(placed.Left, level.x()) << zoom;
    EXPECT_EQ(placed.Top, level.y()) << zoom;
    // The status line reads the same pixel.
    MoveTo(at);
    EXPECT_EQ(model.Canvas.XPos, std::to_string((at.x() + s.x()) / zoom));
  }
  Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(model.View.Zoom, 4);  // no further
  // x4 is larger than this screen: scroll bars stand along the edges and scroll the view.
  auto* down = Canvas().findChild<QScrollBar*>("barScrollY");
  ASSERT_NE(down, nullptr);
  ASSERT_TRUE(down->isVisible());
  EXPECT_EQ(down->maximum(), 396 * 4 - Canvas().height());
  down->setValue(40);
  EXPECT_EQ(Canvas().Scroll().y(), 40);
  Press(20, 20);
  EXPECT_EQ(model.Canvas.Enemy[5].Top, (20 + 40) / 4);
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(model.View.Zoom, 1);
  EXPECT_EQ(Canvas().size(), QSize(494, 396));
  // Zooming wrote nothing into the level: with the sprites placed at x2-x4 gone, the file is the same.
  for (int i = 2; i <= 4; ++i) model.Canvas.Enemy[static_cast<size_t>(i)].Visible = false;
  ASSERT_TRUE(WriteLevel(model, folder.File("back.ini")));
  EXPECT_EQ(folder.Read("back.ini").substr(0, 40), before.substr(0, 40));
  EXPECT_EQ(SectionText(folder.Read("back.ini"), "SPRITE1"), SectionText(before, "SPRITE1"));
  EXPECT_EQ(SectionText(folder.Read("back.ini"), "GEN"), SectionText(before, "GEN"));
}

TEST_F(ZoomAndGrid, CtrlWheelZoomsAboutThePointer) {
  const QPoint at(200, 150);
  QWheelEvent wheel(at, Canvas().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Canvas(), &wheel);
  ASSERT_EQ(model.View.Zoom, 2);
  // The level pixel (200, 150) stays under the pointer as far as the view can scroll.
  const QPoint most(2 * 494 - Canvas().width(), 2 * 396 - Canvas().height());
  const QPoint want(std::clamp(400 - at.x(), 0, std::max(0, most.x())), std::clamp(300 - at.y(), 0, std::max(0, most.y())));
  EXPECT_EQ(Canvas().Scroll(), want);
  EXPECT_GT(Canvas().Scroll().x() + Canvas().Scroll().y(), 0);  // it did scroll
}

TEST_F(ZoomAndGrid, WithTheGridOnPlacingAndDraggingSnap) {
  Press(23, 37);
  EXPECT_EQ(Sprite(1), (CanvasImage{true, 23, 37}));  // no grid: the press point, as always
  Key(Qt::Key_G);
  ASSERT_TRUE(model.View.Grid);
  EXPECT_TRUE(InPalette<QAction>("mnuGrid")->isChecked());
  Press(123, 37);
  EXPECT_EQ(Sprite(2), (CanvasImage{true, 120, 40}));
  InPalette<QAction>("mnuGrid20")->trigger();
  EXPECT_EQ(model.View.GridStep, 20);
  // A drag puts the dragged sprite's corner on the grid.
  auto send = [&](QEvent::Type t, QPoint p, Qt::MouseButtons held) {
    QMouseEvent e(t, p, Canvas().mapToGlobal(p), t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(&Canvas(), &e);
  };
  send(QEvent::MouseButtonPress, {130, 50}, Qt::LeftButton);
  send(QEvent::MouseMove, {150, 60}, Qt::LeftButton);
  send(QEvent::MouseMove, {177, 73}, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {177, 73}, Qt::NoButton);
  EXPECT_EQ(Sprite(2), (CanvasImage{true, 160, 60}));  // 120+47 -> 160, 40+23 -> 60
  Key(Qt::Key_G);
  EXPECT_FALSE(model.View.Grid);
  // The grid is drawn: a line pixel differs from the green beside it.
  Key(Qt::Key_G);
  const QImage shot = Canvas().grab().toImage();
  EXPECT_NE(shot.pixel(400, 301), shot.pixel(401, 301));
}

TEST_F(ZoomAndGrid, TheLabelsShowThePointerOnlyOverTheCanvasAndNeverUnderIt) {
  EXPECT_FALSE(Label("lblXPos")->isVisible());  // no pointer yet
  MoveTo({50, 40});
  ASSERT_TRUE(Label("lblXPos")->isVisible());
  EXPECT_EQ(Label("lblXPos")->text(), "50");
  EXPECT_EQ(Label("lblYPos")->text(), "40");
  const QRect low = Label("lblX")->geometry();
  EXPECT_GT(low.top(), 300);  // at the bottom, away from the pointer
  MoveTo({90, 370});          // down there: the row goes to the top
  EXPECT_EQ(Label("lblYPos")->text(), "370");
  EXPECT_EQ(Label("lblX")->y(), 0);
  EXPECT_FALSE(Label("lblX")->geometry().contains(90, 370));
  EXPECT_FALSE(Label("lblXPos")->geometry().contains(90, 370));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&Canvas(), &leave);
  EXPECT_FALSE(Label("lblXPos")->isVisible());
  // They can be turned off.
  InPalette<QAction>("mnuPointer")->trigger();
  EXPECT_FALSE(model.View.ShowPointer);
  MoveTo({50, 40});
  EXPECT_FALSE(Label("lblXPos")->isVisible());
  EXPECT_EQ(model.Canvas.XPos, "50");
}

}  // namespace
