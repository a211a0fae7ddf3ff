/*
 * Builds the table of loader cases: each LoaderCase pairs the data files of a folder, given by
 * name and bytes, with the end the load must reach and the readings, header text and start time it
 * must give. MakeFolder writes a case's files to disk, and R and Unplaced build the expected
 * readings. The two PrintTo overloads make a failing comparison show a reading's fields or just a
 * case's name. LoaderCases builds a new vector on each call.
 */
#pragma once
// Log folders with what loading them must give, shared by the tests of the
// loader itself and of solvanta-cli. Times are for TZ=Europe/Prague.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "logformat/reading.h"
#include "platform/system_time.h"
#include "tests/support/temp_dir.h"

// Readable failures: "2006-3-5 14:7:9.500 1240.1".
inline void PrintTo(const Reading& r, std::ostream* os) {
  // The day of week is printed as well, so a case that differs only in wDayOfWeek still shows
  // where it differs.
  const auto& t = r.time;
  *os << t.wYear << '-' << t.wMonth << '-' << t.wDay << ' ' << t.wHour << ':' << t.wMinute << ':' << t.wSecond
      << '.' << t.wMilliseconds << " dow" << t.wDayOfWeek << ' ' << r.temperature;
}

namespace testing_support {

// The expected times built with R below hold only when the process runs in this zone.
inline constexpr const char* kLoaderCaseZone = "Europe/Prague";

struct LoaderCase {
  // With CalendarError the readings of files before the failing one are still expected, as in
  // Year3001AfterAGoodFileKeepsItsReadings.
  enum class End { Complete, FormatError, CalendarError };

  std::string name;
  // Names are four-digit numbers, and a gap in the numbering ends the scan: in
  // MissingNumberEndsTheScan file 0003 is never read because 0002 is absent.
  std::vector<std::pair<std::string, std::string>> files;  // data files and their bytes
  End end = End::Complete;
  // Empty for Complete.
  std::string failedFile;  // for FormatError and CalendarError
  std::vector<Reading> readings;
  // Kept as it stands, blanks included, without its line ending: TrailingBlankInHeader expects the
  // trailing blank.
  std::string headerText;
  // Only set where a header supplied the start; every FormatError and CalendarError case with no
  // earlier good file expects nullopt.
  std::optional<platform::SystemTime> startTime;  // nullopt: left as it was
};

// Shows only the name, so a parameterised failure does not dump every file's bytes.
inline void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }

// Makes the folder (and those above it) with the given files and their bytes.
inline void MakeFolder(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& files) {
  // Makes missing parent folders too and does nothing if the folder already exists.
  std::filesystem::create_directories(path);
  for (const auto& [name, bytes] : files) WriteFileBytes(path + "/" + name, bytes);
}

inline Reading R(int y, int mo, int d, int h, int mi, int s, int ms, double temperature) {
  return Reading{platform::MakeSystemTime(y, mo, d, h, mi, s, ms), temperature};
}

// The date-time of a reading that could not be placed in the calendar.
inline Reading Unplaced(int ms, double temperature) {
  // Hour, minute and second all at 65535 mark a time the calendar could not place; only the
  // milliseconds carry a value.
  platform::SystemTime t;
  t.wHour = t.wMinute = t.wSecond = 65535;
  t.wMilliseconds = static_cast<uint16_t>(ms);
  return Reading{t, temperature};
}

