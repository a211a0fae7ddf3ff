/*
 * Writes and reads note lines: a local ISO 8601 date-time with milliseconds and UTC offset, a tab,
 * the note text, then LF. NoteLine breaks a millisecond calendar time down with localtime_r.
 * ParseNoteLine checks the time layout field by field in ParseIsoTime and turns it into
 * milliseconds since 1970-01-01 UTC through DaysFromCivil, so a line written in any zone reads
 * back as the same moment. ParseNotes splits content at LF, collects the notes, counts the lines
 * that fail and sorts the notes by time.
 */
#include "logformat/notes_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>

namespace logformat {
namespace {

void AppendPadded(std::string& out, long value, int width) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  // Zeros go before the digits until width is reached; a number with more digits than width is
  // written whole.
  for (int n = static_cast<int>(r.ptr - digits); n < width; ++n) out += '0';
  out.append(digits, r.ptr);
}

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day at the end of the year, so January and February
  // belong to the year before.
  y -= m <= 2;
  // Eras are 400 years of 146097 days; subtracting 399 makes the division round down for negative
  // years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // (153 * index + 2) / 5 is the number of days before the month in a March-based year: March 0,
  // April 31.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Traced for 1970-01-01: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool DaysInMonthOk(int64_t y, unsigned m, unsigned d) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // February gets 29 days only in a leap year, so 2023-02-29 fails and 2024-02-29 passes.
  return d <= kDays[m - 1] + (m == 2 && leap ? 1u : 0u);
}

// Exactly `width` decimal digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t width, int64_t& out) {
  if (pos + width > text.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

bool Char(std::string_view text, size_t pos, char c) { return pos < text.size() && text[pos] == c; }

std::optional<int64_t> ParseIsoTime(std::string_view t) {
  int64_t year, month, day, hour, minute, second;
  if (!Digits(t, 0, 4, year) || !Char(t, 4, '-') || !Digits(t, 5, 2, month) || !Char(t, 7, '-') ||
      !Digits(t, 8, 2, day) || !Char(t, 10, 'T') || !Digits(t, 11, 2, hour) || !Char(t, 13, ':') ||
      !Digits(t, 14, 2, minute) || !Char(t, 16, ':') || !Digits(t, 17, 2, second))
    return std::nullopt;
  // 19 is the length of "YYYY-MM-DDTHH:MM:SS".
  size_t pos = 19;
  int64_t millis = 0;
  if (Char(t, pos, '.')) {
    ++pos;
    size_t n = 0;
    while (pos + n < t.size() && t[pos + n] >= '0' && t[pos + n] <= '9') ++n;
    if (n == 0) return std::nullopt;
    // Any number of fraction digits is accepted, but only the first three count, scaled up when
    // fewer: ".5" gives 500 ms and ".1234" gives 123 ms.
    int64_t first3 = 0;
    Digits(t, pos, std::min<size_t>(n, 3), first3);
    for (size_t k = n; k < 3; ++k) first3 *= 10;
    millis = first3;
    pos += n;
  }
  int64_t offsetMinutes = 0;
  if (Char(t, pos, 'Z')) {
    ++pos;
  } else if (Char(t, pos, '+') || Char(t, pos, '-')) {
    const bool negative = t[pos] == '-';
    int64_t oh, om;
    if (!Digits(t, pos + 1, 2, oh) || !Char(t, pos + 3, ':') || !Digits(t, pos + 4, 2, om) || oh > 23 ||
        om > 59)
      return std::nullopt;
    // "+02:00" gives 120 minutes, which are subtracted below, so 12:00+02:00 comes out as 10:00
    // UTC.
    offsetMinutes = (negative ? -1 : 1) * (oh * 60 + om);
    pos += 6;
  } else {
    return std::nullopt;  // a time without its offset names no moment
  }
  // Anything left after the offset makes the line unreadable.
  if (pos != t.size()) return std::nullopt;
  // Second 60 passes and counts as the next minute's first second, so 23:59:60 equals the next
  // day's 00:00:00.
  if (!DaysInMonthOk(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) || hour > 23 ||
      minute > 59 || second > 60)
    return std::nullopt;
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
  return seconds * 1000 + millis;
}

}  // namespace

// Control characters, including tab and LF, become spaces, so a note cannot split its line or its
// tab-separated field. Then the surrounding spaces are trimmed; an all-blank note gives an empty
// string.
std::string NoteText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  out.erase(out.find_last_not_of(' ') + 1);
  out.erase(0, first);
  return out;
}

std::string NoteLine(int64_t calendarMs, std::string_view text) {
  int64_t seconds = calendarMs / 1000;
  int64_t millis = calendarMs % 1000;
  // Division truncates toward zero, so -1 ms first gives seconds 0 and millis -1; this step turns
  // it into seconds -1 and millis 999.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  const time_t t = static_cast<time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  const long year = long{local.tm_year} + 1900;
  // A time localtime_r cannot convert, or a year outside 1970..3000, gives an empty string instead
  // of a line.
  if (year < 1970 || year > 3000) return {};
  std::string line;
  AppendPadded(line, year, 4);
  line += '-';
  AppendPadded(line, local.tm_mon + 1, 2);
  line += '-';
  AppendPadded(line, local.tm_mday, 2);
  line += 'T';
  AppendPadded(line, local.tm_hour, 2);
  line += ':';
  AppendPadded(line, local.tm_min, 2);
  line += ':';
  AppendPadded(line, local.tm_sec, 2);
  line += '.';
  AppendPadded(line, static_cast<long>(millis), 3);
  // tm_gmtoff is the offset east of UTC in seconds: -5400 gives 90 minutes, written as "-01:30".
  const long minutes = std::labs(local.tm_gmtoff) / 60;
  line += local.tm_gmtoff < 0 ? '-' : '+';
  AppendPadded(line, minutes / 60, 2);
  line += ':';
  AppendPadded(line, minutes % 60, 2);
  line += '\t';
  line += NoteText(text);
  line += '\n';
  return line;
}

std::optional<Note> ParseNoteLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  const auto tab = line.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  const auto ms = ParseIsoTime(line.substr(0, tab));
  if (!ms) return std::nullopt;
  return Note{*ms, std::string(line.substr(tab + 1))};
}

NotesRead ParseNotes(std::string_view content) {
  NotesRead read;
  while (!content.empty()) {
    const auto end = content.find('\n');
    const std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    // Lines holding only spaces, tabs and CR are skipped and are not counted as unread.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (auto note = ParseNoteLine(line))
      read.notes.push_back(std::move(*note));
    else
      ++read.unreadLines;
  }
  // stable_sort keeps notes with equal times in file order.
  std::stable_sort(read.notes.begin(), read.notes.end(),
                   [](const Note& a, const Note& b) { return a.calendarMs < b.calendarMs; });
  return read;
}

}  // namespace logformat
