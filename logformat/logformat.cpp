/*
 * Builds the text the monitor writes into a log folder: zero-padded file names, the unpadded
 * header line, reading lines in FormatG6, and comment bytes with CR LF. Offset converts both times
 * to calendar seconds before subtracting. The CalendarTime overload lets a writer convert the
 * period start only once.
 */
#include "logformat/logformat.h"

#include "platform/c_numbers.h"
#include "platform/calendar_time.h"

namespace logformat {

std::string DataFileName(int number) { return platform::FormatC("%04d", number); }

std::string HeaderLine(const platform::SystemTime& t) {
  return platform::FormatC("%u.%u.%u %u:%u:%u", unsigned{t.wDay}, unsigned{t.wMonth}, unsigned{t.wYear},
                           unsigned{t.wHour}, unsigned{t.wMinute}, unsigned{t.wSecond});
}

double Offset(const platform::SystemTime& periodStart, const platform::SystemTime& reading) {
  const platform::CalendarTime start = platform::ToCalendarTime(periodStart);
  return Offset(start, platform::ToCalendarTime(reading), reading.wMilliseconds);
}

double Offset(platform::CalendarTime periodStart, platform::CalendarTime reading, uint16_t milliseconds) {
  return static_cast<double>(reading - periodStart) + milliseconds / 1000.0;
}

std::string FormatG6(double value) {
  std::string text = platform::FormatC("%.6g", value);
  // glibc writes at least two exponent digits; the format has at least three.
  const size_t e = text.find('e');
  if (e != std::string::npos && e + 2 < text.size()) {
    const size_t digits = text.size() - (e + 2);
    // Pads the exponent to three digits: "1.5e+06" has two digits after "e+", so one '0' goes in
    // at e + 2, which gives "1.5e+006".
    if (digits < 3) text.insert(e + 2, 3 - digits, '0');
  }
  return text;
}

std::string ReadingLine(double offset, double temperature) {
  return FormatG6(offset) + ' ' + FormatG6(temperature);
}

std::string CommentBytes(std::string_view comment) {
  std::string out;
  out.reserve(comment.size() + comment.size() / 16);
  for (char c : comment) {
    // The CR goes in before every LF without looking back, so an existing CR LF becomes CR CR LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace logformat