inline std::vector<LoaderCase> LoaderCases() {
  using End = LoaderCase::End;
  // Day.month.year and hour:minute:second without leading zeros, the same moment as start below.
  const std::string h = "5.3.2006 14:7:9\r\n";
  const auto start = platform::MakeSystemTime(2006, 3, 5, 14, 7, 9);
  // Offsets in the data are seconds after the header, so at(s, ms, t) is 14:07:s.ms; offset 1.5
  // after 14:7:9 gives at(10, 500, ...).
  const auto at = [](int s, int ms, double t) { return R(2006, 3, 5, 14, 7, s, ms, t); };
  // Pushes a data line past 1023 characters in LinesOver1023CharactersEndTheirFile.
  const std::string longBlanks(1500, ' ');
  std::vector<LoaderCase> cases;

  cases.push_back({"TwoReadings",
                   {{"0000", h + "0 1234.5\r\n1.5 1240.1\r\n"}},
                   End::Complete,
                   "",
                   {at(9, 0, 1234.5), at(10, 500, 1240.1)},
                   "5.3.2006 14:7:9",
                   start});
  // A line cut short by a failed write is no reading where a later file
  // follows it; in the last file it is read as it stands.
  cases.push_back({"LineCutShortBeforeAnotherFile",
                   {{"0000", h + "0 1234.5\r\n1 -51.3"}, {"0001", h + "2 1240.1\r\n3 12"}},
                   End::Complete,
                   "",
                   {at(9, 0, 1234.5), at(11, 0, 1240.1), at(12, 0, 12)},
                   "5.3.2006 14:7:9",
                   start});
  // Leading zeros in the header are a format error: no readings and no start.
  cases.push_back({"LeadingZerosInHeader",
                   {{"0000", "05.03.2006 14:07:09\r\n0 1\r\n"}},
                   End::FormatError,
                   "0000",
                   {},
                   "05.03.2006 14:07:09",
                   std::nullopt});
  cases.push_back({"TrailingBlankInHeader",
                   {{"0000", "5.3.2006 14:7:9 \r\n0 1\r\n"}},
                   End::FormatError,
                   "0000",
                   {},
                   "5.3.2006 14:7:9 ",
                   std::nullopt});
  // Blanks before the date and after the colons are accepted, and the header text keeps them.
  cases.push_back({"BlanksBeforeHeaderAndAfterColons",
                   {{"0000", "  5.3.2006   14: 7: 9\r\n0 1\r\n"}},
                   End::Complete,
                   "",
                   {at(9, 0, 1)},
                   "  5.3.2006   14: 7: 9",
                   start});
  cases.push_back({"HeaderWithoutTime",
                   {{"0000", "5.3.2006\r\n0 1\r\n"}},
                   End::FormatError,
                   "0000",
                   {},
                   "5.3.2006",
                   std::nullopt});
  // A header without a full stop is no error but ends the scan at once, so file 0001 is never read
  // and no start is set.
  cases.push_back({"HeaderWithoutFullStopEndsTheScan",
                   {{"0000", "header\r\n0 1\r\n"}, {"0001", h + "0 2\r\n"}},
                   End::Complete,
                   "",
                   {},
                   "header",
                   std::nullopt});
  // Milliseconds are cut, not rounded: 1.001 gives 10 s 0 ms and 0.9996 gives 9 s 999 ms. A
  // negative offset goes back, -0.5 giving 8 s 500 ms, and readings stay in file order, not time
  // order.
  cases.push_back({"FractionalAndNegativeOffsets",
                   {{"0000", h + "10.1 1\r\n1.5 2\r\n1.001 3\r\n-0.5 4\r\n0.9996 5\r\n"}},
                   End::Complete,
                   "",
                   {at(19, 99, 1), at(10, 500, 2), at(10, 0, 3), at(8, 500, 4), at(9, 999, 5)},
                   "5.3.2006 14:7:9",
                   start});
  // Text before the first space is the offset, counting as 0 when it is empty, unreadable or
  // absent: "1234.5" is offset 0 with temperature 1234.5, " 1.5 1234.5" gives offset 0 and
  // temperature 1.5, "x 5" gives offset 0 and temperature 5, and "3 abc" gives temperature 0.
  cases.push_back({"OnlyTheFirstSpaceSeparates",
                   {{"0000", h + "1234.5\r\n1.5\t1234.5\r\n 1.5 1234.5\r\n2 \t 7\r\n3 abc\r\nx 5\r\n"}},
                   End::Complete,
                   "",
                   {at(9, 0, 1234.5), at(9, 0, 1.5), at(9, 0, 1.5), at(11, 0, 7), at(12, 0, 0), at(9, 0, 5)},
                   "5.3.2006 14:7:9",
                   start});
  cases.push_back({"MissingNumberEndsTheScan",
                   {{"0000", h + "1 1\r\n"}, {"0001", h + "2 2\r\n"}, {"0003", h + "3 3\r\n"}},
                   End::Complete,
                   "",
                   {at(10, 0, 1), at(11, 0, 2)},
                   "5.3.2006 14:7:9",
                   start});
  // Saves that found nothing new left empty files in older recordings.
  cases.push_back({"EmptyFilesAndBlankFirstLinesDoNotEndTheScan",
                   {{"0000", h + "1 1\r\n"},
                    {"0001", ""},
                    {"0002", "\r\n3 3\r\n"},
                    {"0003", " \t\r\n"},
                    {"0004", h + "2 2\r\n"},
                    {"0005", ""}},
                   End::Complete,
                   "",
                   {at(10, 0, 1), at(11, 0, 2)},
                   "5.3.2006 14:7:9",
                   start});
  // With an empty first file the header text and start both come from 0001, an hour later than h.
  cases.push_back({"EmptyFirstFileLeavesHeaderAndStartToTheNext",
                   {{"0000", ""}, {"0001", "5.3.2006 15:7:9\r\n1 2\r\n"}},
                   End::Complete,
                   "",
                   {R(2006, 3, 5, 15, 7, 10, 0, 2)},
                   "5.3.2006 15:7:9",
                   platform::MakeSystemTime(2006, 3, 5, 15, 7, 9)});
  // An empty file does not excuse a gap: 0002 is missing, so 0003 is not read.
  cases.push_back({"AfterAnEmptyFileAMissingNumberStillEndsTheScan",
                   {{"0000", h + "1 1\r\n"}, {"0001", ""}, {"0003", h + "3 3\r\n"}},
                   End::Complete,
                   "",
                   {at(10, 0, 1)},
                   "5.3.2006 14:7:9",
                   start});
  // The header without a full stop in 0002 still ends the scan after an empty 0001.
  cases.push_back(
      {"AfterAnEmptyFileAHeaderWithoutFullStopStillEndsTheScan",
       {{"0000", h + "1 1\r\n"}, {"0001", ""}, {"0002", "header\r\n2 2\r\n"}, {"0003", h + "3 3\r\n"}},
       End::Complete,
       "",
       {at(10, 0, 1)},
       "5.3.2006 14:7:9",
       start});
  // The format error is reported against 0001, the first file with a header.
  cases.push_back({"AfterAnEmptyFirstFileABadHeaderIsAFormatError",
                   {{"0000", ""}, {"0001", "05.03.2006 14:7:9\r\n1 2\r\n"}},
                   End::FormatError,
                   "0001",
                   {},
                   "05.03.2006 14:7:9",
                   std::nullopt});
  // The last file's last line without a line feed is read (LineCutShortBeforeAnotherFile
  // for one that another file follows).
  cases.push_back({"EmptyLinesAndNoFinalLineFeed",
                   {{"0000", h + "\r\n1 1\r\n\r\n\r\n2 2\n\n"}, {"0001", "5.3.2006 14:7:9\n3 3"}},
                   End::Complete,
                   "",
                   {at(10, 0, 1), at(11, 0, 2), at(12, 0, 3)},
                   "5.3.2006 14:7:9",
                   start});
  // Each file counts from its own header: -3600 after 15:7:9 lands at 14:7:9.
  cases.push_back({"EachFileTimedFromItsOwnHeader",
                   {{"0000", h + "1 1\r\n"}, {"0001", "5.3.2006 15:7:9\r\n1 2\r\n-3600 3\r\n"}},
                   End::Complete,
                   "",
                   {at(10, 0, 1), R(2006, 3, 5, 15, 7, 10, 0, 2), at(9, 0, 3)},
                   "5.3.2006 14:7:9",
                   start});
  // Year 0 counts from 1970; the expected readings fall at 01:00 local time, while startTime keeps
  // the header's year 0 as written.
  cases.push_back({"YearBelow1900CountsFrom1970",
                   {{"0000", "1.1.0 0:0:0\r\n0 5\r\n61.25 6\r\n"}},
                   End::Complete,
                   "",
                   {R(1970, 1, 1, 1, 0, 0, 0, 5), R(1970, 1, 1, 1, 1, 1, 250, 6)},
                   "1.1.0 0:0:0",
                   platform::MakeSystemTime(0, 1, 1, 0, 0, 0)});
  // A 1969 year fails the calendar in the first file, so nothing is read.
  cases.push_back({"Year1969IsRejected",
                   {{"0000", "1.1.1969 0:0:0\r\n0 5\r\n"}},
                   End::CalendarError,
                   "0000",
                   {},
                   "1.1.1969 0:0:0",
                   std::nullopt});
  // A year the calendar rejects in a later file keeps the earlier file's readings and start.
  cases.push_back({"Year3001AfterAGoodFileKeepsItsReadings",
                   {{"0000", h + "1 1\r\n"}, {"0001", "1.1.3001 0:0:0\r\n\r\n1 2\r\n"}},
                   End::CalendarError,
                   "0001",
                   {at(10, 0, 1)},
                   "5.3.2006 14:7:9",
                   start});
  // A rejected header with only blank lines after it neither fails the load nor ends the scan.
  cases.push_back({"RejectedYearWithoutDataLinesAddsNothing",
                   {{"0000", h + "1 1\r\n"}, {"0001", "1.1.1969 0:0:0\r\n\r\n"}, {"0002", h + "2 2\r\n"}},
                   End::Complete,
                   "",
                   {at(10, 0, 1), at(11, 0, 2)},
                   "5.3.2006 14:7:9",
                   start});
  // A first file with only a header the calendar cannot place: the log
  // starts where its first reading can be placed.
  cases.push_back({"RejectedYearInAFirstFileWithoutDataLeavesTheStartToTheNext",
                   {{"0000", "1.1.1950 0:0:0\r\n"}, {"0001", "5.3.2006 15:7:9\r\n1 2\r\n"}},
                   End::Complete,
                   "",
                   {R(2006, 3, 5, 15, 7, 10, 0, 2)},
                   "5.3.2006 15:7:9",
                   platform::MakeSystemTime(2006, 3, 5, 15, 7, 9)});
  // In 0000 the over-long line ends the file, so "2 30" is lost. In 0002, 1008 blanks plus the
  // 16-character header make 1024; the first 1023 characters end at "14:7:9", so the header passes
  // and the rest is skipped. In 0003, "5 6" plus 1020 blanks is exactly 1023, giving temperature
  // 6.
  cases.push_back({"LinesOver1023CharactersEndTheirFile",
                   {{"0000", h + "1 20" + longBlanks + "\r\n2 30\r\n"},
                    {"0001", h + "3 40\r\n"},
                    // The header passes on its first 1023 characters; its data is skipped.
                    {"0002", std::string(1008, ' ') + "5.3.2006 14:7:99\r\n4 50\r\n"},
                    // A line of exactly 1023 characters is whole.
                    {"0003", h + "5 6" + std::string(1020, ' ') + "\r\n6 70\r\n"}},
                   End::Complete,
                   "",
                   {at(10, 0, 20), at(12, 0, 40), at(14, 0, 6), at(15, 0, 70)},
                   "5.3.2006 14:7:9",
                   start});
  // Offsets that are not finite or too far from the header give unplaced readings with 0 ms, and
  // the plain 0.5 after them is placed again.
  cases.push_back({"OffsetsTheCalendarCannotPlace",
                   {{"0000", h + "nan 1\r\ninf 2\r\n-inf 3\r\n1e300 4\r\n-1e19 5\r\n"
                                 "1e11 6\r\n-2e9 7\r\n0.5 8\r\n"}},
                   End::Complete,
                   "",
                   {Unplaced(0, 1), Unplaced(0, 2), Unplaced(0, 3), Unplaced(0, 4), Unplaced(0, 5),
                    Unplaced(0, 6), Unplaced(0, 7), at(9, 500, 8)},
                   "5.3.2006 14:7:9",
                   start});
  return cases;
}

}  // namespace testing_support
