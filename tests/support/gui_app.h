#pragma once
#include <QGuiApplication>

namespace testing_support {

// The application object that fonts and painting on images need, for tests
// without widgets; made once per test process (offscreen, as the tests run)
// and left to the process's end. A test with widgets uses qt_application.h.
inline void EnsureGuiApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace testing_support
