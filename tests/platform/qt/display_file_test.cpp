// The zoom is kept in the player's settings.ini: read by the same rules as the
// other per-user files (a pipe or a huge file never holds up the start),
// changed value for value, a file that cannot take a change said as a line on
// the window; a zoom an older display.ini holds carries over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/qt/display.h"
#include "platform/qt/notice_line.h"
#include "platform/user_files.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Lets the event loop run until the condition holds, for a minute at most.
template <typename F>
bool WaitFor(F condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  return true;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct DisplayFile : testing::Test {
  TempFolder config;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", config.Path()};
  std::string file = config.File("varnok/settings.ini");
  std::string old = config.File("varnok/display.ini");
  void SetUp() override {
    fs::create_directories(config.File("varnok"));
    platform::ForgetUserFileProblems();
    platform::Zoom::Instance().Reload();
  }
  void TearDown() override {
    platform::SetUserFileProblemHook(nullptr);
    platform::Zoom::Instance().Reload();
  }
};

TEST_F(DisplayFile, APipeOrAHugeFileGivesTheDefaultZoomAtOnceAndIsSaid) {
  std::vector<std::string> said;
  platform::SetUserFileProblemHook([&](const std::string& t) { said.push_back(t); });
  const int fallback = platform::DefaultScale(QGuiApplication::primaryScreen()->geometry().size());
  for (int kind = 0; kind < 2; ++kind) {
    fs::remove_all(file);
    if (kind == 0) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else {
      std::ofstream out(file, std::ios::binary);
      out << "[GEN]\nZOOM=2\n";
      out << std::string(platform::kMaxProfileFileBytes + 1, ';');
    }
    said.clear();
    platform::ForgetUserFileProblems();
    platform::Zoom::Instance().Reload();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::Zoom::Instance().Level(nullptr), fallback) << kind;
    // Not read: far from the seconds a 16 MiB read and parse would take on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_EQ(said.size(), 1u) << kind;
    EXPECT_NE(said[0].find(file), std::string::npos) << said[0];
  }
}

TEST_F(DisplayFile, AZoomStepChangesOnlyItsValueAndAFileThatCannotTakeItIsSaidOnTheWindow) {
  // The offscreen screen has room for x1 only: each step goes down to it.
  const std::string before = "; mine\n[GEN]\nMUTE=ON\nZOOM=2\nother=kept\n[more]\nx=1\n";
  const std::string after = "; mine\n[GEN]\nMUTE=ON\nZOOM=1\nother=kept\n[more]\nx=1\n";
  { std::ofstream(file, std::ios::binary) << before; }
  QWidget window;
  window.setObjectName("frmTest");
  window.resize(400, 300);
  window.show();
  platform::ShowUserFileProblemsAsLines();
  ASSERT_EQ(platform::Zoom::Instance().Level(nullptr), 2);
  ASSERT_TRUE(platform::Zoom::Instance().Step(-1, &window));
  EXPECT_EQ(Slurp(file), after);
  EXPECT_FALSE(fs::exists(old)) << "the zoom has one file";
  EXPECT_EQ(window.findChild<QLabel*>("lblNotice"), nullptr);

  { std::ofstream(file, std::ios::binary) << before; }
  ::chmod(file.c_str(), 0444);
  platform::Zoom::Instance().Reload();
  ASSERT_TRUE(platform::Zoom::Instance().Step(-1, &window));
  EXPECT_EQ(platform::Zoom::Instance().Level(nullptr), 1);  // it holds for this run all the same
  EXPECT_EQ(Slurp(file), before);
  QLabel* line = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    line = window.findChild<QLabel*>("lblNotice");
    return line && line->isVisible();
  }));
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line->text().toStdString().find(file), std::string::npos) << line->text().toStdString();
  EXPECT_NE(line->text().toStdString().find("read-only"), std::string::npos);
  EXPECT_EQ(line->geometry().bottom(), window.height() - 1);
  ::chmod(file.c_str(), 0644);
}

