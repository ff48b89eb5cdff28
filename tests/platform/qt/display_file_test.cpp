// The zoom's file is one of the player's own: read by the same rules as the
// others (a pipe or a huge file never holds up the start), changed value for
// value, and a file that cannot take a change is said as a line on the window.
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
  std::string file = config.File("varnok/display.ini");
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
      out << "[display]\nzoom=2\n";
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
  const std::string before = "; mine\n[display]\nzoom=2\nother=kept\n[more]\nx=1\n";
  const std::string after = "; mine\n[display]\nzoom=1\nother=kept\n[more]\nx=1\n";
  { std::ofstream(file, std::ios::binary) << before; }
  QWidget window;
  window.setObjectName("frmTest");
  window.resize(400, 300);
  window.show();
  platform::ShowUserFileProblemsAsLines();
  ASSERT_EQ(platform::Zoom::Instance().Level(nullptr), 2);
  ASSERT_TRUE(platform::Zoom::Instance().Step(-1, &window));
  EXPECT_EQ(Slurp(file), after);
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

}  // namespace
