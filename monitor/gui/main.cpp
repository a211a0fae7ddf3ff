#include <QApplication>
#include <QTimer>

#include "monitor/core/settings/settings_store.h"
#include "monitor/gui/app_icon.h"
#include "monitor/gui/close_on_signals.h"
#include "monitor/gui/quorrel_dlg.h"
#include "platform/cmdline/command_line.h"
#include "platform/qt/application_setup.h"
#include "platform/qt/qt_prompts.h"

namespace monitor {

namespace {

constexpr platform::CommandLineOption kOptions[] = {
    {"start", nullptr,
     "Start a recording with the stored settings as soon as the window shows (for an autostart entry)."},
};

constexpr platform::ProgramInfo kCommandLine{
    kProgramName,
    QUORREL_VERSION,
    "Shows and records the temperature an optical pyrometer sends on a serial port.\n"
    "Port N is $QUORREL_COM<N> when set, else the device chosen in the connection\n"
    "settings, else /dev/ttyS<N-1>.",
    nullptr,
    nullptr,
    kOptions};

}  // namespace

int Main(int argc, char* argv[]) {
  // The whole command line is checked before the application object, which
  // needs a display and ends the program when there is none.
  const platform::CommandLine commandLine = platform::ReadCommandLine(argc, argv, kCommandLine);
  if (commandLine.exitCode) return *commandLine.exitCode;
  CloseOnSignals::Install();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kProgramName));
  QApplication::setWindowIcon(QuorrelIcon());
  // The desktop entry the windows belong to (quorrel.desktop).
  QGuiApplication::setDesktopFileName(QStringLiteral("quorrel"));
  platform::InstallTranslations(QStringLiteral("quorrel"));

  platform::QtPrompts prompts;
  CQuorrelDlg dialog(prompts);
  prompts.SetOwner(&dialog);
  CloseOnSignals closeOnSignals(dialog, [&dialog] { dialog.m_session.EndUnattended(); });
  // Shown without exec(): a modal main dialog would block the parentless
  // graph window, which must take clicks and come to the front.
  QObject::connect(&dialog, &QDialog::finished, &app, &QApplication::quit);
  dialog.show();
  if (commandLine.Has("start")) {
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.StartSession(); });
  }
  QApplication::exec();
  return 0;
}

}  // namespace monitor

int main(int argc, char* argv[]) { return monitor::Main(argc, argv); }
