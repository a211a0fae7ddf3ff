#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "logformat/reading.h"
#include "monitor/acquisition/reading_buffer.h"
#include "platform/system_time.h"

// Timer ids of the main dialog window.
inline constexpr int kRefreshTimer = 1;
inline constexpr int kSaveTimer = 2;
inline constexpr int kRefreshMilliseconds = 1000;

// What the recorder needs from the window it runs in.
class RecorderHost {
 public:
  virtual ~RecorderHost() = default;
  // Starts the window timer id, restarting it when it runs already.
  virtual void ArmTimer(int id, int milliseconds) = 0;
  virtual void KillTimer(int id) = 0;
  // The file-name dialog for saves after "9999": the typed name on OK,
  // nullopt when it ends any other way.
  virtual std::optional<std::string> AskFileName() = 0;
};

// The save timer's period for an interval in seconds: an interval below the
// shortest counts as the shortest, and one beyond the timer's range as the
// longest period.
int SaveTimerMilliseconds(int seconds);

// The periodic save: writes the readings newer than the last-saved marker
// (every reading, while the marker is null) into the next data file of the
// current folder, one line at a time, each line handed to the system before
// the next is formatted, and the file synced to the disk after its last line.
// A save with nothing new writes no file; a file that fails keeps its number.
class Recorder {
 public:
  // buffer: the shared buffer (the caller holds its lock, or the reader thread
  // has ended); timeBetweenSaving: the interval setting, read at every arming.
  Recorder(const ReadingBuffer& buffer, const int& timeBetweenSaving, RecorderHost& host);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Makes the current folder the session's log folder: data files go there
  // even when the current folder changes later in the session. Until then
  // they go into the current folder.
  void HoldCurrentFolder();

  // True when nothing needs reporting: written, nothing to write, or the
  // file-name dialog cancelled. False when the file could not be created or a
  // write to it failed; the readings then stay for the next save, which tries
  // the same name again.
  bool SaveReadings();

  // Arms the save timer with the current interval.
  void ArmSaveTimer();

  // Number of the next numbered data file.
  int32_t m_fileNumber = 0;
  // The newest reading already written, or null while none of the buffer's
  // readings has been written.
  const Reading* m_lastSaved = nullptr;
  // The period start written into the next file's header; milliseconds 0.
  platform::SystemTime m_periodStart{};

 private:
  // Readings newer than the marker.
  int32_t UnsavedCount() const;
  // Writes the count newest readings into fd; true when every line got there.
  bool WriteNewReadings(int fd, int32_t count);

  // The session's log folder, held open; AT_FDCWD before the first.
  int folder_;
  const ReadingBuffer& buffer_;
  const int& timeBetweenSaving_;
  RecorderHost& host_;
};

// Now, to the second.
platform::SystemTime CurrentSecond();
