#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "logformat/reading.h"
#include "platform/calendar_time.h"

namespace monitor::feed {

// The readings waiting for the broker, oldest first, in memory and bounded:
// past the capacity the oldest are dropped and counted. One thread adds,
// another sends; adding never waits for the sender beyond a short lock.
// The sender sleeps while it cannot send, whatever is added meanwhile.
class FeedQueue {
 public:
  struct Item {
    uint64_t sequence = 0;  // counts every reading added
    Reading reading;
    platform::CalendarTime seconds = 0;
  };

  explicit FeedQueue(size_t capacity) : capacity_(capacity) {}

  void Push(const Reading& reading, platform::CalendarTime seconds);
  // A copy of the oldest, which stays queued until PopFront.
  std::optional<Item> Front() const;
  // Removes the oldest if it is still the one with that sequence number (a
  // full queue may have dropped it meanwhile).
  void PopFront(uint64_t sequence);
  size_t Size() const;
  // Readings dropped since the last call.
  uint64_t TakeDropped();
  // Waits until the time is up or Wake is called.
  template <typename Duration>
  void Sleep(Duration timeout) {
    std::unique_lock lock(mutex_);
    woke_.wait_for(lock, timeout, [&] { return woken_; });
    woken_ = false;
  }
  // Ends a Sleep at once, or the next one.
  void Wake();

 private:
  const size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable woke_;
  std::deque<Item> items_;
  uint64_t next_ = 0;
  uint64_t dropped_ = 0;
  bool woken_ = false;
};

}  // namespace monitor::feed
