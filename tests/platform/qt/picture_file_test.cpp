/*
 * Checks platform::ReadPictureFile against a second decoding made by ReadPictureWithQt. Pictures
 * drawn by Pattern go through a temporary folder, while those in the program's pictures folder are
 * read where they lie. Both readers get the same path, and Difference compares the two bitmaps and
 * names the first mismatch. The last test turns to input that must be refused: cut, foreign or
 * absent files have to give no value at all.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/qt/picture_file.h"
#include "support/qt_picture.h"
#include "support/temp_folder.h"

namespace {

// The first pixel where the two differ, or nothing.
std::string Difference(const platform::Bitmap& got, const platform::Bitmap& want) {
  // The sizes must agree before the loop, because it walks want's area and would read outside a
  // smaller got.
  if (got.width != want.width || got.height != want.height)
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height);
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (got.At(x, y) != want.At(x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got.At(x, y)) +
               " against " + std::to_string(want.At(x, y));
  return "";
}

// Every alpha and a spread of colours, so that a swapped channel or a
// premultiplied or gamma-corrected value shows.
QImage Pattern(QImage::Format format) {
  QImage argb(64, 8, QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const int i = y * argb.width() + x;
      // i runs from 0 to 511, so the low byte used as alpha takes each value from 0 to 255 twice.
      // Pixel 0 is red 0, green 40, blue 255 at alpha 0: colour under full transparency has to
      // survive too.
      argb.setPixel(x, y, qRgba((i * 7) & 0xFF, (i * 13 + 40) & 0xFF, (255 - i) & 0xFF, i & 0xFF));
    }
  if (format == QImage::Format_Indexed8) {
    // A palette with one fully clear entry, as image editors write transparent GIF-like pictures.
    QImage indexed(16, 4, QImage::Format_Indexed8);
    indexed.setColorCount(4);
    indexed.setColor(0, qRgba(0, 0, 0, 0));
    indexed.setColor(1, qRgb(200, 30, 40));
    indexed.setColor(2, qRgb(10, 220, 90));
    indexed.setColor(3, qRgba(50, 60, 70, 128));
    // On an indexed image setPixel takes a palette index, not a colour. Pixel (3, 2) gets 5 % 4 =
    // 1, the entry 200, 30, 40, and all four entries occur in every row.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x) indexed.setPixel(x, y, static_cast<uint>((x + y) % 4));
    return indexed;
  }
  return argb.convertToFormat(format);
}

TEST(PictureFile, DecodesEveryKindOfPngAsQtDoes) {
  TempFolder folder;
  const std::pair<const char*, QImage::Format> kinds[] = {
      {"colour with alpha", QImage::Format_ARGB32},  {"opaque colour", QImage::Format_RGB32},
      {"palette with clear entry", QImage::Format_Indexed8}, {"grey", QImage::Format_Grayscale8},
      {"16-bit colour with alpha", QImage::Format_RGBA64}, {"16-bit grey", QImage::Format_Grayscale16},
      {"one bit", QImage::Format_Mono}};
  for (const auto& [name, format] : kinds) {
    // One file name serves every kind, so both readers must be done with it before the next round
    // saves over it.
    const std::string path = folder.File("picture.png");
    ASSERT_TRUE(Pattern(format).save(QString::fromStdString(path), "PNG")) << name;
    const auto got = platform::ReadPictureFile(path);
    const auto want = ReadPictureWithQt(path);
    ASSERT_TRUE(got.has_value()) << name;
    ASSERT_TRUE(want.has_value()) << name;
    EXPECT_EQ(Difference(*got, *want), "") << name;
  }
}

TEST(PictureFile, TheGamesPicturesDecodeAsQtDecodesThem) {
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(VARNOK_PROGRAM_DIR) + "/pictures")) {
    const std::string path = e.path().string();
    const auto got = platform::ReadPictureFile(path);
    const auto want = ReadPictureWithQt(path);
    ASSERT_TRUE(got.has_value()) << path;
    ASSERT_TRUE(want.has_value()) << path;
    EXPECT_EQ(Difference(*got, *want), "") << path;
    ++files;
  }
  // Without this count an empty folder would pass, since the loop would compare nothing.
  EXPECT_GT(files, 100);
}

TEST(PictureFile, WhatIsNotAWholePngIsNothing) {
  TempFolder folder;
  ASSERT_TRUE(Pattern(QImage::Format_ARGB32).save(QString::fromStdString(folder.File("good.png")), "PNG"));
  const std::string good = folder.Read("good.png");
  // A JPEG or any other picture is not what the game's files are.
  ASSERT_TRUE(Pattern(QImage::Format_RGB32).save(QString::fromStdString(folder.File("other.jpg")), "JPEG"));
  // The cuts follow the PNG layout. The signature takes 8 bytes and the header chunk 4 + 4 + 13 +
  // 4 = 25, so 33 bytes end exactly on a chunk boundary with no picture data after it.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "this is not a picture"},
      {"signature only", good.substr(0, 8)},
      {"header only", good.substr(0, 33)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"end cut off", good.substr(0, good.size() - 13)},  // the end chunk and a byte of the data
      {"other format", folder.Read("other.jpg")}};
  for (const auto& [name, bytes] : cases) {
    folder.Write("bad.png", bytes);
    EXPECT_FALSE(platform::ReadPictureFile(folder.File("bad.png")).has_value()) << name;
  }
  EXPECT_FALSE(platform::ReadPictureFile(folder.File("no such file.png")).has_value());
  // The uncut file still has to decode, which shows that the refusals above come from the damage
  // and not from a reader that refuses everything.
  EXPECT_TRUE(platform::ReadPictureFile(folder.File("good.png")).has_value());
}

}  // namespace
