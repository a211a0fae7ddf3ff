/*
 * Starts the viewer: answers help and version requests, checks the arguments, names the
 * application and its desktop entry, installs Qt's translations, then hands the arguments to the
 * application object and runs the event loop.
 */
#include <QApplication>

#include "platform/qt/application_setup.h"
#include "platform/qt/command_line.h"
#include "viewer/display/solvanta_app.h"
#include "viewer/resources/resource_ids.h"

namespace {

constexpr platform::ProgramInfo kCommandLine{
    display::kAppTitle, QUORREL_VERSION, "Plots the temperature recorded in a pyrometer log folder.",
    "FOLDER", "a log folder to open at start-up, or one of its data files"};

}  // namespace

int main(int argc, char* argv[]) {
  // Help and version are answered before the QApplication is constructed.
  if (const auto code = platform::AnswerHelpOrVersion(argc, argv, kCommandLine)) return *code;
  QApplication application(argc, argv);
  if (const auto code = platform::CheckArguments(QApplication::arguments(), kCommandLine)) return *code;
  QApplication::setApplicationName(QString::fromUtf8(display::kAppTitle));
  // The desktop entry the windows belong to (solvanta.desktop): its icon and name in a task bar.
  QGuiApplication::setDesktopFileName(QStringLiteral("solvanta"));
  platform::InstallQtTranslations();

  CSolvantaApp app;
  // Only the arguments after the program name; a failed start exits with 1 without entering the
  // event loop.
  if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
  return QApplication::exec();
}
