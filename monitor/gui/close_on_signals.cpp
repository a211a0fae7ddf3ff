#include "monitor/gui/close_on_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <utility>

namespace monitor {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Open for the whole process: a signal after the window has gone only fills
// a pipe nobody reads, and no descriptor number is ever reused under the handler.
int gPipe[2] = {-1, -1};

void OnSignalArrived(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);  // a full pipe has one pending already
  errno = saved;
}

}  // namespace

void CloseOnSignals::Install() {
  if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignalArrived;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) {
    // A signal ignored when the program started (nohup) stays ignored.
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

CloseOnSignals::CloseOnSignals(QWidget& window, std::function<void()> beforeClosing)
    : window_(window), beforeClosing_(std::move(beforeClosing)) {
  Install();
  if (gPipe[0] < 0) return;  // no pipe: the signals keep their default action
  notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { OnSignal(); });
}

void CloseOnSignals::OnSignal() {
  char bytes[64];
  while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
  }
  if (beforeClosing_) beforeClosing_();
  CloseWindow();
}

// A modal dialog over the window (a message, a question, the settings) runs a
// loop of its own that must end before the window's can: each is rejected in
// turn, from the event loop, then the window gets its close request.
void CloseOnSignals::CloseWindow() {
  // A pop-up menu runs a loop of its own too, and is no dialog.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    QTimer::singleShot(0, this, [this] { CloseWindow(); });
    return;
  }
  QWidget* modal = QApplication::activeModalWidget();
  // One that stays open when rejected is left to the window's closing.
  if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog != &window_ && dialog != rejected_) {
    rejected_ = dialog;
    dialog->reject();
    QTimer::singleShot(0, this, [this] { CloseWindow(); });
    return;
  }
  rejected_ = nullptr;  // a dialog held for reuse is rejected again at a later signal
  window_.close();
}

}  // namespace monitor
