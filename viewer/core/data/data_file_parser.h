#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/calendar_time.h"
#include "viewer/core/data/stored_reading.h"
#include "viewer/core/data/text_file.h"

namespace viewer {

// What the first line of a numbered data file says, read the way the loader
// reads it.
struct DataFileHeader {
  enum class Kind {
    Missing,     // the file cannot be opened: the scan ends before it
    Unfinished,  // a growing folder's newest file with its header still being written
    Blank,       // nothing in the first line (an empty file too): the file adds nothing
    NoDot,       // something, but no ".": the scan ends quietly
    Malformed,   // a "." but a field fails its check: the format error
    Valid,
  };
  Kind kind = Kind::Missing;
  std::string firstLine;                       // as read, before any trimming
  platform::SystemTime time{};                 // Valid: the header's date-time
  std::optional<platform::CalendarTime> base;  // Valid and placed by the calendar
  std::string rejected;                        // Valid but not placed: the calendar's reason
  uint64_t bytesRead = 0;                      // read from the file with the first line
};

// Why DataFileParser::ReadChunk returned.
enum class ChunkEnd {
  Full,              // the chunk is full; more may follow
  FileDone,          // the end of the file, a line cut short, or an overlong line
  CalendarRejected,  // a data line in a file whose header the calendar cannot place
};

// Reads one numbered data file of a log folder at a time: its header, then
// its readings a chunk at a time, exactly as a line-by-line read of the file
// into the document would place them. One parser per thread; it owns its
// read buffer and reuses it for every file.
class DataFileParser {
 public:
  // Readings a chunk holds at most. It divides the loader's progress step,
  // so a chunk's end falls on every step.
  static constexpr size_t kChunkReadings = size_t{1} << 14;

  // Opens data file `number` in the open folder dirFd and reads its header.
  // growing: the folder may be being written (see LoadLogFolder).
  DataFileHeader Open(int dirFd, int number, bool growing);

  // Appends the file's next readings to `into` (its old content kept), at most
  // kChunkReadings of them, and says why it stopped. Only after Open gave a
  // Valid header. Throws std::bad_alloc when the chunk's room cannot be had.
  ChunkEnd ReadChunk(std::vector<StoredReading>& into);

  // Bytes read from the current file so far.
  uint64_t bytesRead() const { return reader_.bytesRead(); }

 private:
  bool HasSuccessor() const;

  TextLineReader reader_;
  InputFile file_;
  int dirFd_ = -1;
  int number_ = 0;
  bool growing_ = false;
  std::optional<platform::CalendarTime> base_;
};

}  // namespace viewer
