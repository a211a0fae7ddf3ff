/*
 * Reads a folder's numbered data files ahead on worker threads and hands the consumer their
 * headers and reading chunks strictly in file order. Each worker claims the next number under
 * mutex_, appends a Slot to slots_ (so slots_ stays in number order from firstSlot_), opens the
 * file with its own parser and queues chunks there. The consumer, for each number in turn, calls
 * Header, then NextChunk until false, then FileEnd or BytesRead, then Done, which frees the front
 * slot and lets one more file be claimed. With no workers, the same calls read the file on the
 * caller's thread through own_ and ownSlot_.
 */
#include "viewer/core/data/ordered_file_reader.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace viewer {
namespace {

// Chunks a worker may queue for one file before it waits for the consumer:
// with files read ahead, this bounds the memory the readings take twice.
constexpr size_t kQueuedChunks = 4;

// Every kind but Blank and Valid stops the loader's scan, so no file after it needs reading.
bool EndsScan(DataFileHeader::Kind kind) {
  return kind != DataFileHeader::Kind::Blank && kind != DataFileHeader::Kind::Valid;
}

}  // namespace

// window_ is how many claimed files may be held ahead of the oldest not yet Done: 4 per thread,
// e.g. 3 threads give 12.
OrderedFileReader::OrderedFileReader(int dirFd, bool growing, int threads, int fileLimit)
    : dirFd_(dirFd), growing_(growing), limit_(fileLimit), window_(4 * std::max(threads, 1)) {
  // With one thread or none asked for, no worker starts and the consumer's calls read on its own
  // thread.
  if (threads <= 1) return;
  workers_.reserve(static_cast<size_t>(threads));
  try {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for still read every file; with none, the
    // consumer reads them itself.
  }
}

// stop_ set under the lock wakes every waiting worker, even one blocked on a full chunk queue, so
// each join returns.
OrderedFileReader::~OrderedFileReader() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  forWorkers_.notify_all();
  for (std::thread& t : workers_) t.join();
}

// number must lie between firstSlot_ and the last number claimed.
OrderedFileReader::Slot& OrderedFileReader::SlotOf(int number) {
  return slots_[static_cast<size_t>(number - firstSlot_)];
}

std::vector<StoredReading> OrderedFileReader::TakeBuffer() {
  const std::lock_guard lock(mutex_);
  if (spare_.empty()) return {};
  std::vector<StoredReading> buffer = std::move(spare_.back());
  spare_.pop_back();
  return buffer;
}

void OrderedFileReader::Work() {
  DataFileParser parser;
  for (;;) {
    int number = 0;
    Slot* slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      // A worker sleeps until the window has room or no number below limit_ is left to claim.
      forWorkers_.wait(lock,
                       [this] { return stop_ || nextClaim_ >= limit_ || nextClaim_ < firstSlot_ + window_; });
      if (stop_ || nextClaim_ >= limit_) return;
      number = nextClaim_++;
      slot = &slots_.emplace_back();
    }
    ReadFile(parser, number, *slot);
  }
}

void OrderedFileReader::ReadFile(DataFileParser& parser, int number, Slot& slot) {
  try {
    DataFileHeader header = parser.Open(dirFd_, number, growing_);
    const DataFileHeader::Kind kind = header.kind;
    {
      const std::lock_guard lock(mutex_);
      slot.header = std::move(header);
      slot.headerReady = true;
      if (kind != DataFileHeader::Kind::Valid) {
        slot.ended = true;
        slot.bytesRead = slot.header.bytesRead;
      }
      // Lowering limit_ stops further claims, and Header for a later number then gives
      // kPastTheEnd.
      if (EndsScan(kind)) limit_ = std::min(limit_, number + 1);
    }
    forConsumer_.notify_all();
    if (EndsScan(kind)) forWorkers_.notify_all();
    if (kind != DataFileHeader::Kind::Valid) return;

    for (;;) {
      // A buffer the consumer gave back is reused, keeping its capacity.
      std::vector<StoredReading> buffer = TakeBuffer();
      ChunkEnd end = ChunkEnd::FileDone;
      bool outOfMemory = false;
      try {
        end = parser.ReadChunk(buffer);
      } catch (const std::bad_alloc&) {
        outOfMemory = true;
      }
      {
        std::unique_lock lock(mutex_);
        // At most kQueuedChunks wait per file; the worker holds its parsed chunk here until the
        // consumer takes one.
        forWorkers_.wait(lock, [&] { return stop_ || slot.chunks.size() < kQueuedChunks; });
        if (stop_) return;
        if (!buffer.empty()) {
          slot.chunks.push_back({std::move(buffer), parser.bytesRead()});
        } else if (buffer.capacity() > 0) {
          spare_.push_back(std::move(buffer));
        }
        if (outOfMemory || end != ChunkEnd::Full) {
          slot.ended = true;
          slot.end = outOfMemory                         ? End::OutOfMemory
                     : end == ChunkEnd::CalendarRejected ? End::CalendarRejected
                                                         : End::FileDone;
          slot.bytesRead = parser.bytesRead();
        }
      }
      forConsumer_.notify_all();
      if (outOfMemory || end != ChunkEnd::Full) return;
    }
  } catch (...) {
    {
      // The exception is kept for the consumer, who gets it rethrown from Header or NextChunk, and
      // the scan ends at this file.
      const std::lock_guard lock(mutex_);
      slot.error = std::current_exception();
      slot.headerReady = true;
      slot.ended = true;
      limit_ = std::min(limit_, number + 1);
    }
    forConsumer_.notify_all();
    forWorkers_.notify_all();
  }
}

