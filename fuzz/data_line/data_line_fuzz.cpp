// A data file's body through the loader's line reader and data-line parser.
// Lines keep their bounds; both numbers agree with strtod in the C locale
// (the fast path must round exactly as it does); reading times are either a
// real local date-time with the calendar time it was placed at, or the marked
// failure without one.
#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "logformat/data_line.h"
#include "logformat/fast_atof.h"
#include "platform/calendar_time.h"
#include "viewer/core/data/text_file.h"

namespace {

double Reference(std::string_view text) {
  const std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);  // the fuzzer runs in the C locale
}

bool Same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool ValidOrFailedTime(const platform::SystemTime& t) {
  if (t.wYear == 0 && t.wMonth == 0 && t.wDay == 0) {
    return t.wHour == logformat::kFailedTimeField && t.wMinute == logformat::kFailedTimeField &&
           t.wSecond == logformat::kFailedTimeField && t.wMilliseconds < 1000;
  }
  return t.wYear >= 1970 && t.wYear <= 3001 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= 31 && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 61 && t.wMilliseconds < 1000;
}

// An in-memory file the line reader reads like any other.
int MemoryFile() {
  static const int fd = memfd_create("data", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = MemoryFile();
  FUZZ_CHECK(ftruncate(fd, 0) == 0);
  FUZZ_CHECK(pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
  FUZZ_CHECK(lseek(fd, 0, SEEK_SET) == 0);

  static viewer::TextLineReader reader;
  reader.Reset(fd);
  logformat::BreakDownCache cache;
  const platform::CalendarTime base =
      platform::ToCalendarTime(platform::MakeSystemTime(2024, 3, 31, 1, 59, 0));
  size_t lines = 0;
  while (reader.good()) {
    const std::string_view line = reader.Next();
    FUZZ_CHECK(++lines <= size + 1);
    FUZZ_CHECK(line.size() <= viewer::TextLineReader::kMaxLine);
    FUZZ_CHECK(line.find('\n') == std::string_view::npos);
    FUZZ_CHECK(line.find('\0') == std::string_view::npos);
    if (line.empty()) continue;

    platform::CalendarTime placed = 0;
    const Reading reading = logformat::ParseDataLine(line, base, cache, &placed);
    const size_t space = line.find(' ');
    const std::string_view offsetText = space == std::string_view::npos ? "" : line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? line : line.substr(space + 1);
    FUZZ_CHECK(Same(logformat::FastAtof(offsetText), Reference(offsetText)));
    FUZZ_CHECK(Same(logformat::FastAtof(line), Reference(line)));
    FUZZ_CHECK(Same(reading.temperature, Reference(rest)));
    FUZZ_CHECK(ValidOrFailedTime(reading.time));
    // A reading has a calendar time exactly when it has a real date-time, and
    // then the time that date-time stands for (outside the repeated hour).
    const bool failed = reading.time.wHour == logformat::kFailedTimeField;
    FUZZ_CHECK(failed == (placed == logformat::kUnplacedTime));
    // The loader's way, without the date-time: the same place and fields.
    const logformat::PlacedLine quick = logformat::ParsePlacedLine(line, base);
    FUZZ_CHECK(quick.time.seconds == placed && quick.time.ms == reading.time.wMilliseconds);
    FUZZ_CHECK(Same(quick.temperature, reading.temperature));
    if (!failed) {
      platform::SystemTime back;
      FUZZ_CHECK(platform::BreakDownLocal(placed, back));
      FUZZ_CHECK(back.wYear == reading.time.wYear && back.wDay == reading.time.wDay &&
                 back.wHour == reading.time.wHour && back.wSecond == reading.time.wSecond);
    }
  }
  FUZZ_CHECK(reader.bytesRead() <= size);
  return 0;
}
