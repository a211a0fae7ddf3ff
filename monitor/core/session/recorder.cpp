#include "monitor/core/session/recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <exception>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "platform/local_clock.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"

namespace monitor {

namespace {

constexpr size_t kWriteBlock = 64 * 1024;

}  // namespace

platform::SystemTime CurrentSecond() {
  platform::SystemTime now = platform::Clock().Now();
  now.wMilliseconds = 0;
  return now;
}

bool Recorder::Write(int folderFd, const std::string& name, int32_t oldestAge, int32_t count,
                     const platform::SystemTime& header) const {
  platform::FileReplacement file;
  if (!file.Begin(folderFd, name, platform::TargetRule::OwnFile)) return false;
  errno = 0;
  if (!WriteLines(file.Fd(), oldestAge, count, header)) {
    if (errno == 0) errno = ENOSPC;  // a write that took nothing
    file.Discard();
    return false;
  }
  // On the disk before the caller counts the readings saved: after a power
  // cut they are either in this file or still to be written.
  return file.Commit();
}

bool Recorder::WriteLines(int fd, int32_t oldestAge, int32_t count,
                          const platform::SystemTime& header) const {
  std::string block;
  try {
    block = logformat::HeaderLine(header) + std::string(logformat::kLineEnd);
    // Offsets from the calendar seconds the readings were stamped in: their
    // local times alone are ambiguous in the hour the clocks go back. The
    // header counts as the viewer will read it back.
    const platform::CalendarTime start = platform::ToCalendarTime(header);
    for (int32_t age = oldestAge; age > oldestAge - count; --age) {
      const Reading& r = *buffer_.At(age);
      const double offset = logformat::Offset(start, buffer_.SecondsAt(age), r.time.wMilliseconds);
      block += logformat::ReadingLine(offset, r.temperature);
      block += logformat::kLineEnd;
      if (block.size() >= kWriteBlock) {
        if (!platform::WriteAll(fd, block)) return false;
        block.clear();
      }
    }
  } catch (const std::exception&) {
    errno = EINVAL;
    return false;  // a header the calendar cannot take
  }
  return platform::WriteAll(fd, block);
}

platform::SystemTime Recorder::HeaderFor(int32_t oldestAge,
                                         const std::optional<platform::SystemTime>& periodStart) const {
  platform::SystemTime own = buffer_.At(oldestAge)->time;
  own.wMilliseconds = 0;
  own.wDayOfWeek = 0;
  if (!periodStart) return own;
  try {
    if (platform::ToCalendarTime(*periodStart) <= buffer_.SecondsAt(oldestAge)) return *periodStart;
  } catch (const std::exception&) {
    // a period start the calendar cannot take: the reading's own second
  }
  return own;
}

Recorder::RunResult Recorder::WriteRun(int folderFd, int32_t count,
                                       const std::optional<platform::SystemTime>& periodStart,
                                       const std::function<std::optional<std::string>()>& nextName,
                                       const std::function<void(int32_t newestAge)>& fileDone) const {
  RunResult result;
  int32_t remaining = count;  // unsaved: the ages remaining - 1 down to 0
  int32_t size = kMaxReadingsPerFile;
  while (remaining > 0) {
    const std::optional<std::string> name = nextName();
    if (!name) {
      result.stopped = true;
      return result;
    }
    for (;;) {
      const int32_t n = std::min(remaining, size);
      const int32_t oldestAge = remaining - 1;
      const platform::SystemTime header =
          HeaderFor(oldestAge, result.saved == 0 ? periodStart : std::nullopt);
      if (Write(folderFd, *name, oldestAge, n, header)) {
        remaining -= n;
        result.saved += n;
        fileDone(remaining);
        break;
      }
      const int error = errno;
      if (platform::IsOutOfRoom(error) && n > kFewestReadingsPerTry) {
        size = std::max(kFewestReadingsPerTry, n / 2);
        continue;
      }
      result.failed = true;
      result.error = error;
      errno = error;
      return result;
    }
  }
  return result;
}

}  // namespace monitor
