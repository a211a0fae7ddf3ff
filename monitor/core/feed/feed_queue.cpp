/*
 * A mutex guards the items, counters and wake flag, so Push, Front, PopFront and Sleep may run on
 * different threads.
 */
#include "monitor/core/feed/feed_queue.h"

namespace monitor::feed {

void FeedQueue::Push(const Reading& reading, platform::CalendarTime seconds) {
  const std::lock_guard lock(mutex_);
  // With no capacity each reading is only counted as dropped and takes no sequence number.
  if (capacity_ == 0) {
    ++dropped_;
    return;
  }
  if (items_.size() >= capacity_) {
    items_.pop_front();
    ++dropped_;
  }
  items_.push_back({next_++, reading, seconds});
}

std::optional<FeedQueue::Item> FeedQueue::Front() const {
  const std::lock_guard lock(mutex_);
  if (items_.empty()) return std::nullopt;
  return items_.front();
}

void FeedQueue::PopFront(uint64_t sequence) {
  const std::lock_guard lock(mutex_);
  // Front returns a copy, so the sender pops by sequence: if Push dropped that item meanwhile, the
  // newer front stays.
  if (!items_.empty() && items_.front().sequence == sequence) items_.pop_front();
}

size_t FeedQueue::Size() const {
  const std::lock_guard lock(mutex_);
  return items_.size();
}

uint64_t FeedQueue::TakeDropped() {
  const std::lock_guard lock(mutex_);
  const uint64_t n = dropped_;
  dropped_ = 0;
  return n;
}

void FeedQueue::Wake() {
  {
    const std::lock_guard lock(mutex_);
    woken_ = true;
  }
  woke_.notify_one();
}

}  // namespace monitor::feed
