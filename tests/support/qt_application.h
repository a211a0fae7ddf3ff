#pragma once
#include <gtest/gtest.h>

#include <QApplication>

namespace testing_support {

// One QApplication for a test program that uses widgets: made before the first
// test and deleted after the last, while Qt's own globals still exist (a
// static one would go after them and crash at exit). Include this header in
// such a test; the environment registers itself.
class QtApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

inline ::testing::Environment* const kQtApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace testing_support
