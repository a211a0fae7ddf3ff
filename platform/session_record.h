#pragma once
#include <string>

#include "platform/system_time.h"

namespace platform {

// One timestamped line on standard error, "YYYY-MM-DD HH:MM:SS program: what",
// written in one piece so that lines of two threads never mix. The desktop's
// journal keeps standard error of a program started from the menu; there is
// no log file of our own.
void RecordEvent(const std::string& program, const std::string& what);

// The line RecordEvent writes, at the given local time.
std::string EventLine(const std::string& program, const std::string& what, const SystemTime& at);

}  // namespace platform
