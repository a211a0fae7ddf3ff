#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;
class QSocketNotifier;
class QWidget;

namespace monitor {

// SIGTERM, SIGINT and SIGHUP (logout, shutdown, a service manager, Ctrl+C)
// close the window as its close box does, so that its closing steps run in
// the event loop and not inside a signal handler: the handler only writes a
// byte to a pipe that the loop watches. A modal dialog open over the window
// is rejected first. One instance per process, living as long as the window.
class CloseOnSignals : public QObject {
 public:
  // Catches the signals from now on, for the rest of the process; those that
  // arrive before the window is watched wait in the pipe. Call it first in
  // main, so that a signal during start-up does not end the program at once.
  static void Install();

  // beforeClosing runs first at each signal, before any dialog is rejected:
  // the window learns that nobody is there to answer its questions.
  explicit CloseOnSignals(QWidget& window, std::function<void()> beforeClosing = {});
  CloseOnSignals(const CloseOnSignals&) = delete;
  CloseOnSignals& operator=(const CloseOnSignals&) = delete;

 private:
  void OnSignal();
  void CloseWindow();

  QWidget& window_;
  std::function<void()> beforeClosing_;
  QSocketNotifier* notifier_ = nullptr;
  QPointer<QDialog> rejected_;  // the last dialog rejected
};

}  // namespace monitor
