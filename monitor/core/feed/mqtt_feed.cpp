/*
 * Sends queued readings to an MQTT broker from one thread of its own. Publish and SetStatus, on
 * the callers' threads, only fill the FeedQueue or set the status under statusMutex_, then wake
 * the thread. Run connects with growing retry pauses, sends the status and then readings up to
 * kWindow unacknowledged, and drives mosquitto_loop, whose callbacks update connected_ and
 * inFlight_ on that same thread. Finish sets a deadline and finishing_, after which Run drains,
 * disconnects and returns so the join can end.
 */
#include "monitor/core/feed/mqtt_feed.h"

#include <mosquitto.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "monitor/core/feed/feed_payload.h"
#include "monitor/resources/resource_ids.h"
#include "platform/session_record.h"

namespace monitor::feed {
namespace {

// Messages sent and not yet acknowledged at once: enough to keep a slow link
// busy, few enough that a connection lost holds back little for resending.
constexpr int kWindow = 100;
constexpr int kKeepAliveSeconds = 30;
// Retry pauses double after each failure (1, 2, 4, 8 s, then 8 s on) and fall back to 1 s once
// connected.
constexpr std::chrono::seconds kFirstRetry{1};
constexpr std::chrono::seconds kLongestRetry{8};

void Record(const std::string& what) { platform::RecordEvent(kProgramName, "feed: " + what); }

void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

}  // namespace

std::unique_ptr<MqttFeed> MqttFeed::Create(const FeedSettings& settings, std::string& error) {
  Config config;
  std::optional<FeedAddress> address = ParseFeedAddress(settings.url, error);
  if (!address) return nullptr;
  config.address = std::move(*address);
  if (!settings.credentialsFile.empty()) {
    config.credentials = ReadCredentials(settings.credentialsFile, error);
    if (!config.credentials) return nullptr;
  }
  if (!settings.caFile.empty()) {
    if (!config.address.tls) {
      error = "a CA file is for mqtts:// addresses only";
      return nullptr;
    }
    if (::access(settings.caFile.c_str(), R_OK) != 0) {
      error = settings.caFile + ": " + std::strerror(errno);
      return nullptr;
    }
    config.caFile = settings.caFile;
  }
  return std::make_unique<MqttFeed>(std::move(config));
}

// config_ is declared before statusTopic_ and queue_, so both can be built from it. The thread
// starts last, once every member exists.
MqttFeed::MqttFeed(Config config)
    : config_(std::move(config)), statusTopic_(config_.address.topic + "/status"), queue_(config_.capacity) {
  InitLibrary();
  thread_ = std::thread([this] { Run(); });
}

// A zero timeout still lets a connected thread disconnect cleanly, waiting up to one second more.
MqttFeed::~MqttFeed() { Finish(std::chrono::milliseconds(0)); }

void MqttFeed::Publish(const Reading& reading, platform::CalendarTime seconds) {
  queue_.Push(reading, seconds);
}

void MqttFeed::SetStatus(const char* status) {
  {
    const std::lock_guard lock(statusMutex_);
    // status_ is a string, so this compares text: setting the same status again sends nothing.
    if (status_ == status) return;
    status_ = status;
    statusSent_ = false;
  }
  queue_.Wake();
}

void MqttFeed::Finish(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return;
  // finishBy_ is written before finishing_ is set, and Run reads it only after seeing finishing_.
  finishBy_ = std::chrono::steady_clock::now() + timeout;
  finishing_ = true;
  queue_.Wake();
  thread_.join();
}

std::string MqttFeed::Where() const {
  return config_.address.host + ":" + std::to_string(config_.address.port);
}

void MqttFeed::OnConnect(mosquitto*, void* self, int rc) {
  auto* feed = static_cast<MqttFeed*>(self);
  // A refused CONNACK leaves connected_ false, and it is recorded only once until a connection
  // succeeds.
  if (rc != 0) {
    if (!feed->outageReported_) {
      feed->outageReported_ = true;
      Record("the broker at " + feed->Where() + " refused the connection: " + mosquitto_connack_string(rc));
    }
    return;
  }
  feed->connected_ = true;
  feed->outageReported_ = false;
  Record("connected to " + feed->Where());
  // A broker started again has lost the retained state.
  const std::lock_guard lock(feed->statusMutex_);
  // Each connection marks the status unsent so it goes out again, unless none has been set.
  feed->statusSent_ = feed->status_.empty();
}

void MqttFeed::OnDisconnect(mosquitto*, void* self, int) { static_cast<MqttFeed*>(self)->connected_ = false; }

void MqttFeed::OnPublish(mosquitto*, void* self, int) {
  auto* feed = static_cast<MqttFeed*>(self);
  if (feed->inFlight_ > 0) --feed->inFlight_;
}

bool MqttFeed::Connect(mosquitto* m, bool first) {
  // The first attempt gives host, port and keep-alive, and later attempts reuse them through
  // reconnect.
  const int rc = first ? mosquitto_connect_async(m, config_.address.host.c_str(), config_.address.port,
                                                 kKeepAliveSeconds)
                       : mosquitto_reconnect_async(m);
  if (rc == MOSQ_ERR_SUCCESS) return true;
  if (!outageReported_) {
    outageReported_ = true;
    Record("cannot reach the broker at " + Where() + ": " +
           (rc == MOSQ_ERR_ERRNO ? std::strerror(errno) : mosquitto_strerror(rc)) +
           "; readings are queued until it is back");
  }
  return false;
}

void MqttFeed::SendQueued(mosquitto* m) {
  {
    std::string status;
    {
      const std::lock_guard lock(statusMutex_);
      // The status is copied under the lock and published outside it, retained at QoS 1 on
      // TOPIC/status.
      if (!statusSent_) status = status_;
    }
    if (!status.empty()) {
      int mid = 0;
      if (mosquitto_publish(m, &mid, statusTopic_.c_str(), static_cast<int>(status.size()), status.data(), 1,
                            true) == MOSQ_ERR_SUCCESS) {
        ++inFlight_;
        const std::lock_guard lock(statusMutex_);
        // If SetStatus changed the status during the publish, the new one stays unsent and goes
        // out on the next pass.
        statusSent_ = status_ == status;
      }
    }
  }
  while (inFlight_ < kWindow) {
    const std::optional<FeedQueue::Item> item = queue_.Front();
    if (!item) break;
    const std::string payload = ReadingPayload(item->reading.time, item->seconds, item->reading.temperature);
    int mid = 0;
    // A failed publish leaves the item queued and ends the pass. An item is popped only after its
    // publish succeeds.
    if (mosquitto_publish(m, &mid, config_.address.topic.c_str(), static_cast<int>(payload.size()),
                          payload.data(), 1, false) != MOSQ_ERR_SUCCESS) {
      break;
    }
    ++inFlight_;
    queue_.PopFront(item->sequence);
  }
}

void MqttFeed::ReportDropped(bool finished) {
  // Records once when dropping starts, and once with the total when it ends: when the feed is
  // connected with the queue under half full, or when the feed finishes.
  const uint64_t dropped = queue_.TakeDropped();
  if (dropped > 0 && !dropping_) {
    dropping_ = true;
    Record("the queue is full (" + std::to_string(config_.capacity) +
           " readings): the oldest are dropped until the broker takes readings again");
  }
  droppedTotal_ += dropped;
  if (dropping_ && (finished || (connected_ && queue_.Size() < config_.capacity / 2))) {
    Record(std::to_string(droppedTotal_) + " readings were dropped from the queue; the log folder has them");
    dropping_ = false;
    droppedTotal_ = 0;
  }
}

void MqttFeed::Run() {
  pthread_setname_np(pthread_self(), "mqtt feed");
  // Uses no client id and a clean session, and this goes to each callback as self.
  mosquitto* m = mosquitto_new(nullptr, true, this);
  if (m == nullptr) {
    Record("cannot set up the MQTT client: " + std::string(std::strerror(errno)));
    return;
  }
  mosquitto_int_option(m, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
  mosquitto_will_set(m, statusTopic_.c_str(), static_cast<int>(std::strlen(kStatusOffline)), kStatusOffline,
                     1, true);
  if (config_.credentials) {
    mosquitto_username_pw_set(m, config_.credentials->user.c_str(), config_.credentials->password.c_str());
  }
  if (config_.address.tls) {
    const int rc = config_.caFile.empty()
                       ? mosquitto_int_option(m, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                       : mosquitto_tls_set(m, config_.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) Record(std::string("TLS set-up failed: ") + mosquitto_strerror(rc));
  }
  mosquitto_connect_callback_set(m, OnConnect);
  mosquitto_disconnect_callback_set(m, OnDisconnect);
  mosquitto_publish_callback_set(m, OnPublish);

  bool socketUp = false;
  bool tried = false;
  bool disconnecting = false;
  auto retry = kFirstRetry;
  auto nextAttempt = std::chrono::steady_clock::now();
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (finishing_) {
      bool statusPending = false;
      {
        const std::lock_guard lock(statusMutex_);
        statusPending = !statusSent_;
      }
      // Drained means nothing is queued, nothing awaits acknowledgement and the status has been
      // sent.
      const bool drained = queue_.Size() == 0 && inFlight_ == 0 && !statusPending;
      if ((drained || now >= finishBy_) && !disconnecting) {
        if (!drained) {
          Record(std::to_string(queue_.Size() + static_cast<size_t>(inFlight_)) +
                 " readings were not sent to the broker; the log folder has them");
        }
        // Without a completed connection there is nothing to disconnect, so the loop ends at once.
        if (!socketUp || !connected_) break;
        disconnecting = true;
        mosquitto_disconnect(m);  // a clean end: the broker keeps "stopped", not the will
      }
      // The loop ends when the disconnect is done, or at most one second past the deadline.
      if (disconnecting && (!socketUp || !connected_ || now >= finishBy_ + std::chrono::seconds(1))) break;
    }
    ReportDropped(false);
    if (!socketUp) {
      if (finishing_ && now >= finishBy_) break;
      if (now < nextAttempt) {
        // Sleeping in steps of at most 100 ms lets finishing_ be noticed, and Wake ends a step at
        // once.
        queue_.Sleep(
            std::min<std::chrono::steady_clock::duration>(nextAttempt - now, std::chrono::milliseconds(100)));
        continue;
      }
      socketUp = Connect(m, !tried);
      tried = true;
      if (!socketUp) {
        nextAttempt = now + retry;
        retry = std::min<std::chrono::seconds>(retry * 2, kLongestRetry);
        continue;
      }
    }
    if (connected_ && !disconnecting) {
      retry = kFirstRetry;
      SendQueued(m);
    }
    // While readings wait and the window has room, the loop does not wait on the socket, so
    // sending goes on at once; otherwise it waits up to 50 ms.
    const int rc = mosquitto_loop(m, connected_ && queue_.Size() > 0 && inFlight_ < kWindow ? 0 : 50, 1);
    if (rc != MOSQ_ERR_SUCCESS) {
      if (connected_ && !disconnecting) Record("lost the connection to " + Where() + "; reconnecting");
      connected_ = false;
      socketUp = false;
      // An error while disconnecting means the connection is gone, which is the end sought.
      if (disconnecting) break;
      // A lost connection is already recorded above; other errors are recorded once per outage.
      if (!outageReported_ && rc != MOSQ_ERR_CONN_LOST) {
        outageReported_ = true;
        Record("cannot reach the broker at " + Where() + ": " +
               (rc == MOSQ_ERR_ERRNO ? std::strerror(errno) : mosquitto_strerror(rc)) +
               "; readings are queued until it is back");
      }
      nextAttempt = std::chrono::steady_clock::now() + retry;
      retry = std::min<std::chrono::seconds>(retry * 2, kLongestRetry);
    }
  }
  ReportDropped(true);
  mosquitto_destroy(m);
}

}  // namespace monitor::feed
