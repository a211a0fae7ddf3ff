#include "monitor/acquisition/recorder.h"

#include <unistd.h>

#include <climits>
#include <exception>

#include "logformat/logformat.h"
#include "monitor/settings/connection_settings.h"
#include "platform/calendar_time.h"
#include "platform/local_clock.h"
#include "platform/regular_file.h"
#include "platform/unique_fd.h"
#include "platform/write_all.h"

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

bool Recorder::Write(int folderFd, const std::string& name, int32_t count,
                     const platform::SystemTime& periodStart) const {
  const platform::UniqueFd file(platform::OpenRegularFileForWriting(folderFd, name));
  return file.Valid() && WriteLines(file.Get(), count, periodStart);
}

bool Recorder::WriteLines(int fd, int32_t count, const platform::SystemTime& periodStart) const {
  try {
    if (!platform::WriteAll(fd, logformat::HeaderLine(periodStart) + std::string(logformat::kLineEnd))) {
      return false;
    }
    // Offsets from the calendar seconds the readings were stamped in: their
    // local times alone are ambiguous in the hour the clocks go back. The
    // period start counts as the viewer will read the header back.
    const platform::CalendarTime start = platform::ToCalendarTime(periodStart);
    for (int32_t age = count - 1; age >= 0; --age) {
      const Reading& r = *buffer_.At(age);
      const double offset = logformat::Offset(start, buffer_.SecondsAt(age), r.time.wMilliseconds);
      const std::string line =
          logformat::ReadingLine(offset, r.temperature) + std::string(logformat::kLineEnd);
      if (!platform::WriteAll(fd, line)) return false;
    }
  } catch (const std::exception&) {
    return false;  // a period start the calendar cannot take
  }
  // On the disk before the caller counts the readings saved: after a power
  // cut they are either in this file or still to be written.
  return ::fdatasync(fd) == 0;
}
