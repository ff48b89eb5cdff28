#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <filesystem>

#include "platform/qt/qt_text.h"

namespace {

TEST(BundledFonts, TheLayoutFacesResolveToTheFontsBesideTheProgram) {
  // The program folder carries the heavy face the intro's timing rests on.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::string(VARNOK_PROGRAM_DIR) + "/fonts/Lato-Black.ttf"));
  struct Case {
    const char* face;
    double points;
    bool bold;
    const char* family;
    int pixels;
  };
  const Case cases[] = {
      {"Arial Black", 72, true, "Lato Black", 96},    // the intro's letter
      {"Arial Black", 27.75, true, "Lato Black", 37}, // the title
      {"arial black", 18, true, "Lato Black", 24},    // face names match without case
      {"MS Sans Serif", 8.25, true, "Liberation Sans", 11},
      {"Arial", 12, false, "Liberation Sans", 16},
  };
  for (const auto& c : cases) {
    const QFont f = platform::WindowsFont(c.face, c.points, c.bold);
    EXPECT_EQ(QFontInfo(f).family().toStdString(), c.family) << c.face;
    EXPECT_EQ(f.pixelSize(), c.pixels) << c.face << " " << c.points;
  }
  // The stand-in's line is no taller than the 136-pixel letter label it sits in.
  EXPECT_LE(QFontMetrics(platform::WindowsFont("Arial Black", 72, true)).height(), 136);
}

}  // namespace
