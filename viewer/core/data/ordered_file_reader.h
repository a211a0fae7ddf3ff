#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "viewer/core/data/data_file_parser.h"

namespace viewer {

// A run of one file's readings as the loader receives it.
struct ReadingChunk {
  std::vector<StoredReading> readings;
  uint64_t bytesRead = 0;  // read from the file when the chunk was complete
};

// Parses the numbered data files of a folder "0000", "0001", ... on several
// threads at once and hands their headers and readings to one consumer in
// number order, each file as DataFileParser reads it alone. Workers run
// ahead of the consumer by a bounded number of files and chunks, and stop
// at the first file that ends the scan; whatever they read past the point
// where the consumer stops is dropped. With one thread the consumer's own
// thread reads each file when it asks for it, and no thread is started.
// The destructor stops the workers and joins them.
class OrderedFileReader {
 public:
  // threads: how many files are read at once (at least 1).
  OrderedFileReader(int dirFd, bool growing, int threads, int fileLimit);
  ~OrderedFileReader();
  OrderedFileReader(const OrderedFileReader&) = delete;
  OrderedFileReader& operator=(const OrderedFileReader&) = delete;

  // File `number`'s header; files are asked for in turn, from 0, each after
  // Done of the one before.
  const DataFileHeader& Header(int number);
  // The file's next chunk of readings into `chunk` (whose earlier buffer is
  // taken back for reuse); false when the file has no more, and End tells
  // why. Rethrows what reading the file threw.
  bool NextChunk(int number, ReadingChunk& chunk);
  // Why the file's readings ended: FileDone or CalendarRejected; OutOfMemory
  // when a chunk's room could not be had. Valid once NextChunk gave false.
  enum class End { FileDone, CalendarRejected, OutOfMemory };
  End FileEnd(int number) const;
  // Bytes read from the file in all; valid once NextChunk gave false.
  uint64_t BytesRead(int number) const;
  // The consumer has finished with the file.
  void Done(int number);

 private:
  struct Slot {
    bool headerReady = false;
    DataFileHeader header;
    std::deque<ReadingChunk> chunks;
    bool ended = false;  // no chunk follows those queued
    End end = End::FileDone;
    uint64_t bytesRead = 0;
    std::exception_ptr error;
  };

  void Work();
  void ReadFile(DataFileParser& parser, int number, Slot& slot);
  Slot& SlotOf(int number);
  std::vector<StoredReading> TakeBuffer();

  const int dirFd_;
  const bool growing_;
  int limit_;  // no file from this number on is read
  // One thread: the consumer's own parser.
  DataFileParser own_;
  Slot ownSlot_;

  mutable std::mutex mutex_;
  std::condition_variable forConsumer_;
  std::condition_variable forWorkers_;
  bool stop_ = false;
  int nextClaim_ = 0;
  int firstSlot_ = 0;                              // the number of slots_.front()
  std::deque<Slot> slots_;                         // files claimed and not yet done, in number order
  int window_ = 0;                                 // files read ahead of the consumer at most
  std::vector<std::vector<StoredReading>> spare_;  // chunk buffers to reuse
  std::vector<std::thread> workers_;
};

}  // namespace viewer
