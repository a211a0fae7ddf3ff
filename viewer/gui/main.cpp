#include <QApplication>

#include "platform/cmdline/command_line.h"
#include "platform/qt/application_setup.h"
#include "viewer/gui/solvanta_app.h"
#include "viewer/resources/resource_ids.h"

namespace {

constexpr platform::CommandLineOption kOptions[] = {
    {"follow", nullptr,
     "Turns View › Follow on for the log folder opened at start-up: the plot shows the newest readings of a "
     "recording as it goes."},
};

constexpr platform::ProgramInfo kCommandLine{display::kAppTitle,
                                             QUORREL_VERSION,
                                             "Plots the temperature recorded in a pyrometer log folder.",
                                             "FOLDER",
                                             "a log folder to open at start-up, or one of its data files",
                                             kOptions};

}  // namespace

int main(int argc, char* argv[]) {
  // The whole command line is checked before the application object, which
  // needs a display and ends the program when there is none.
  const platform::CommandLine commandLine = platform::ReadCommandLine(argc, argv, kCommandLine);
  if (commandLine.exitCode) return *commandLine.exitCode;
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(display::kAppTitle));
  // The desktop entry the windows belong to (solvanta.desktop): its icon and name in a task bar.
  QGuiApplication::setDesktopFileName(QStringLiteral("solvanta"));
  platform::InstallTranslations(QStringLiteral("solvanta"));

  CSolvantaApp app;
  if (!app.InitInstance(commandLine.positional, commandLine.Has("follow"))) return 1;
  return QApplication::exec();
}
