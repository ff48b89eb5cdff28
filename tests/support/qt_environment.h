#pragma once
// One application object for a whole test program, with the program's
// bundled fonts, as the windows need. A test folder registers it once:
//   const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/qt_text.h"
#include "support/temp_folder.h"

class QtTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "varnok-test";
    static char* argv[] = {name, nullptr};
    UseFreshConfigFolder();
    app_ = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::LoadBundledFonts(VARNOK_PROGRAM_DIR);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};
