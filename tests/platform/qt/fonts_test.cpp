#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/qt/qt_text.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

// The faces the layouts name, each found as the bundled font that stands in for it.
void ExpectTheLayoutFacesResolve() {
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
      {"Arial", 12, true, "Liberation Sans", 16},  // the status text
  };
  for (const auto& c : cases) {
    const QFont f = platform::WindowsFont(c.face, c.points, c.bold);
    EXPECT_EQ(QFontInfo(f).family().toStdString(), c.family) << c.face;
    EXPECT_EQ(QFontInfo(f).bold(), c.bold) << c.face;
    EXPECT_EQ(f.pixelSize(), c.pixels) << c.face << " " << c.points;
  }
  // The stand-in's line is no taller than the 136-pixel letter label it sits in.
  EXPECT_LE(QFontMetrics(platform::WindowsFont("Arial Black", 72, true)).height(), 136);
}

TEST(BundledFonts, TheLayoutFacesResolveToTheFontsBesideTheProgram) {
  // The program folder carries the heavy face the intro's timing rests on.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::string(VARNOK_PROGRAM_DIR) + "/fonts/Lato-Black.ttf"));
  ExpectTheLayoutFacesResolve();
}

constexpr char kAlone[] = "VARNOK_TEST_FONTS_ALONE";

TEST(BundledFonts, OnAMachineWithoutTheseFontsTheLayoutsFindThemAllTheSame) {
  if (std::getenv(kAlone)) {
    // Inside: the fonts offered before the application object are all there is.
    // (The generic names the font database always lists stand for no file.)
    const QStringList generic = {"Monospace", "Sans Serif", "Serif"};
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains("Lato Black") || families.contains("Lato"));
    for (const QString& family : families)
      EXPECT_TRUE(family.startsWith("Lato") || family == "Liberation Sans" || generic.contains(family))
          << family.toStdString();
    ExpectTheLayoutFacesResolve();
    return;
  }
  // This test again, in a program of its own whose font configuration names
  // no folder of the system's fonts: this machine's copies cannot stand in.
  TempFolder folder;
  folder.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + folder.File("cache") +
                                 "</cachedir></fontconfig>\n");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("FONTCONFIG_FILE=" + folder.File("fonts.conf"));
  env.push_back(std::string(kAlone) + "=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=BundledFonts.OnAMachineWithoutTheseFontsTheLayoutsFindThemAllTheSame";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run alone with the program's fonts failed";
}

}  // namespace