TEST_F(DisplayFile, AZoomAnOlderDisplayIniHoldsCarriesOverOnceAndThatFileStaysAsItWas) {
  const std::string older = "; from before\n[display]\nzoom=3\n";
  { std::ofstream(old, std::ios::binary) << older; }
  { std::ofstream(file, std::ios::binary) << "[GEN]\nMUTE=ON\n"; }
  EXPECT_EQ(platform::Zoom::Instance().Level(nullptr), 3);
  EXPECT_EQ(Slurp(file), "[GEN]\nMUTE=ON\nZOOM=3\r\n");  // a key added ends as the file's own would
  EXPECT_EQ(Slurp(old), older);
  // From now on settings.ini's own holds, whatever display.ini says.
  { std::ofstream(old, std::ios::binary) << "[display]\nzoom=1\n"; }
  platform::Zoom::Instance().Reload();
  EXPECT_EQ(platform::Zoom::Instance().Level(nullptr), 3);
  fs::remove(old);
  platform::Zoom::Instance().Reload();
  EXPECT_EQ(platform::Zoom::Instance().Level(nullptr), 3);
  // A step goes to settings.ini alone.
  ASSERT_TRUE(platform::Zoom::Instance().Step(-1, nullptr));
  EXPECT_EQ(Slurp(file), "[GEN]\nMUTE=ON\nZOOM=1\r\n");
  EXPECT_FALSE(fs::exists(old));
}

TEST_F(DisplayFile, AMissingOrGarbledZoomIsTheDefaultAndOnlyAChosenOneIsCopied) {
  std::vector<std::string> said;
  platform::SetUserFileProblemHook([&](const std::string& t) { said.push_back(t); });
  const int fallback = platform::DefaultScale(QGuiApplication::primaryScreen()->geometry().size());
  const std::string none = "\x01";  // no file at all
  struct Case {
    const char* what;
    std::string settings, older;
    int level;            // 0: the screen's default
    std::string after;    // settings.ini afterwards, or none
  };
  const Case cases[] = {
      {"no file at all", none, none, 0, none},
      {"settings.ini without a zoom, none before", "[GEN]\nMUTE=ON\n", none, 0, "[GEN]\nMUTE=ON\n"},
      {"a zoom that is no number", "[GEN]\nZOOM=big\n", "[display]\nzoom=3\n", 0, "[GEN]\nZOOM=big\n"},
      {"zero", "[GEN]\nZOOM=0\n", none, 0, "[GEN]\nZOOM=0\n"},
      {"below zero", "[GEN]\nZOOM=-2\n", none, 0, "[GEN]\nZOOM=-2\n"},
      {"past the largest", "[GEN]\nZOOM=99\n", none, 16, "[GEN]\nZOOM=99\n"},
      {"spaces around it", "[GEN]\nZOOM = 3 \n", none, 3, "[GEN]\nZOOM = 3 \n"},
      {"an older zoom that is no number", none, "[display]\nzoom=x2\n", 0, none},
      {"an older zoom of zero", none, "[display]\nzoom=0\n", 0, none},
      {"an older zoom in another section", none, "[GEN]\nzoom=3\n", 0, none},
      {"settings.ini is noise", std::string("\xff\xfe\0\x7f[[\n=\n", 9), "[display]\nzoom=2\n", 2, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file);
    fs::remove(old);
    if (c.settings != none) std::ofstream(file, std::ios::binary) << c.settings;
    if (c.older != none) std::ofstream(old, std::ios::binary) << c.older;
    said.clear();
    platform::ForgetUserFileProblems();
    platform::Zoom::Instance().Reload();
    EXPECT_EQ(platform::Zoom::Instance().Level(nullptr), c.level ? c.level : fallback);
    if (c.after == none) {
      EXPECT_FALSE(fs::exists(file));
    } else if (c.after != "?") {
      EXPECT_EQ(Slurp(file), c.after);
    } else {
      EXPECT_EQ(platform::UserFile("settings.ini").Read("GEN", "ZOOM"), std::to_string(c.level));
    }
    if (c.older != none) {
      EXPECT_EQ(Slurp(old), c.older);
    }
    EXPECT_TRUE(said.empty()) << said.front();
  }
}

TEST_F(DisplayFile, ASettingsFileThatCannotBeReadStillLetsTheOlderZoomHoldAndIsSaid) {
  std::vector<std::string> said;
  platform::SetUserFileProblemHook([&](const std::string& t) { said.push_back(t); });
  fs::create_directories(file);  // a folder where the file belongs
  { std::ofstream(old, std::ios::binary) << "[display]\nzoom=2\n"; }
  EXPECT_EQ(platform::Zoom::Instance().Level(nullptr), 2);
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(Slurp(old), "[display]\nzoom=2\n");
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said[0].find(file), std::string::npos) << said[0];
}

}  // namespace
