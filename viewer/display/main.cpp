#include <QApplication>
#include <clocale>

#include "platform/qt/application_setup.h"
#include "viewer/display/solvanta_app.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Qt took the locale from the environment; numbers are always written and
  // read with a full stop.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Solvanta"));
  platform::InstallQtTranslations();

  CSolvantaApp app;
  if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
  return QApplication::exec();
}
