/*
 * Sends desktop notifications from a worker thread. Notify queues a message under the mutex and
 * wakes Run, which takes messages one at a time and makes a blocking Notify call on the session
 * bus with a time-out. The thread starts with the first queued message and ends only in the
 * destructor, which sets stopping_ and joins it. lastId_ and failureTold_ are touched only by that
 * thread, so they need no lock.
 */
#include "monitor/core/notify/desktop_notifier.h"

#include <sys/stat.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>
#include <cstdlib>
#include <string>

#include "monitor/resources/resource_ids.h"
#include "platform/session_record.h"

namespace monitor {

namespace {

constexpr int kCallTimeoutMs = 3000;
// A queue that grows past this while the bus is hung keeps only the newest.
constexpr size_t kMaxQueued = 16;

}  // namespace

// Messages still queued are dropped, so the join waits at most for the call in progress, which
// kCallTimeoutMs bounds.
DesktopNotifier::~DesktopNotifier() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool DesktopNotifier::SessionBusConfigured() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat st {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void DesktopNotifier::Notify(const QString& summary, const QString& body, bool urgent) {
  if (!SessionBusConfigured()) return;
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    // With 16 already waiting, the oldest goes, so the 17th message pushes out the first.
    if (queue_.size() >= kMaxQueued) queue_.pop_front();
    queue_.push_back({summary, body, urgent});
    // The thread is started under the lock, so two callers cannot both start it.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void DesktopNotifier::Run() {
  for (;;) {
    Message message;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      message = std::move(queue_.front());
      queue_.pop_front();
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
      // The message is dropped. Only the first failure in a row is recorded, until a successful
      // reply resets failureTold_.
      if (!failureTold_) {
        failureTold_ = true;
        platform::RecordEvent(kProgramName,
                              "notifications: no session bus: " + bus.lastError().message().toStdString());
      }
      continue;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(message.urgent ? 2 : 1)));
    hints.insert(QStringLiteral("category"), QStringLiteral("device"));
    // The arguments follow the Notify signature: application name, replaces id (the last id, so
    // the previous notification is replaced), icon, summary, body, no actions, hints, and -1 for
    // the server's default expiry.
    call << QString::fromLatin1(kProgramName) << static_cast<uint>(lastId_)
         << QStringLiteral("dialog-warning") << message.summary << message.body << QStringList() << hints
         << static_cast<int>(-1);
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.isValid()) {
      lastId_ = reply.value();
      failureTold_ = false;
    } else if (!failureTold_) {
      // No notification service is no fault: the alarm is on the screen and on stderr anyway.
      failureTold_ = true;
      platform::RecordEvent(kProgramName, "notifications: " + reply.error().message().toStdString());
    }
  }
}

}  // namespace monitor
