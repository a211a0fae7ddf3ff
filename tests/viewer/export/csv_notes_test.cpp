/*
 * Checks how timed notes join the CSV export. PlaceNotes attaches each note to the reading at or
 * after its moment, found by calendar time rather than by load order. The result maps reading
 * indices to note text; several notes on one reading are joined in time order. Notes later than
 * every reading are kept apart. With notes given, WriteCsv adds a quoted note column and writes
 * each late note on a line of its own with an empty temperature.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/export/csv_export.h"
#include "viewer/core/export/csv_notes.h"

namespace {

using logformat::Note;

struct CsvNotesTest : ::testing::Test {
  CsvNotesTest() {
    // 14:07:09.000 1000, 14:07:10.500 1010, 14:07:12.250 1020, 14:07:15.000 1030
    testing_support::FillDoc(doc, {{0, 1000}, {1.5, 1010}, {3.25, 1020}, {6, 1030}});
  }
  // Turns seconds after the log's start into calendar milliseconds, truncating toward zero; -30
  // gives 30000 ms before the start.
  int64_t At(double seconds) const {
    return platform::ToCalendarTime(testing_support::kLogStart) * 1000 + static_cast<int64_t>(seconds * 1000);
  }

  testing_support::ScopedTimeZone tz{"Europe/Prague"};
  CSolvantaDoc doc;
};

TEST_F(CsvNotesTest, EachNoteGoesOnTheReadingAtOrAfterItsMomentAsATable) {
  struct Case {
    const char* what;
    double at;
    // A note past the last reading has no reading index, so it goes into afterLast instead.
    size_t reading;  // SIZE_MAX: after the last
  };
  const Case cases[] = {
      {"before the first reading", -30, 0}, {"on a reading", 1.5, 1}, {"a millisecond after it", 1.501, 2},
      {"between readings", 4, 3},           {"on the last", 6, 3},    {"after the last", 6.001, SIZE_MAX},
  };
  for (const Case& c : cases) {
    const viewer_export::NotesOnReadings placed = viewer_export::PlaceNotes(doc, {{At(c.at), "n"}});
    if (c.reading == SIZE_MAX) {
      EXPECT_TRUE(placed.onReading.empty()) << c.what;
      EXPECT_EQ(placed.afterLast.size(), 1u) << c.what;
    } else {
      ASSERT_EQ(placed.onReading.size(), 1u) << c.what;
      // The map's key is the index of the reading in load order.
      EXPECT_EQ(placed.onReading.begin()->first, c.reading) << c.what;
      EXPECT_TRUE(placed.afterLast.empty()) << c.what;
    }
  }
}

TEST_F(CsvNotesTest, ReadingsOutOfOrderOrWithoutAPlaceAreHandledByTime) {
  // Load order is not time order after a clock step back; the unplaced
  // reading takes no note.
  CSolvantaDoc odd;
  // In load order the readings are at 10 s, 0 s and 5 s, with indices 0, 1 and 2.
  testing_support::FillDoc(odd, {{10, 1}, {0, 2}, {5, 3}});
  odd.Append(logformat::PlacedTime{}, 4);
  const auto placed = viewer_export::PlaceNotes(odd, {{At(1), "b"}, {At(0.5), "a"}, {At(7), "c"}});
  ASSERT_EQ(placed.onReading.size(), 2u);
  // The notes at 0.5 s and 1 s are given in reverse, yet both land on the 5 s reading as "a | b";
  // the 0 s reading comes first in time but is earlier than both notes.
  EXPECT_EQ(placed.onReading.at(2), "a | b");  // the reading at 5 s, notes in time order
  EXPECT_EQ(placed.onReading.at(0), "c");      // the reading at 10 s
}

TEST_F(CsvNotesTest, TheNoteColumnQuotesWhatNeedsItAndALateNoteGetsItsOwnLine) {
  // The first note needs quoting for its comma and its quotes; the last one, at 60 s, comes after
  // the final reading at 6 s.
  const std::vector<Note> notes = {
      {At(1), "door opened, \"quick\""}, {At(2), "probe moved"}, {At(60), "late"}};
  viewer_export::CsvOptions options;
  options.notes = &notes;
  options.elapsed = true;
  std::ostringstream out;
  ASSERT_TRUE(viewer_export::WriteCsv(doc, options, out));
  // Inner quotes are doubled, and a reading without a note ends in an empty field. The late note
  // gets the time and elapsed seconds of its own moment and an empty temperature.
  EXPECT_EQ(out.str(),
            "time,temperature,elapsed,note\n"
            "2006-03-05 14:07:09.000,1000,0.000,\n"
            "2006-03-05 14:07:10.500,1010,1.500,\"door opened, \"\"quick\"\"\"\n"
            "2006-03-05 14:07:12.250,1020,3.250,probe moved\n"
            "2006-03-05 14:07:15.000,1030,6.000,\n"
            "2006-03-05 14:08:09.000,,60.000,late\n");
}

}  // namespace
