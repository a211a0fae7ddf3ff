/*
 * Tests the platform helpers on their own: local-time conversion with its year limits, C-style
 * number parsing and formatting, UTF-8 and CP1251 conversion, bracketed folder and drive entries,
 * and the clock that tests can replace. Environment, locale and time zone are set through scoped
 * guards, so each test restores what it changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/c_numbers.h"
#include "platform/calendar_time.h"
#include "platform/cp1251.h"
#include "platform/dir_listing.h"
#include "platform/folder_browsing.h"
#include "platform/local_clock.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/temp_dir.h"

using platform::MakeSystemTime;
using testing_support::ScopedNumericLocale;
using testing_support::ScopedTimeZone;

// The year ranges are: below 1900 gives 0, 1900 to 1969 throws, 1970 to 3000 converts, and above
// 3000 throws.
TEST(CalendarTime, YearsBelow1900GiveZeroAndTheGapThrows) {
  ScopedTimeZone tz("UTC");
  EXPECT_EQ(platform::ToCalendarTime(MakeSystemTime(1899, 12, 31, 23, 59, 59)), 0);
  EXPECT_EQ(platform::ToCalendarTime(MakeSystemTime(0, 1, 1, 0, 0, 0)), 0);
  for (int year : {1900, 1969, 3001, 65535}) {
    EXPECT_THROW(platform::ToCalendarTime(MakeSystemTime(year, 1, 1, 0, 0, 0)), std::invalid_argument)
        << year;
  }
  // Under UTC the epoch itself also gives 0, the same value that the years below 1900 give.
  EXPECT_EQ(platform::ToCalendarTime(MakeSystemTime(1970, 1, 1, 0, 0, 0)), 0);
  // The last second of 3000 is the top of the range and equals kLastCalendarTime.
  EXPECT_EQ(platform::ToCalendarTime(MakeSystemTime(3000, 12, 31, 23, 59, 59)), platform::kLastCalendarTime);
  // Normalised past the end of the range: rejected as well.
  EXPECT_THROW(platform::ToCalendarTime(MakeSystemTime(3000, 13, 1, 0, 0, 0)), std::invalid_argument);
}

TEST(CalendarTime, LocalTimeWithDaylightSavingAndNormalisation) {
  ScopedTimeZone tz("Europe/Prague");
  // 14 Dec 2006 is winter time (UTC+1), 14 Jun 2006 summer time (UTC+2).
  EXPECT_EQ(platform::ToCalendarTime(MakeSystemTime(2006, 12, 14, 12, 0, 0)), 1166094000);
  // Noon at UTC+2 is 10:00 UTC. The gap from the December value is 15814800 s, which is 183 days
  // plus the one hour of daylight saving.
  EXPECT_EQ(platform::ToCalendarTime(MakeSystemTime(2006, 6, 14, 12, 0, 0)), 1150279200);
  // Month 13 and hour 25 normalise forwards; milliseconds do not count.
  EXPECT_EQ(platform::ToCalendarTime(MakeSystemTime(2006, 13, 1, 0, 0, 0)),
            platform::ToCalendarTime(MakeSystemTime(2007, 1, 1, 0, 0, 0)));
  // Hour 25 of 5 March becomes 01:00 on 6 March, and the 999 ms are dropped.
  EXPECT_EQ(platform::ToCalendarTime(MakeSystemTime(2006, 3, 5, 25, 0, 0, 999)),
            platform::ToCalendarTime(MakeSystemTime(2006, 3, 6, 1, 0, 0)));
}

TEST(CalendarTime, BreakDownRoundTripsAndFailsOutsideTheRange) {
  ScopedTimeZone tz("Europe/Prague");
  platform::SystemTime t;
  ASSERT_TRUE(platform::BreakDownLocal(1166094000, t));
  // The expected value is the December noon above. The third field, 4, is the weekday (14 Dec 2006
  // was a Thursday), and 14 is the day.
  EXPECT_EQ(t, (platform::SystemTime{2006, 12, 4, 14, 12, 0, 0, 0}));
  // Negative values are before the range and fail rather than breaking down.
  EXPECT_FALSE(platform::BreakDownLocal(-1, t));
  EXPECT_FALSE(platform::BreakDownLocal(platform::kLastCalendarTime + 1, t));
  EXPECT_TRUE(platform::BreakDownLocal(platform::kLastCalendarTime, t));
}

// Parsing skips leading blanks, stops at the first character that cannot continue the number, and
// gives 0 when there are no digits.
TEST(CNumbers, AtofAtoiAndScanLikeTheCLibrary) {
  EXPECT_DOUBLE_EQ(platform::Atof("  1234.5xyz"), 1234.5);
  EXPECT_DOUBLE_EQ(platform::Atof("-0.5"), -0.5);
  EXPECT_DOUBLE_EQ(platform::Atof("abc"), 0.0);
  EXPECT_DOUBLE_EQ(platform::Atof(""), 0.0);
  EXPECT_EQ(platform::Atoi(" +9600"), 9600);
  // A leading zero is read as decimal, not octal.
  EXPECT_EQ(platform::Atoi("09600"), 9600);
  EXPECT_EQ(platform::Atoi("letters"), 0);
  EXPECT_EQ(platform::Atoi("-5."), -5);
  // An overflowing value is clamped to the largest int.
  EXPECT_EQ(platform::Atoi("99999999999999999999"), 2147483647);
  EXPECT_EQ(platform::ScanInt("12abc"), 12);
  EXPECT_EQ(platform::ScanInt("  -50"), -50);
  // ScanInt tells "no number" (nullopt) apart from zero, and a lone sign has no digits.
  EXPECT_EQ(platform::ScanInt(""), std::nullopt);
  EXPECT_EQ(platform::ScanInt("x1"), std::nullopt);
  EXPECT_EQ(platform::ScanInt("-"), std::nullopt);
}

TEST(CNumbers, DecimalPointSurvivesARussianLocale) {
  // This locale writes a comma as its decimal separator; formatting and parsing must still use a
  // point.
  ScopedNumericLocale locale("ru_RU.UTF-8");
  ASSERT_TRUE(locale.ok()) << "the ru_RU.UTF-8 locale must be installed (scripts/test.sh does)";
  EXPECT_EQ(platform::FormatC("%.1f", 883.5), "883.5");
  EXPECT_DOUBLE_EQ(platform::Atof("883.5"), 883.5);
}

TEST(Cp1251, RoundTripAndReplacement) {
  const std::string utf8 = "Комментарий: печь №3, ёЁ";
  // Each character, whether multi-byte in UTF-8 or not, becomes a single byte: 24 characters give
  // 24 bytes.
  const std::string bytes = platform::Utf8ToCp1251(utf8);
  EXPECT_EQ(bytes.size(), 24u);                           // one byte a character
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCA);  // К
  EXPECT_EQ(platform::Cp1251ToUtf8(bytes), utf8);
  // A character with a CP1251 byte is mapped to it, and one without a byte becomes '?'.
  EXPECT_EQ(platform::Utf8ToCp1251("a€b漢c"),
            "a\x88"
            "b?c");
  // A byte that is not valid UTF-8 also becomes a single '?'.
  EXPECT_EQ(platform::Utf8ToCp1251("x\xff"
                                   "y"),
            "x?y");
  // A byte with no character in CP1251 becomes the UTF-8 replacement character U+FFFD.
  EXPECT_EQ(platform::Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

// Only folders are listed, and names starting with a dot are left out. Entries are sorted ignoring
// case and bracketed, with "[..]" first.
TEST(DirListing, BracketedEntriesAndTrimming) {
  testing_support::TempDir dir;
  for (const char* name : {"b", "A", "c", ".hidden"}) {
    std::filesystem::create_directory(dir.Path(name));
  }
  testing_support::WriteFileBytes(dir.Path("file"), "x");
  EXPECT_EQ(platform::ListSubfolders(dir.path()), (std::vector<std::string>{"[..]", "[A]", "[b]", "[c]"}));
  // At "/" there is no parent, so the first entry is a real folder.
  EXPECT_EQ(platform::ListSubfolders("/").front().substr(0, 2), "[b");  // no [..] at the root
  // Every surrounding bracket is stripped, not just one pair.
  EXPECT_EQ(platform::TrimFolderEntry("[[name]]"), "name");
  EXPECT_EQ(platform::TrimFolderEntry("[..]"), "..");
  // A drive entry is wrapped in "[-" and "-]", and trimming gives back the path.
  EXPECT_EQ(platform::TrimDriveEntry("[-/home/a-]"), "/home/a");
  EXPECT_EQ(platform::TrimDriveEntry("[-/-]"), "/");
  EXPECT_EQ(platform::ListRoots().front(), "[-/-]");
}

// The drive box shows the home folder's entry for the home folder and what
// lies inside it, the file system root's for everything else.
TEST(FolderBrowsing, DriveEntryForEachFolder) {
  struct Case {
    const char* home;
    const char* dir;
    const char* entry;
  };
  // A folder counts as inside HOME only at a path-component boundary, so "/home/ab" is outside
  // "/home/a". A trailing slash on HOME is kept in the entry, and a HOME of "/" always gives the
  // root entry.
  const Case cases[] = {
      {"/home/a", "/home/a", "[-/home/a-]"},
      {"/home/a", "/home/a/logs/x", "[-/home/a-]"},
      {"/home/a", "/home/ab", "[-/-]"},
      {"/home/a", "/home", "[-/-]"},
      {"/home/a", "/", "[-/-]"},
      {"/home/a/", "/home/a/logs", "[-/home/a/-]"},
      {"/", "/home/a", "[-/-]"},
  };
  for (const Case& c : cases) {
    // Sets HOME for this case only and restores it at the end of the iteration.
    testing_support::ScopedEnvVar home("HOME", c.home);
    EXPECT_EQ(platform::DriveEntryFor(c.dir), c.entry) << c.home << " " << c.dir;
  }
}

TEST(LocalClock, ReplaceableAndRestored) {
  platform::ManualClock manual(MakeSystemTime(2006, 12, 14, 9, 5, 0, 250));
  {
    // While in scope, Clock() returns the manual clock. The old clock comes back when `scoped` is
    // destroyed.
    platform::ScopedClock scoped(manual);
    EXPECT_EQ(platform::Clock().Now(), MakeSystemTime(2006, 12, 14, 9, 5, 0, 250));
  }
  // The real clock is back, so the year is the current one and not 2006.
  EXPECT_GT(platform::Clock().Now().wYear, 2020);
}
