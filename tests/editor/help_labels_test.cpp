// Help and labels: F1's sheet names every key the canvas answers, every
// thumbnail and swatch says what it is, the boxes say what they hold, and the
// dialog's whole title names the sprite and its slot.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTextBrowser>
#include <QTest>

#include "editor/help_sheet.h"
#include "editor/kind_names.h"
#include "editor/ui/frmConfig.h"
#include "editor_windows_fixture.h"
#include "level/kinds.h"

namespace {

class HelpAndLabels : public EditorWindowsTest {
 protected:
  QStringList LabelsIn(QWidget* w) {
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
    return texts;
  }
};

TEST_F(HelpAndLabels, TheSheetNamesEveryKeyOfTheCanvas) {
  const QString sheet = QString::fromStdString(EditorHelpHtml());
  int keys = 0;
  for (QAction* a : Canvas().actions()) {
    if (a->shortcuts().isEmpty()) continue;
    // The sheet spells + and - out.
    QString first = a->shortcuts().front().toString(QKeySequence::PortableText);
    first.replace("Ctrl++", "Ctrl+Plus").replace("Ctrl+-", "Ctrl+Minus");
    EXPECT_TRUE(sheet.contains(first)) << a->objectName().toStdString() << ": " << first.toStdString();
    ++keys;
  }
  EXPECT_GT(keys, 15);
  // F1, from either window, shows it.
  InPalette<QAction>("mnuHelp")->trigger();
  ASSERT_NE(windows.HelpWindow(), nullptr);
  EXPECT_TRUE(windows.HelpWindow()->isVisible());
  EXPECT_TRUE(windows.HelpWindow()->findChild<QTextBrowser*>("txtHelp")->toPlainText().contains("Double click"));
  for (const char* page : {"Sprite page", "Background page", "Colors page", "Level Options page"})
    EXPECT_TRUE(sheet.contains(page)) << page;
}

TEST_F(HelpAndLabels, EveryThumbnailAndSwatchSaysWhatItIs) {
  for (PictureButton* b : Palette().SpriteButtons()) {
    ASSERT_TRUE(InTable(b->Index()));
    EXPECT_TRUE(b->toolTip().startsWith(KindAt(b->Index()).Name)) << b->Index();
  }
  for (PictureButton* b : Palette().BGButtons()) EXPECT_FALSE(b->toolTip().isEmpty()) << b->Index();
  for (PictureButton* b : Palette().SwatchButtons()) EXPECT_TRUE(b->toolTip().startsWith("Colour ")) << b->Index();
}

TEST_F(HelpAndLabels, BoxesSayWhatTheyHold) {
  QWidget* spriteFrame = InPalette("framSprite");
  const QStringList palette = LabelsIn(spriteFrame);
  for (const char* l : {"Speed X/Y:", "Limit top:", "Limit bottom:", "HP:", "Show:", "Hide:"})
    EXPECT_TRUE(palette.contains(l)) << l;
  for (const char* l : {"X:", "Y:", "Top:", "Bottom:"}) EXPECT_FALSE(palette.contains(l)) << l;

  PutSprite(12, kMarkedBlackWolfLeft, 30, 40);
  frmConfig* d = OpenConfig(12);
  ASSERT_NE(d, nullptr);
  const QStringList dialog = LabelsIn(d);
  for (const char* l : {"Speed X/Y:", "Limit top:", "Limit bottom:", "Position left:", "Position top:"})
    EXPECT_TRUE(dialog.contains(l)) << l;
  EXPECT_FALSE(dialog.contains("Top:"));  // there were two of them
  EXPECT_EQ(d->windowTitle(), "Configure Sprite's Properties: Marked black wolf (kind 15) in slot 12");
  EXPECT_GE(d->width(), QFontMetrics(QApplication::font()).horizontalAdvance(d->windowTitle()));
  // The fields and their lengths are as they were.
  for (const auto& [box, most] : {std::pair{"txtX", 2}, {"txtY", 2}, {"txtHP", 2}, {"txtTopLimit", 3},
                                  {"txtLimitBottem", 3}, {"txtLeftLimit", 3}, {"txtRightLimit", 3}})
    EXPECT_EQ(d->findChild<BoundedLineEdit*>(box)->MaxChars(), most) << box;
}

}  // namespace
