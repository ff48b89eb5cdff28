// The text a message box shows: a web address in it stays on one line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextLayout>

#include "platform/qt/qt_dialogs.h"

namespace {

// The lines a text breaks into at a given width, as a wrapping label lays it out.
QStringList Lines(const QString& text, int width) {
  QTextLayout layout(text, QApplication::font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

TEST(MessageText, AWebAddressIsNeverBrokenAcrossLines) {
  const QString address = "www.varnok-farm.example/more_levels/?page=one-two";
  const QString text = "Thank you for playing the Varnok demo!  Visit " + address + " for more updates.";
  const QString shown = platform::KeepAddressesWhole(text);
  QString bare = shown;
  bare.remove(QChar(0x2060));
  EXPECT_EQ(bare, text) << "only invisible joiners are added";
  for (int width = 120; width <= 700; width += 7) {
    const QStringList lines = Lines(shown, width);
    bool whole = false;
    for (QString line : lines) whole = whole || line.remove(QChar(0x2060)).contains(address);
    EXPECT_TRUE(whole) << width << " px: " << lines.join(" | ").toStdString();
  }
  // Words that are no address keep their break opportunities.
  EXPECT_EQ(platform::KeepAddressesWhole("left-over sky-blue"), "left-over sky-blue");
  EXPECT_EQ(platform::KeepAddressesWhole("see https://a-b.example"),
            QString("see https:/") + QChar(0x2060) + "/" + QChar(0x2060) + "a-" + QChar(0x2060) +
                "b." + QChar(0x2060) + "example");
}

}  // namespace
