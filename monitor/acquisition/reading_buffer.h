#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "logformat/reading.h"

// First-in first-out store of readings in blocks of 256, addressed by age
// (0 = newest). A reading never moves while it is held, so a pointer to it
// stays valid until it is dropped or the buffer is cleared. No locking of its own.
class ReadingBuffer {
 public:
  static constexpr int kBlockSize = 256;

  ReadingBuffer();
  ReadingBuffer(const ReadingBuffer&) = delete;
  ReadingBuffer& operator=(const ReadingBuffer&) = delete;

  void PushBack(const Reading& r);
  // Removes the oldest reading; only while Size() > 0.
  void DropOldest();
  int32_t Size() const;
  // The reading of that age, 0 <= age < Size().
  const Reading* At(int32_t age) const;
  void Clear();

  int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }

 private:
  using Block = std::array<Reading, kBlockSize>;
  // The newest block first, the oldest last.
  std::vector<std::unique_ptr<Block>> blocks_;
  int32_t fill_ = 0;     // readings in the newest block
  int32_t dropped_ = 0;  // readings already removed from the oldest block
};
