#pragma once
#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/child_process.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// A port on 127.0.0.1 that was free a moment ago.
inline int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
    ::close(s);
    throw std::runtime_error("no free port");
  }
  ::close(s);
  return ntohs(a.sin_port);
}

inline bool Accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// Debian's mosquitto broker on 127.0.0.1, started and stopped by the test,
// keeping its state (sessions, queued messages, retained ones) across a
// restart in the folder given. extra: more lines of its configuration.
class MqttBroker {
 public:
  MqttBroker(const std::string& folder, const std::string& extra = "") : folder_(folder), port_(FreePort()) {
    std::string conf = "listener " + std::to_string(port_) +
                       " 127.0.0.1\npersistence true\npersistence_location " + folder +
                       "/\nlog_dest stderr\n" + extra;
    if (::geteuid() == 0) conf += "user root\n";  // its files are in a folder only we may enter
    if (extra.find("allow_anonymous") == std::string::npos) conf += "allow_anonymous true\n";
    WriteFileBytes(folder + "/mosquitto.conf", conf);
    Start();
  }
  ~MqttBroker() { Stop(); }
  int Port() const { return port_; }
  void Start() {
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/sbin/mosquitto", "-c", folder_ + "/mosquitto.conf"}, folder_,
        std::vector<std::pair<std::string, std::string>>{}, folder_ + "/broker.log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Accepts(port_)) {
      if (std::chrono::steady_clock::now() > deadline || process_->Ended()) {
        throw std::runtime_error("the broker did not start: " + process_->Output());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Ends it as a service manager would, so that it saves its state.
  void Stop() {
    if (!process_) return;
    process_->Signal(SIGTERM);
    process_->Wait(20000);
    process_.reset();
  }
  std::string Log() const { return ReadFileBytes(folder_ + "/broker.log"); }

 private:
  std::string folder_;
  int port_;
  std::unique_ptr<ChildProcess> process_;
};

// A subscriber that keeps its session on the broker (so that nothing sent
// while it reconnects is lost to it) and collects what arrives, in order.
class Subscriber {
 public:
  struct Message {
    std::string topic;
    std::string payload;
    bool retained = false;
  };
  struct Tls {
    std::string caFile;
    std::string user;
    std::string password;
  };

  Subscriber(int port, const std::string& topic, const Tls* tls = nullptr) : topic_(topic) {
    mosquitto_lib_init();
    m_ = mosquitto_new("quorrel-test-subscriber", false, this);
    if (tls) {
      mosquitto_tls_set(m_, tls->caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
      mosquitto_username_pw_set(m_, tls->user.c_str(), tls->password.c_str());
    }
    mosquitto_reconnect_delay_set(m_, 1, 1, false);
    mosquitto_connect_callback_set(m_, [](mosquitto* m, void* self, int rc) {
      if (rc != 0) return;
      auto* s = static_cast<Subscriber*>(self);
      mosquitto_subscribe(m, nullptr, s->topic_.c_str(), 1);
      mosquitto_subscribe(m, nullptr, (s->topic_ + "/status").c_str(), 1);
    });
    mosquitto_subscribe_callback_set(m_, [](mosquitto*, void* self, int, int, const int*) {
      auto* s = static_cast<Subscriber*>(self);
      const std::lock_guard lock(s->mutex_);
      ++s->subscribed_;
      s->changed_.notify_all();
    });
    mosquitto_message_callback_set(m_, [](mosquitto*, void* self, const mosquitto_message* msg) {
      auto* s = static_cast<Subscriber*>(self);
      const std::lock_guard lock(s->mutex_);
      s->messages_.push_back(
          {msg->topic,
           std::string(static_cast<const char*>(msg->payload), static_cast<size_t>(msg->payloadlen)),
           msg->retain});
      s->changed_.notify_all();
    });
    if (mosquitto_connect(m_, "127.0.0.1", port, 10) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(m_) != MOSQ_ERR_SUCCESS) {
      throw std::runtime_error("the subscriber cannot connect");
    }
  }
  ~Subscriber() {
    mosquitto_disconnect(m_);
    // Waits for the loop thread, which ends with the disconnection: a
    // cancelled one may hold the client's lock when it is destroyed.
    mosquitto_loop_stop(m_, false);
    mosquitto_destroy(m_);
  }
  // Waits until the condition holds for the messages so far; false on time-out.
  template <typename Condition>
  bool WaitFor(Condition condition, int timeoutMs) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return condition(messages_); });
  }
  bool WaitSubscribed(int timeoutMs) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return subscribed_ >= 2; });
  }
  std::vector<Message> Messages() {
    const std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  std::string topic_;
  mosquitto* m_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Message> messages_;
  int subscribed_ = 0;
};

}  // namespace testing_support
