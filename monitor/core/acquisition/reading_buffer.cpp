/*
 * Stores readings in fixed 256-slot blocks held by pointer, newest block first. PushBack fills the
 * front block upward and opens a new one when it is full. DropOldest counts readings off the back
 * block and frees that block when all are gone. SlotAt maps an age to a block and index from fill_
 * and dropped_.
 */
#include "monitor/core/acquisition/reading_buffer.h"

#include <cassert>
#include <stdexcept>

namespace monitor {

ReadingBuffer::ReadingBuffer() { blocks_.push_back(std::make_unique<Block>()); }

void ReadingBuffer::PushBack(const Reading& r) {
  platform::CalendarTime seconds = 0;
  try {
    seconds = platform::ToCalendarTime(r.time);
  } catch (const std::invalid_argument&) {
  }
  PushBack(r, seconds);
}

void ReadingBuffer::PushBack(const Reading& r, platform::CalendarTime seconds) {
  ++pushed_;
  Block& block = *blocks_.front();
  block.readings[static_cast<size_t>(fill_)] = r;
  block.seconds[static_cast<size_t>(fill_)] = seconds;
  if (++fill_ == kBlockSize) {
    // Only pointers shift in the vector, so stored readings keep their addresses, and fill_ stays
    // within 0..255.
    blocks_.insert(blocks_.begin(), std::make_unique<Block>());
    fill_ = 0;
  }
}

void ReadingBuffer::DropOldest() {
  assert(Size() > 0);
  if (++dropped_ == kBlockSize) {
    blocks_.pop_back();
    dropped_ = 0;
  }
}

int32_t ReadingBuffer::Size() const {
  // Example: three blocks, fill_ 10 and dropped_ 4 give 768 - 256 + 10 - 4 = 518.
  return kBlockSize * static_cast<int32_t>(blocks_.size()) - kBlockSize + fill_ - dropped_;
}

ReadingBuffer::Slot ReadingBuffer::SlotAt(int32_t age) const {
  assert(age >= 0 && age < Size());
  if (age < fill_) return {blocks_.front().get(), static_cast<size_t>(fill_ - 1 - age)};
  // Example with fill_ 3: age 0 is index 2 of the front block, and age 3 gives rest 0, the last
  // slot of block 1.
  const int32_t rest = age - fill_;  // counted back from the end of the second block
  const size_t block = 1 + static_cast<size_t>(rest / kBlockSize);
  return {blocks_[block].get(), static_cast<size_t>(kBlockSize - 1 - rest % kBlockSize)};
}

const Reading* ReadingBuffer::At(int32_t age) const {
  const Slot slot = SlotAt(age);
  return &slot.block->readings[slot.index];
}

platform::CalendarTime ReadingBuffer::SecondsAt(int32_t age) const {
  const Slot slot = SlotAt(age);
  return slot.block->seconds[slot.index];
}

void ReadingBuffer::Clear() {
  blocks_.clear();
  fill_ = 0;
  dropped_ = 0;
  blocks_.push_back(std::make_unique<Block>());
}

}  // namespace monitor
