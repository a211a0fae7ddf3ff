#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace monitor::station {

// SIGTERM, SIGINT and SIGHUP (a service manager, Ctrl+C, a closed terminal)
// run an action in the event loop, not inside the signal handler: the handler
// only writes a byte to a pipe that the loop watches. One instance per process.
class StopOnSignals : public QObject {
 public:
  // Catches the signals from now on; those that arrive before an instance
  // watches wait in the pipe. Call it first in main.
  static void Install();

  explicit StopOnSignals(std::function<void()> action);

 private:
  std::function<void()> action_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace monitor::station
