#pragma once
// One application object for a whole test program, with the program's
// bundled fonts, as the windows need. Every test program registers it (the
// build adds qt_environment.cpp to each), so no test makes an application of
// its own; qApp is there from the first test on.
#include <gtest/gtest.h>

#include <QApplication>

class QtTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  QApplication* app_ = nullptr;
};
