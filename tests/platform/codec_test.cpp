#include <gtest/gtest.h>

#include <QString>

#include "platform/qt/codec.h"

namespace {

// Every byte of the code page comes back from a text box as it went in,
// the five the code page leaves unassigned too.
TEST(Codec, EveryByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(platform::ToCp1252(platform::FromCp1252(all)), all);
  // "Łąka-2.ini" in UTF-8 bytes, as a NEXT holds it: C5 81 is one of the five.
  const std::string next = "\xC5\x81\xC4\x85ka-2.ini";
  EXPECT_EQ(platform::ToCp1252(platform::FromCp1252(next)), next);
  EXPECT_EQ(platform::FromCp1252("\x81\x8D\x8F\x90\x9D"), QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
  EXPECT_EQ(platform::ToCp1252(QString::fromUtf16(u"\u20AC\u0416")), "\x80?");
}

// File names are UTF-8, whatever the code page holds; text that is no name
// is refused, never changed into another name.
TEST(Codec, FileNamesAreUtf8) {
  EXPECT_EQ(platform::FileNameFromText(QString::fromUtf16(u"\u0434\u043E\u043C.ini")), "\xD0\xB4\xD0\xBE\xD0\xBC.ini");
  EXPECT_EQ(platform::FileNameFromText(QString::fromUtf16(u"caf\u00E9.ini")), "caf\xC3\xA9.ini");
  EXPECT_EQ(platform::FileNameFromText("level1.ini"), "level1.ini");
  const char16_t lone[] = {u'a', 0xD800, u'.', u'i', 0};
  EXPECT_EQ(platform::FileNameFromText(QString::fromUtf16(lone)), std::nullopt);
  EXPECT_EQ(platform::FileNameFromText(QString("a") + QChar(0) + "b"), std::nullopt);
}

// A message shows a UTF-8 path as it is, and a level's own text as the code
// page has it.
TEST(Codec, MessagesShowPathsAndLevelTexts) {
  EXPECT_EQ(platform::FromMessageBytes("The level file \"/home/\xC3\xBCn\xC3\xAF/x.ini\" could not be read."),
            QString::fromUtf16(u"The level file \"/home/\u00FCn\u00EF/x.ini\" could not be read."));
  EXPECT_EQ(platform::FromMessageBytes("Caf\xE9"), QString::fromUtf16(u"Caf\u00E9"));
  EXPECT_EQ(platform::FromMessageBytes("plain"), QString("plain"));
}

}  // namespace
