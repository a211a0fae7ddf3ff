#pragma once
#include <cstdint>
#include <string>

#include "monitor/acquisition/reading_buffer.h"
#include "platform/system_time.h"

// The save timer's period for an interval in seconds: an interval below the
// shortest counts as the shortest, and one beyond the timer's range as the
// longest period.
int SaveTimerMilliseconds(int seconds);

// Writes data files: a slice of the buffer's newest readings into one named
// file of a folder. When and under which name is the session's choice.
class Recorder {
 public:
  // buffer: the shared buffer (the caller holds its lock, or the reader thread
  // has ended).
  explicit Recorder(const ReadingBuffer& buffer) : buffer_(buffer) {}

  // Writes the count newest readings, oldest first, under the header of
  // periodStart into name, relative to the folder held open as folderFd:
  // created, or emptied when it exists. Each line is handed to the system
  // before the next is formatted, and the file synced to the disk after its
  // last line. True when all of it is on the disk; false, errno telling why
  // where the system gave a reason, when the file could not be created (a
  // link, a FIFO or a folder in the way among the reasons) or a write or the
  // sync failed: what was written stays.
  bool Write(int folderFd, const std::string& name, int32_t count,
             const platform::SystemTime& periodStart) const;

 private:
  bool WriteLines(int fd, int32_t count, const platform::SystemTime& periodStart) const;

  const ReadingBuffer& buffer_;
};

// Now, to the second.
platform::SystemTime CurrentSecond();
