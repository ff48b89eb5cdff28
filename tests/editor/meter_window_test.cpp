// The difficulty meter's window: a row for every player profile once the
// games are played, what hurt most selecting its sprite, and a measurement
// again after an edit, the stale one cancelled.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>

#include "editor/ui/frmMeter.h"
#include "editor_windows_fixture.h"
#include "level/kinds.h"

namespace {

class MeterWindow : public EditorWindowsTest {
 protected:
  void SetUp() override {
    EditorWindowsTest::SetUp();
    model.Palette.txtNextLVL = "end";
    // A gunman who shoots every three seconds and a wolf on the run.
    model.Canvas.Enemy[1] = {true, 80, 80};
    SpriteSlot& gunman = model.State.Sprites(1);
    gunman = {kGunman, "4", "0", "0", "0", "0", "0", "0", kTrue, "2", "1", kFalse};
    model.Canvas.Enemy[2] = {true, 250, 200};
    model.State.Sprites(2) = {kGreyWolfLeft, "2", "20", "440", "0", "0", "5", "0", kFalse, "", "", kFalse};
  }
  frmMeter* Open() {
    InPalette<QAction>("mnuMeter")->trigger();
    return windows.MeterWindow();
  }
  static bool Filled(frmMeter* m) { return m->Table()->rowCount() == 4 && !m->Meter().Running(); }
};

TEST_F(MeterWindow, ShowsEveryProfileAndWhatHurtMostSelectsItsSprite) {
  frmMeter* meter = Open();
  ASSERT_NE(meter, nullptr);
  EXPECT_TRUE(meter->isVisible());
  EXPECT_EQ(meter->Progress()->maximum(), 20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Filled(meter); }, 60000));
  EXPECT_EQ(meter->Progress()->value(), 20);
  QTableWidget* t = meter->Table();
  const char* profiles[] = {"beginner", "casual", "skilled", "expert"};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(t->item(r, 0)->text(), profiles[r]);
    EXPECT_TRUE(t->item(r, 1)->text().endsWith(" / 5")) << t->item(r, 1)->text().toStdString();
    EXPECT_TRUE(t->item(r, 2)->text().endsWith(" s"));
  }
  // The gunman is the only thing here that hurts.
  EXPECT_TRUE(t->item(0, 5)->text().startsWith("sprite 1: Gunman")) << t->item(0, 5)->text().toStdString();
  model.Selected.Clear();
  const uint64_t measured = meter->Meter().Measurement();
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(0, 5)).center());
  EXPECT_EQ(model.Selected, (CanvasHit{CanvasTarget::Sprite, 1}));
  // A choice is no edit: the table stands, nothing is measured again.
  EXPECT_EQ(meter->findChild<QLabel*>("lblMeterState")->text(), "The level as it stands:");
  EXPECT_EQ(meter->Meter().Measurement(), measured);
  EXPECT_EQ(t->rowCount(), 4);
}

TEST_F(MeterWindow, AnEditCancelsTheStaleMeasurementAndMeasuresAgain) {
  frmMeter* meter = Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Filled(meter); }, 60000));
  const uint64_t before = meter->Meter().Measurement();
  // The gunman goes: nothing is left to hurt anybody.
  model.Selected = CanvasHit{CanvasTarget::Sprite, 1};
  QTest::keyClick(&Canvas(), Qt::Key_Delete);
  EXPECT_FALSE(meter->Meter().Running());  // stale: stopped at once
  EXPECT_TRUE(meter->findChild<QLabel*>("lblMeterState")->text().startsWith("The level changed"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return meter->Meter().Measurement() > before && Filled(meter); }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return meter->Table()->item(0, 5)->text() == "nothing"; }, 60000));
  EXPECT_EQ(meter->Table()->item(0, 4)->text(), "none");
}

}  // namespace
