// Ending the program from the title screen while the editor holds unsaved work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "editor/editor_model.h"
#include "editor/ui/editor_windows.h"
#include "frontend/frmIntro.h"
#include "frontend_fixture.h"

namespace {

QWidget* TopLevel(const char* className) {
  // The canvas is found by its meta-object class name among the visible top-level windows; the
  // result is null when none matches.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (std::string(w->metaObject()->className()) == className && w->isVisible()) return w;
  return nullptr;
}

TEST(EditorAtProgramEnd, ClosingTheTitleScreenAsksAboutUnsavedWorkAndCancelKeepsTheProgram) {
  TempFolder folder{true};
  FakeDialogs dialogs;
  const Catalogue pictures = SceneCatalogue();
  FakeNavigator nav;
  EditorModel model;
  EditorWindows editor(model, pictures);
  frmIntro intro(pictures, nav, frontend::Timers::Driven);
  int ends = 0;
  // The hook just counts, so the process lives on and the title screen can be shown again after it
  // has "ended".
  intro.SetProgramEnd([&] { ++ends; });
  intro.show();
  editor.ShowEditor();
  QWidget* canvas = TopLevel("frmEditor");
  ASSERT_NE(canvas, nullptr);

  intro.close();  // nothing unsaved: no question
  EXPECT_TRUE(dialogs.Messages.empty());
  EXPECT_EQ(ends, 1);

  intro.show();
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(50, 50));  // a sprite placed, not saved
  // The answer is queued before close(), because the question is asked while the close is being
  // handled.
  dialogs.Answers.push_back(platform::MsgResult::Cancel);
  intro.close();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Save changes to Untitled?");
  // Still 1 from the first close: Cancel refuses the close before the hook runs.
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(intro.isVisible());

  dialogs.Answers.push_back(platform::MsgResult::No);  // throw it away
  intro.close();
  EXPECT_EQ(ends, 2);
}

}  // namespace
