#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "platform/qt/game_window.h"
#include "platform/qt/qt_dialogs.h"

namespace {

// Types text into the input box that is about to open and presses OK.
void AnswerNextInput(const QString& text) {
  QTimer::singleShot(0, [text] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->setTextValue(text);
    box->accept();
  });
}

// The names typed into the input box reach the file system as typed: two
// names the code page cannot hold stay two names.
TEST(QtDialogs, TypedFileNamesAreUtf8) {
  platform::QtDialogs dialogs;
  AnswerNextInput(QString::fromUtf16(u"\u0434\u043E\u043C.ini"));
  EXPECT_EQ(dialogs.Input("Enter File Name", "", ""), "\xD0\xB4\xD0\xBE\xD0\xBC.ini");
  AnswerNextInput(QString::fromUtf16(u"\u0441\u0430\u0434.ini"));
  EXPECT_EQ(dialogs.Input("Enter File Name", "", ""), "\xD1\x81\xD0\xB0\xD0\xB4.ini");
  AnswerNextInput(QString::fromUtf16(u"caf\u00E9.ini"));
  EXPECT_EQ(dialogs.Input("Enter File Name", "", ""), "caf\xC3\xA9.ini");
}

// A message naming a path in UTF-8 shows it as it is.
TEST(QtDialogs, MessagesShowUtf8PathsAsTheyAre) {
  platform::QtDialogs dialogs;
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->accept();
  });
  dialogs.Message("The level file \"/g/\xC3\xBCn\xC3\xAF/level1.ini\" could not be found or read.", "",
                  platform::MsgIcon::Error, platform::MsgButtons::Ok);
  EXPECT_EQ(shown, QString::fromUtf16(u"The level file \"/g/\u00FCn\u00EF/level1.ini\" could not be found or read."));
}

// A short message's box is as wide as its title needs, so the window
// manager does not cut the title ("Settings saved!" under the game's name).
TEST(QtDialogs, AShortMessageLeavesRoomForTheWholeTitle) {
  platform::QtDialogs dialogs;
  const struct {
    const char* text;
    const char* title;
  } cases[] = {{"Settings saved!", ""}, {"OK?", "A rather long title for a box this small"},
               {"A message far longer than its title, which the box is wide enough for anyway.", "T"}};
  for (const auto& c : cases) {
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      needed = platform::TitleRoomOf(box->windowTitle());
      box->accept();
    });
    dialogs.Message(c.text, c.title, platform::MsgIcon::None, platform::MsgButtons::Ok);
    SCOPED_TRACE(c.text);
    EXPECT_GT(needed, 110);
    EXPECT_GE(width, needed);
  }
}

// Every box stands over the game window, so that a click on the window
// cannot bury it: the window manager keeps a box above the window it belongs to.
TEST(QtDialogs, BoxesBelongToTheGameWindow) {
  platform::GameWindow game;
  auto* stage = new QWidget;
  stage->setFixedSize(200, 100);
  game.Adopt(stage);
  stage->show();
  ASSERT_TRUE(game.isVisible());
  platform::QtDialogs dialogs;
  const struct {
    const char* kind;
    std::function<void()> ask;
  } boxes[] = {
      {"message", [&] { dialogs.Message("Saved.", "", platform::MsgIcon::Information, platform::MsgButtons::Ok); }},
      {"input", [&] { dialogs.Input("Enter File Name", "", ""); }},
      {"list", [&] { dialogs.Choose("Enter File Name", "", "", {"level1.ini"}); }},
  };
  for (const auto& b : boxes) {
    QWidget* owner = nullptr;
    bool asked = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr) << b.kind;
      asked = true;
      owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
      QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
    });
    b.ask();
    EXPECT_TRUE(asked) << b.kind;
    EXPECT_EQ(owner, &game) << b.kind;
  }
}

}  // namespace
