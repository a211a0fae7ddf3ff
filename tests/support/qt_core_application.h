#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>

namespace testing_support {

// One QCoreApplication for a test program without widgets whose code runs
// QtCore timers: made before the first test, deleted after the last.
class QtCoreApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    app_ = new QCoreApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QCoreApplication* app_ = nullptr;
};

inline ::testing::Environment* const kQtCoreApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtCoreApplicationEnvironment);

}  // namespace testing_support
