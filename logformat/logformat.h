#pragma once
#include <string>
#include <string_view>

#include "platform/calendar_time.h"
#include "platform/system_time.h"

// The log folder: numbered data files "0000".."9999" of text lines ended by
// CR LF (a header line with the period start, then "offset temperature"
// lines), and the comment file "dirinfo".
namespace logformat {

inline constexpr int kMaxNumberedFile = 9999;
inline constexpr const char* kCommentFileName = "dirinfo";
inline constexpr const char* kFirstDataFile = "0000";
inline constexpr std::string_view kLineEnd = "\r\n";

// "%04d": 0 gives "0000", 42 "0042".
std::string DataFileName(int number);

// "day.month.year hour:minute:second", no padding: 7.3.2006 9:5:0.
std::string HeaderLine(const platform::SystemTime& periodStart);

// Seconds from the period start to the reading: whole seconds between the two
// local date-times (mktime, milliseconds ignored) plus the reading's
// milliseconds / 1000. Throws std::invalid_argument where the calendar
// conversion does.
double Offset(const platform::SystemTime& periodStart, const platform::SystemTime& reading);
// The same from both times already converted, for writing many lines of one period.
double Offset(platform::CalendarTime periodStart, platform::CalendarTime reading, uint16_t milliseconds);

// %.6g with the exponent written with at least three digits (1.5e+006), in
// the C locale.
std::string FormatG6(double value);

// "offset temperature", both in FormatG6.
std::string ReadingLine(double offset, double temperature);

// The comment as written to dirinfo: every LF becomes CR LF, nothing added.
std::string CommentBytes(std::string_view comment);

}  // namespace logformat
