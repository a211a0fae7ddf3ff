#pragma once
#include <QGuiApplication>

namespace testing_support {

// The application object that fonts and painting on images need; made once
// per test process (offscreen, as the tests run).
inline void EnsureGuiApp() {
  static int argc = 1;
  static char name[] = "viewer_display_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace testing_support
