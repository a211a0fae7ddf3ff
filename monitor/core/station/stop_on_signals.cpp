#include "monitor/core/station/stop_on_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace monitor::station {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Open for the whole process, so that no descriptor number is reused under the handler.
int gPipe[2] = {-1, -1};

void OnSignalArrived(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);  // a full pipe has one pending already
  errno = saved;
}

}  // namespace

void StopOnSignals::Install() {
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

StopOnSignals::StopOnSignals(std::function<void()> action) : action_(std::move(action)) {
  Install();
  if (gPipe[0] < 0) return;  // no pipe: the signals keep their default action
  notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char bytes[64];
    while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (action_) action_();
  });
}

}  // namespace monitor::station
