#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "monitor/core/acquisition/reading_buffer.h"
#include "platform/system_time.h"

namespace monitor {

// The most readings one data file takes: a backlog larger than this is
// written as a run of files.
inline constexpr int32_t kMaxReadingsPerFile = 65536;
// A file that finds no room is tried again with half its readings, down to
// this many, so that whatever room there is gets used.
inline constexpr int32_t kFewestReadingsPerTry = 4;

// Writes data files: slices of the buffer's newest readings into named files
// of a folder. When and under which names is the caller's choice.
class Recorder {
 public:
  // buffer: the shared buffer (the caller holds its lock, or the reader thread
  // has ended).
  explicit Recorder(const ReadingBuffer& buffer) : buffer_(buffer) {}

  // Writes count readings, oldest first, starting at the one of oldestAge,
  // under the header of header, as name relative to the folder held open as
  // folderFd. The file is whole or absent: written under a temporary name,
  // synced, renamed over name, the folder synced. True when all of it is on
  // the disk; false, errno telling why, when name is refused (a link, a FIFO,
  // a folder or a file with other hard links in the way: left as it is), or
  // the file could not be written; name then holds what it held before.
  bool Write(int folderFd, const std::string& name, int32_t oldestAge, int32_t count,
             const platform::SystemTime& header) const;
  // The count newest readings.
  bool Write(int folderFd, const std::string& name, int32_t count, const platform::SystemTime& header) const {
    return Write(folderFd, name, count - 1, count, header);
  }

  struct RunResult {
    int32_t saved = 0;     // the oldest readings now on the disk
    bool stopped = false;  // nextName gave no name
    bool failed = false;   // a file could not be written; errno in error
    int error = 0;
  };
  // Writes the count newest readings, oldest first, as a run of files of at
  // most kMaxReadingsPerFile readings. nextName names each file (nullopt
  // stops the run); fileDone(newestAge) follows each file that is in place.
  // The first file's header is periodStart, unless its first reading is
  // older (a backlog) or there is none: then, as for every later file, the
  // second of its first reading, so that offsets stay short and positive. A
  // file with no room is tried again under the same name with half the
  // readings, down to kFewestReadingsPerTry; any other failure ends the run.
  RunResult WriteRun(int folderFd, int32_t count, const std::optional<platform::SystemTime>& periodStart,
                     const std::function<std::optional<std::string>()>& nextName,
                     const std::function<void(int32_t newestAge)>& fileDone) const;

 private:
  bool WriteLines(int fd, int32_t oldestAge, int32_t count, const platform::SystemTime& header) const;
  platform::SystemTime HeaderFor(int32_t oldestAge,
                                 const std::optional<platform::SystemTime>& periodStart) const;

  const ReadingBuffer& buffer_;
};

// Now, to the second.
platform::SystemTime CurrentSecond();

}  // namespace monitor
