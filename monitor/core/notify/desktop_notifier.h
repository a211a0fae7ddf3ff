#pragma once
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace monitor {

// Desktop notifications through org.freedesktop.Notifications on the session
// bus. Notify only queues: a thread of its own connects and sends, so a bus
// or service that is slow or hung never holds up the caller (the user
// interface). Without a session bus, or with no service on it, nothing
// happens; a failure is told once on stderr.
class DesktopNotifier {
 public:
  DesktopNotifier() = default;
  ~DesktopNotifier();  // waits for the send in progress (at most its time-out)
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // urgent: the notification's urgency is critical (an alarm), else normal.
  // Each one replaces the notifier's previous one on the screen.
  void Notify(const QString& summary, const QString& body, bool urgent);

  // True when a session bus may be reached: DBUS_SESSION_BUS_ADDRESS is
  // set, or the runtime folder holds the bus socket. No bus is started.
  static bool SessionBusConfigured();

 private:
  struct Message {
    QString summary;
    QString body;
    bool urgent = false;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Message> queue_;
  bool stopping_ = false;
  std::thread thread_;
  // Only the thread touches these.
  unsigned lastId_ = 0;
  bool failureTold_ = false;
};

}  // namespace monitor
