// The pyrometer's liveness as the refresh tick sees it, and the status lines
// built from it.
#include "monitor/core/acquisition/device_watch.h"

#include <gtest/gtest.h>

#include "monitor/core/session/session_status.h"

namespace monitor {

namespace {

using State = DeviceWatch::State;
using platform::MakeSystemTime;
using std::chrono::milliseconds;

// An arbitrary instant; only the times after it in each tick matter.
const DeviceWatch::TimePoint kT0{std::chrono::seconds(1000)};

// One tick: the time since Start, the readings received so far, the line lost,
// and the state the watch must report.
struct Tick {
  // Milliseconds after kT0, the time passed to Begin.
  int ms;
  // A running total; the watch looks for growth since it last saw it.
  uint64_t readings;
  bool lost;
  State expected;
};

TEST(DeviceWatch, SilenceAndLostLineAreNotAnsweringUntilReadingsComeBack) {
  struct Case {
    const char* name;
    std::vector<Tick> ticks;
  } cases[] = {
      {"steady readings stay live",
       {{1000, 10, false, State::Live}, {2000, 20, false, State::Live}, {9000, 90, false, State::Live}}},
      {"no reading since Start for 3 s",
       {{1000, 0, false, State::Live}, {2999, 0, false, State::Live}, {3000, 0, false, State::NotAnswering}}},
      {"silence after readings, then back",
       {{1000, 5, false, State::Live},
        {3999, 5, false, State::Live},
        {4000, 5, false, State::NotAnswering},
        {8000, 5, false, State::NotAnswering},
        {9000, 6, false, State::Live}}},
      {"lost line at once, even with a reading just in",
       {{1000, 5, false, State::Live}, {2000, 6, true, State::NotAnswering}}},
      {"line back but no reading yet stays not answering",
       {{1000, 5, true, State::NotAnswering},
        {2000, 5, false, State::NotAnswering},
        {3000, 9, false, State::Live}}},
  };
  // A count still unchanged 3000 ms after it last grew (or after Begin) gives NotAnswering, while
  // 2999 ms is still Live. A lost line gives NotAnswering at once, and it stays until the count
  // grows again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceWatch watch;
    // Idle before Begin and Stopped after End, when Update no longer changes the state.
    EXPECT_EQ(watch.Current(), State::Idle);
    watch.Begin(kT0, 0);
    for (const Tick& t : c.ticks) {
      SCOPED_TRACE(t.ms);
      EXPECT_EQ(watch.Update(kT0 + milliseconds(t.ms), t.readings, std::nullopt, t.lost), t.expected);
    }
    watch.End();
    EXPECT_EQ(watch.Current(), State::Stopped);
    // Ticks after the session change nothing.
    EXPECT_EQ(watch.Update(kT0 + milliseconds(99000), 1000, std::nullopt, false), State::Stopped);
  }
}

TEST(DeviceWatch, RemembersTheNewestReadingOfItsSessionOnly) {
  DeviceWatch watch;
  // The count given to Begin marks readings of the earlier session, so the timestamp reported with
  // count 7 is not kept.
  watch.Begin(kT0, 7);  // readings of an earlier session do not count
  watch.Update(kT0 + milliseconds(1000), 7, MakeSystemTime(2026, 12, 17, 4, 50, 0), false);
  EXPECT_FALSE(watch.LastReading());
  watch.Update(kT0 + milliseconds(2000), 8, MakeSystemTime(2026, 12, 17, 4, 50, 57), false);
  watch.Update(kT0 + milliseconds(6000), 8, MakeSystemTime(2026, 12, 17, 4, 50, 57), false);
  // At 6000 ms the count has not grown since 2000, so the watch reports NotAnswering, yet it keeps
  // 04:50:57 for the status line.
  EXPECT_EQ(watch.Current(), State::NotAnswering);
  EXPECT_EQ(DeviceLineText(watch.Current(), "/dev/ttyUSB0", watch.LastReading()),
            "Пирометр не отвечает (/dev/ttyUSB0); последнее показание в 04:50:57");
  watch.End();
  EXPECT_EQ(DeviceLineText(watch.Current(), "/dev/ttyUSB0", watch.LastReading()),
            "Запись остановлена; последнее показание в 04:50:57");
  watch.Begin(kT0, 8);
  // Begin forgets the last reading of the session before.
  EXPECT_FALSE(watch.LastReading());
  EXPECT_EQ(DeviceLineText(State::NotAnswering, "/dev/ttyS0", std::nullopt),
            "Пирометр не отвечает (/dev/ttyS0); показаний не было");
  // A live device needs no status line, so the text is empty.
  EXPECT_EQ(DeviceLineText(State::Live, "/dev/ttyS0", std::nullopt), "");
}

TEST(SessionLine, NamesFolderElapsedSavedAndLastSave) {
  SessionFigures f;
  // Default figures (not recording, no folder) give no line.
  EXPECT_EQ(SessionLineText(f), "");  // no session yet
  f.recording = true;
  f.folder = "/data/log";
  f.elapsedSeconds = 3 * 3600 + 5 * 60 + 7;
  // 11107 seconds shows as 3:05:07, with unpadded hours and two-digit minutes and seconds.
  EXPECT_EQ(SessionLineText(f), "Папка: /data/log; идёт запись 3:05:07; сохранено показаний: 0");
  f.readingsSaved = 1234;
  f.lastSave = MakeSystemTime(2026, 12, 17, 5, 0, 3);
  EXPECT_EQ(SessionLineText(f),
            "Папка: /data/log; идёт запись 3:05:07; сохранено показаний: 1234; последнее сохранение в "
            "05:00:03: успешно");
  f.recording = false;
  f.lastSaveOk = false;
  f.lastSaveError = "No space left on device";
  // Once recording stops the elapsed time drops out, and a failed save shows its error in
  // brackets.
  EXPECT_EQ(SessionLineText(f),
            "Папка: /data/log; сохранено показаний: 1234; последнее сохранение в 05:00:03: ошибка (No space "
            "left on device)");
}

}  // namespace

}  // namespace monitor
