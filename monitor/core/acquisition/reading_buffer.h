#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "logformat/reading.h"
#include "platform/calendar_time.h"

namespace monitor {

// First-in first-out store of readings in blocks of 256, addressed by age
// (0 = newest). A reading never moves while it is held, so a pointer to it
// stays valid until it is dropped or the buffer is cleared. No locking of its own.
class ReadingBuffer {
 public:
  static constexpr int kBlockSize = 256;

  ReadingBuffer();
  ReadingBuffer(const ReadingBuffer&) = delete;
  ReadingBuffer& operator=(const ReadingBuffer&) = delete;

  // seconds: the calendar second the reading was stamped in. The local
  // date-time alone cannot tell the two passes of the hour the clocks go back.
  void PushBack(const Reading& r, platform::CalendarTime seconds);
  // For a reading without its calendar second: its local time converted
  // (0 when the conversion rejects it).
  void PushBack(const Reading& r);
  // Removes the oldest reading; only while Size() > 0.
  void DropOldest();
  int32_t Size() const;
  // The reading of that age, 0 <= age < Size().
  const Reading* At(int32_t age) const;
  // The calendar second of the reading of that age.
  platform::CalendarTime SecondsAt(int32_t age) const;
  void Clear();

  // Readings pushed since the buffer was made, whatever was dropped or
  // cleared since: a change tells that new readings came.
  uint64_t TotalPushed() const { return pushed_; }

  int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }

 private:
  struct Block {
    std::array<Reading, kBlockSize> readings;
    std::array<platform::CalendarTime, kBlockSize> seconds;
  };
  struct Slot {
    Block* block;
    size_t index;
  };
  Slot SlotAt(int32_t age) const;
  // The newest block first, the oldest last.
  std::vector<std::unique_ptr<Block>> blocks_;
  int32_t fill_ = 0;     // readings in the newest block
  int32_t dropped_ = 0;  // readings already removed from the oldest block
  uint64_t pushed_ = 0;
};

}  // namespace monitor
