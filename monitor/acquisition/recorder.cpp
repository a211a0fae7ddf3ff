#include "monitor/acquisition/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <exception>

#include "logformat/logformat.h"
#include "monitor/settings/connection_settings.h"
#include "platform/calendar_time.h"
#include "platform/local_clock.h"
#include "platform/regular_file.h"
#include "platform/write_all.h"

namespace {

// Closes the file when the save ends; an error on closing is not reported.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

int SaveTimerMilliseconds(int seconds) {
  if (seconds < settings::kMinTimeBetweenSaving) seconds = settings::kMinTimeBetweenSaving;
  const long long ms = static_cast<long long>(seconds) * 1000;
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

platform::SystemTime CurrentSecond() {
  platform::SystemTime now = platform::Clock().Now();
  now.wMilliseconds = 0;
  return now;
}

Recorder::Recorder(const ReadingBuffer& buffer, const int& timeBetweenSaving, RecorderHost& host)
    : folder_(AT_FDCWD), buffer_(buffer), timeBetweenSaving_(timeBetweenSaving), host_(host) {}

Recorder::~Recorder() {
  if (folder_ != AT_FDCWD) ::close(folder_);
}

void Recorder::HoldCurrentFolder() {
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ != AT_FDCWD) ::close(folder_);
  folder_ = folder >= 0 ? folder : AT_FDCWD;
}

void Recorder::ArmSaveTimer() {
  host_.ArmTimer(kSaveTimer, SaveTimerMilliseconds(timeBetweenSaving_));
}

int32_t Recorder::UnsavedCount() const {
  const int32_t size = buffer_.Size();
  if (m_lastSaved == nullptr) return size;
  int32_t markerAge = 0;
  while (markerAge < size && buffer_.At(markerAge) != m_lastSaved) ++markerAge;
  return markerAge;  // the whole buffer when the marker is not in it
}

bool Recorder::SaveReadings() {
  const int32_t unsaved = UnsavedCount();
  if (unsaved == 0) {
    // No file, and the number stays for the next save that has readings.
    // The period moves on, so that the next file's offsets stay short.
    m_periodStart = CurrentSecond();
    return true;
  }
  host_.KillTimer(kSaveTimer);

  std::string name;
  const bool numbered = m_fileNumber <= logformat::kMaxNumberedFile;
  if (numbered) {
    name = logformat::DataFileName(m_fileNumber);
  } else {
    std::optional<std::string> typed = host_.AskFileName();
    if (!typed) {
      ArmSaveTimer();
      return true;
    }
    name = std::move(*typed);
  }

  // Relative to the session's log folder, whatever is current now. Once that
  // folder is removed, creating a file in it fails instead of going elsewhere.
  const int fd = platform::OpenRegularFileForWriting(folder_, name);
  FileCloser closer(fd);
  const bool result = fd >= 0 && WriteNewReadings(fd, unsaved);
  // A file that failed keeps its number: the next save writes the same name
  // again, from the start, so the numbers have no gaps and no reading is doubled.
  if (result && numbered) ++m_fileNumber;

  m_periodStart = CurrentSecond();
  ArmSaveTimer();
  return result;
}

bool Recorder::WriteNewReadings(int fd, int32_t count) {
  try {
    if (!platform::WriteAll(fd, logformat::HeaderLine(m_periodStart) + std::string(logformat::kLineEnd))) {
      return false;
    }
    // Offsets from the calendar seconds the readings were stamped in: their
    // local times alone are ambiguous in the hour the clocks go back. The
    // period start counts as the viewer will read the header back.
    const platform::CalendarTime start = platform::ToCalendarTime(m_periodStart);
    for (int32_t age = count - 1; age >= 0; --age) {
      const Reading& r = *buffer_.At(age);
      const double offset = logformat::Offset(start, buffer_.SecondsAt(age), r.time.wMilliseconds);
      const std::string line =
          logformat::ReadingLine(offset, r.temperature) + std::string(logformat::kLineEnd);
      if (!platform::WriteAll(fd, line)) return false;
    }
  } catch (const std::exception&) {
    return false;  // a period start the calendar cannot take: kept for the next save
  }
  // On the disk before the marker moves: after a power cut the readings are
  // either in this file or still to be written. A file that cannot be synced
  // counts as not written.
  if (::fdatasync(fd) != 0) return false;
  m_lastSaved = buffer_.At(0);
  return true;
}
