// The monitor's main dialog as the program Quorrel runs it, with Start pressed
// as soon as it is shown: for tests and the soak run, which start sessions in
// child processes they can kill. Every message and question goes to standard
// output as one line ("message: <text>" or "question: <text>"); Yes/No
// questions are answered Yes, and Retry/Cancel questions (a last save that
// failed) Cancel, so that a fault that stays cannot hold the close up. SIGTERM, SIGINT and SIGHUP close the
// dialog as its close box does (the last save included). Exits 3 when Start did not start a session, else 0.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "monitor/core/settings/settings_store.h"
#include "monitor/gui/close_on_signals.h"
#include "monitor/gui/quorrel_dlg.h"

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
  bool AskRetryCancel(const std::string& text, const std::string&, platform::MessageIcon) override {
    std::printf("question: %s\n", text.c_str());
    std::fflush(stdout);
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  monitor::CloseOnSignals::Install();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(monitor::kProgramName));

  PrintedPrompts prompts;
  monitor::CQuorrelDlg dialog(prompts);
  monitor::CloseOnSignals closeOnSignals(dialog, [&dialog] { dialog.m_session.EndUnattended(); });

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
