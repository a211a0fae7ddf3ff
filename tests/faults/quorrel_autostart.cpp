// The monitor's main dialog as the program Quorrel runs it, with Start pressed
// as soon as it is shown: for tests and the soak run, which start sessions in
// child processes they can kill. Every message and question goes to standard
// output as one line ("message: <text>" or "question: <text>"), and questions
// are answered Yes. SIGTERM closes the dialog as its close box does (the last
// save included). Exits 3 when Start did not start a session, else 0.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <clocale>
#include <cstdio>

#include "monitor/settings/settings_store.h"
#include "monitor/ui/quorrel_dlg.h"

namespace {

class PrintedPrompts final : public platform::UserPrompts {
 public:
  void ShowMessage(const std::string& text, const std::string&, platform::MessageIcon) override {
    std::printf("message: %s\n", text.c_str());
    std::fflush(stdout);
  }
  bool AskYesNo(const std::string& text, const std::string&, platform::MessageIcon) override {
    std::printf("question: %s\n", text.c_str());
    std::fflush(stdout);
    return true;
  }
};

int gSignalPipe[2] = {-1, -1};

void OnTerminate(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QString::fromLatin1(settings::kProgramName));

  if (::pipe2(gSignalPipe, O_CLOEXEC) != 0) return 1;
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigaction(SIGTERM, &action, nullptr);

  PrintedPrompts prompts;
  CQuorrelDlg dialog(prompts);
  QSocketNotifier terminate(gSignalPipe[0], QSocketNotifier::Read);
  QObject::connect(&terminate, &QSocketNotifier::activated, &dialog, [&] {
    terminate.setEnabled(false);
    dialog.close();
  });

  int status = 0;
  QTimer::singleShot(0, &dialog, [&] {
    dialog.findChild<QPushButton*>(QStringLiteral("id1"))->click();
    if (dialog.m_session.m_recording) {
      std::printf("recording\n");
      std::fflush(stdout);
    } else {
      status = 3;
      dialog.close();
    }
  });
  dialog.exec();
  return status;
}