const DataFileHeader& OrderedFileReader::Header(int number) {
  // No workers: the file is opened now, and ownSlot_ is reset for it.
  if (workers_.empty()) {
    ownSlot_ = Slot{};
    ownSlot_.header = own_.Open(dirFd_, number, growing_);
    ownSlot_.headerReady = true;
    ownSlot_.bytesRead = ownSlot_.header.bytesRead;
    ownSlot_.ended = ownSlot_.header.kind != DataFileHeader::Kind::Valid;
    return ownSlot_.header;
  }
  std::unique_lock lock(mutex_);
  // Its kind is Missing, which the loader takes as the end of the scan.
  static const DataFileHeader kPastTheEnd;
  forConsumer_.wait(lock,
                    [&] { return number >= limit_ || (nextClaim_ > number && SlotOf(number).headerReady); });
  if (nextClaim_ <= number || !SlotOf(number).headerReady) return kPastTheEnd;
  const Slot& slot = SlotOf(number);
  if (slot.error) std::rethrow_exception(slot.error);
  return slot.header;
}

bool OrderedFileReader::NextChunk(int number, ReadingChunk& chunk) {
  chunk.readings.clear();
  if (workers_.empty()) {
    if (ownSlot_.ended) return false;
    ChunkEnd end = ChunkEnd::FileDone;
    try {
      end = own_.ReadChunk(chunk.readings);
    } catch (const std::bad_alloc&) {
      ownSlot_.ended = true;
      ownSlot_.end = End::OutOfMemory;
      return false;
    }
    chunk.bytesRead = own_.bytesRead();
    if (end != ChunkEnd::Full) {
      ownSlot_.ended = true;
      ownSlot_.end = end == ChunkEnd::CalendarRejected ? End::CalendarRejected : End::FileDone;
      ownSlot_.bytesRead = own_.bytesRead();
    }
    return !chunk.readings.empty();
  }
  {
    std::unique_lock lock(mutex_);
    // The chunk handed out last time goes back to spare_ for a worker to refill.
    if (chunk.readings.capacity() > 0) spare_.push_back(std::move(chunk.readings));
    chunk.readings = {};
    Slot& slot = SlotOf(number);
    forConsumer_.wait(lock, [&] { return !slot.chunks.empty() || slot.ended; });
    if (slot.chunks.empty()) {
      if (slot.error) std::rethrow_exception(slot.error);
      return false;
    }
    chunk = std::move(slot.chunks.front());
    slot.chunks.pop_front();
  }
  // Wakes a worker that waits for room in this file's queue.
  forWorkers_.notify_all();
  return true;
}

OrderedFileReader::End OrderedFileReader::FileEnd(int number) const {
  if (workers_.empty()) return ownSlot_.end;
  const std::lock_guard lock(mutex_);
  return slots_[static_cast<size_t>(number - firstSlot_)].end;
}

uint64_t OrderedFileReader::BytesRead(int number) const {
  if (workers_.empty()) return ownSlot_.bytesRead;
  const std::lock_guard lock(mutex_);
  return slots_[static_cast<size_t>(number - firstSlot_)].bytesRead;
}

void OrderedFileReader::Done(int number) {
  if (workers_.empty()) return;
  {
    std::unique_lock lock(mutex_);
    // Waits until the worker has finished this file; the front slot is then released, so number
    // must be the oldest file not yet Done.
    forConsumer_.wait(lock, [&] { return SlotOf(number).ended; });
    for (ReadingChunk& c : slots_.front().chunks) {
      c.readings.clear();
      spare_.push_back(std::move(c.readings));
    }
    slots_.pop_front();
    ++firstSlot_;
  }
  forWorkers_.notify_all();
}

}  // namespace viewer
