/*
 * Tests the notes file and the alarm limits file. A note line is a local ISO 8601 time with
 * milliseconds and UTC offset, a tab, then one line of text. ParseNoteLine reads it back to
 * milliseconds since the epoch and also takes other fraction lengths and "Z". ParseNotes returns a
 * file's notes in time order and counts lines it cannot read. Limits are "high" and "low" lines
 * written and read in the C locale.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "logformat/limits_file.h"
#include "logformat/notes_file.h"
#include "tests/support/scoped_env.h"

namespace {

using logformat::AlarmLimits;
using logformat::Note;

// 2006-03-05 14:01:00.250 UTC
constexpr int64_t kMs = 1141567260250;

// The same instant in each zone must be written with that zone's local clock and offset and parse
// back to the same milliseconds.
TEST(NotesFile, LineNamesTheMomentWithItsLocalOffset) {
  struct Case {
    const char* tz;
    int64_t ms;
    const char* line;
  };
  const Case cases[] = {
      {"UTC0", kMs, "2006-03-05T14:01:00.250+00:00\tgood\n"},
      {"MSK-3", kMs, "2006-03-05T17:01:00.250+03:00\tgood\n"},
      {"EST5", kMs, "2006-03-05T09:01:00.250-05:00\tgood\n"},
      {"IST-5:30", kMs, "2006-03-05T19:31:00.250+05:30\tgood\n"},
      // The hour repeated when the clocks go back reads differently each time.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1162080000000, "2006-10-29T02:00:00.000+02:00\tgood\n"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1162083600000, "2006-10-29T02:00:00.000+01:00\tgood\n"},
  };
  // POSIX TZ strings invert the sign: "MSK-3" is UTC+3. 1162080000000 is 00:00 UTC on 29 October
  // 2006, 02:00 CEST; an hour later is 02:00 CET.
  for (const auto& c : cases) {
    testing_support::ScopedTimeZone zone(c.tz);
    const std::string line = logformat::NoteLine(c.ms, "good");
    EXPECT_EQ(line, c.line) << c.tz;
    const auto back = logformat::ParseNoteLine(line);
    ASSERT_TRUE(back) << c.tz;
    EXPECT_EQ(back->calendarMs, c.ms) << c.tz;
    EXPECT_EQ(back->text, "good");
  }
}

TEST(NotesFile, TextStaysOneLine) {
  testing_support::ScopedTimeZone zone("UTC0");
  // Each tab, CR and LF becomes a space, so CR LF leaves two, and blanks at both ends are trimmed.
  EXPECT_EQ(logformat::NoteText("  door\topened\r\nagain  "), "door opened  again");
  EXPECT_EQ(logformat::NoteText(" \t\n"), "");
  // UTF-8 passes through untouched.
  const std::string line = logformat::NoteLine(kMs,
                                               "загрузка \xE2\x84\x96"
                                               "2\nok");
  EXPECT_EQ(line,
            "2006-03-05T14:01:00.250+00:00\tзагрузка \xE2\x84\x96"
            "2 ok\n");
}

TEST(NotesFile, ReadsWhatOtherWritersMayWrite) {
  struct Case {
    const char* line;
    std::optional<int64_t> ms;
    const char* text;
  };
  // One fraction digit means 200 ms and six digits are truncated to 123 ms; +02:00 at 16:01 is the
  // same instant as kMs, with the CR LF dropped from the text. No offset, a space for the T or the
  // tab, 30 February or a +24:00 offset gives nothing.
  const Case cases[] = {
      {"2006-03-05T14:01:00Z\tno millis", 1141567260000, "no millis"},
      {"2006-03-05T14:01:00.2Z\tone digit", 1141567260200, "one digit"},
      {"2006-03-05T14:01:00.123456+00:00\tmicros", 1141567260123, "micros"},
      {"2006-03-05T16:01:00.250+02:00\t\r\n", kMs, ""},
      {"2006-03-05T14:01:00.250\tno offset", std::nullopt, ""},
      {"2006-03-05 14:01:00Z\tspace", std::nullopt, ""},
      {"2006-02-30T14:01:00Z\tno such day", std::nullopt, ""},
      {"2006-03-05T14:01:00Z no tab", std::nullopt, ""},
      {"2006-03-05T14:01:00+24:00\tbad offset", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto note = logformat::ParseNoteLine(c.line);
    ASSERT_EQ(note.has_value(), c.ms.has_value()) << c.line;
    if (!note) continue;
    EXPECT_EQ(note->calendarMs, *c.ms) << c.line;
    EXPECT_EQ(note->text, c.text) << c.line;
  }
}

TEST(NotesFile, WholeFileInTimeOrderCountingWhatItCannotRead) {
  // The 14:02 "second" moves after "first" yet stays ahead of "second again" with the same time;
  // the last line needs no line end. A blank line and "garbage" both fail to parse, yet
  // unreadLines is 1.
  const auto read = logformat::ParseNotes(
      "2006-03-05T14:02:00Z\tsecond\r\n"
      "\n"
      "garbage\n"
      "2006-03-05T14:01:00Z\tfirst\n"
      "2006-03-05T14:02:00Z\tsecond again\n"
      "2006-03-05T14:03:00Z\tlast without line end");
  ASSERT_EQ(read.notes.size(), 4u);
  EXPECT_EQ(read.notes[0].text, "first");
  EXPECT_EQ(read.notes[1].text, "second");
  EXPECT_EQ(read.notes[2].text, "second again");
  EXPECT_EQ(read.notes[3].text, "last without line end");
  EXPECT_EQ(read.unreadLines, 1);
}

TEST(LimitsFile, RoundTripsInTheCLocale) {
  // de_DE writes a decimal comma, so "1250.5" in the text shows the C locale is used.
  testing_support::ScopedNumericLocale locale("de_DE.UTF-8");  // a decimal comma must not show
  const AlarmLimits both{1250.5, 300};
  EXPECT_EQ(logformat::LimitsFileText(both), "high 1250.5\nlow 300\n");
  EXPECT_EQ(logformat::ParseLimitsFile(logformat::LimitsFileText(both)), both);
  const AlarmLimits highOnly{1250, std::nullopt};
  EXPECT_EQ(logformat::LimitsFileText(highOnly), "high 1250\n");
  EXPECT_EQ(logformat::ParseLimitsFile("high 1250\n"), highOnly);
  // With neither limit set the text is empty, and empty text sets no limit.
  EXPECT_EQ(logformat::LimitsFileText(AlarmLimits{}), "");
  EXPECT_FALSE(logformat::ParseLimitsFile("").Any());
}

TEST(LimitsFile, UnknownOrBadLinesLeaveTheLimitUnset) {
  // The high limit comes from "high 900 " despite its trailing space, and CR LF line ends are read
  // like LF.
  const auto limits = logformat::ParseLimitsFile("colour red\r\nhigh 12x\r\nlow -40\r\nlow nan\nhigh 900 \n");
  EXPECT_EQ(limits.high, 900);
  EXPECT_FALSE(limits.low);  // the last line for a limit counts, and "nan" is no limit
}

}  // namespace
