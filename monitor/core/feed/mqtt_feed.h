#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "monitor/core/feed/feed_address.h"
#include "monitor/core/feed/feed_credentials.h"
#include "monitor/core/feed/feed_queue.h"
#include "monitor/core/feed/reading_feed.h"

struct mosquitto;

namespace monitor::feed {

// How the feed is set up: the monitor's stored values or the recorder's options.
struct FeedSettings {
  std::string url;              // mqtt://HOST[:PORT]/TOPIC or mqtts://...; empty: no feed
  std::string caFile;           // TLS: the CA certificates to trust; empty: the system's
  std::string credentialsFile;  // user name and password; empty: none
};

// Readings held while the broker cannot take them: a day at ten readings a
// second, and some more (about 32 MB at most).
inline constexpr size_t kQueueCapacity = 1'000'000;

// The live feed to an MQTT broker (libmosquitto): each reading one message
// at QoS 1 on the topic, in order; the state retained on TOPIC/status, with
// the last will "offline". A thread of its own connects, sends and
// reconnects; Publish only queues, so a broker that is down, slow or
// restarted never holds up the reader or a save. Everything goes to the
// session record on stderr.
class MqttFeed final : public ReadingFeed {
 public:
  struct Config {
    FeedAddress address;
    std::string caFile;
    std::optional<Credentials> credentials;
    size_t capacity = kQueueCapacity;
  };

  // Checks the settings (address, credentials file, CA file) and starts the
  // feed; nothing, with the reason in error, when they do not hold.
  static std::unique_ptr<MqttFeed> Create(const FeedSettings& settings, std::string& error);

  explicit MqttFeed(Config config);
  ~MqttFeed() override;  // Finish without waiting
  MqttFeed(const MqttFeed&) = delete;
  MqttFeed& operator=(const MqttFeed&) = delete;

  void Publish(const Reading& reading, platform::CalendarTime seconds) override;
  void SetStatus(const char* status) override;

  // Sends what is queued and the last status for at most timeout, then
  // disconnects and ends the thread. What could not be sent is counted on stderr.
  void Finish(std::chrono::milliseconds timeout);

  // Readings queued, not yet handed to the connection.
  size_t Queued() const { return queue_.Size(); }

 private:
  void Run();
  bool Connect(mosquitto* m, bool first);
  void SendQueued(mosquitto* m);
  void ReportDropped(bool finished);
  std::string Where() const;

  static void OnConnect(mosquitto*, void* self, int rc);
  static void OnDisconnect(mosquitto*, void* self, int rc);
  static void OnPublish(mosquitto*, void* self, int mid);

  const Config config_;
  const std::string statusTopic_;
  FeedQueue queue_;
  std::mutex statusMutex_;
  std::string status_;      // the state to retain
  bool statusSent_ = true;  // status_ has been handed to the connection
  std::atomic<bool> finishing_{false};
  std::chrono::steady_clock::time_point finishBy_{};
  std::thread thread_;

  // Only the feed's thread touches these.
  bool connected_ = false;  // CONNACK received on the current connection
  int inFlight_ = 0;        // sent at QoS 1, not yet acknowledged
  bool outageReported_ = false;
  bool dropping_ = false;
  uint64_t droppedTotal_ = 0;
};

}  // namespace monitor::feed
