/*
 * Turns a local time, a program name and a text into one line and sends it to standard error
 * through a single WriteAll call.
 */
#include "platform/session_record.h"

#include <unistd.h>

#include <cstdio>

#include "platform/local_clock.h"
#include "platform/write_all.h"

namespace platform {

std::string EventLine(const std::string& program, const std::string& what, const SystemTime& at) {
  char stamp[64];
  // Even five-digit field values fit in the 64 bytes; the fields come out zero-padded, as in
  // 2006-03-05 14:07:09.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", at.wYear, at.wMonth, at.wDay, at.wHour,
                at.wMinute, at.wSecond);
  return stamp + program + ": " + what + "\n";
}

void RecordEvent(const std::string& program, const std::string& what) {
  (void)WriteAll(STDERR_FILENO, EventLine(program, what, Clock().Now()));
}

}  // namespace platform
