#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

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

}  // namespace
