#pragma once
#include <QApplication>

namespace testing_support {

// The widget application object, made once per test process (offscreen).
inline void EnsureWidgetApp() {
  static int argc = 1;
  static char name[] = "viewer_widgets_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

}  // namespace testing_support
