// The rules of the settings value, each in one table.
#include "monitor/core/settings/monitor_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace monitor {

using settings::MonitorSettings;

// Seconds below one are refused when typed and used as 1 when stored; the timer is seconds times
// 1000, capped at INT_MAX, e.g. 2147483 gives 2147483000 and INT_MAX stays INT_MAX.
TEST(MonitorSettings, SaveIntervalRules) {
  struct Case {
    int seconds;
    bool typedIsTaken;  // in the settings dialog
    int usable;         // as a stored or command-line value is used
    int timerMs;
  } cases[] = {
      {300, true, 300, 300000},
      {1, true, 1, 1000},
      {0, false, 1, 1000},
      {-1, false, 1, 1000},
      {INT_MIN, false, 1, 1000},
      {2147483, true, 2147483, 2147483000},
      {INT_MAX, true, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(settings::IsSaveInterval(c.seconds), c.typedIsTaken);
    EXPECT_EQ(settings::UsableSaveInterval(c.seconds), c.usable);
    EXPECT_EQ(settings::SaveTimerMilliseconds(c.seconds), c.timerMs);
  }
}

// Only digits, optionally followed by trailing blanks, are accepted. A leading zero, sign or
// space, an inner space, zero, an overflowing number or 4000001 gives no speed, while 7200 is
// accepted.
TEST(MonitorSettings, SpeedFromText) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"9600", 9600}, {"9600 \t ", 9600}, {"115200", 115200}, {"300", 300},        {"7200", 7200},
      {"09600", {}},  {"+9600", {}},      {" 9600", {}},      {"96 00", {}},       {"", {}},
      {"abc", {}},    {"0", {}},          {"-9600", {}},      {"99999999999", {}}, {"4000001", {}},
  };
  for (const auto& [text, speed] : cases)
    EXPECT_EQ(settings::SpeedFromText(text), speed) << '"' << text << '"';
}

// Of a port other than 1 or 2 and a speed outside 600 to 115200, as the cases show, showing makes
// port 1 and 9600; every other field must come back unchanged.
TEST(MonitorSettings, CorrectionsOfShowingTouchOnlyPortAndSpeed) {
  struct Case {
    int port, baud;
    int shownPort, shownBaud;
  } cases[] = {
      {1, 9600, 1, 9600},   {2, 600, 2, 600},   {2, 115200, 2, 115200}, {0, 599, 1, 9600},
      {3, 115201, 1, 9600}, {-1, 300, 1, 9600}, {2, 230400, 2, 9600},
  };
  for (const Case& c : cases) {
    MonitorSettings s;
    s.portNumber = c.port;
    s.baudRate = c.baud;
    // A zero interval is left alone: correcting for showing does not touch it.
    s.timeBetweenSaving = 0;
    s.savingPath = "/data";
    s.minT = 7;
    s.devicePaths = {"/dev/a", "/dev/b"};
    MonitorSettings expected = s;
    expected.portNumber = c.shownPort;
    expected.baudRate = c.shownBaud;
    EXPECT_EQ(settings::CorrectedForShowing(s), expected) << c.port << " " << c.baud;
  }
}

// Device paths are chosen by a port number counted from 1; ports 0 and 3 have no entry and give an
// empty path.
TEST(MonitorSettings, DevicePerPortAndDefaults) {
  MonitorSettings s;
  EXPECT_EQ(s, (MonitorSettings{9600, 1, 300, "", 500, 4500, {"", ""}, {}}));
  s.devicePaths = {"/dev/ttyUSB0", ""};
  EXPECT_EQ(settings::DevicePathFor(s, 1), "/dev/ttyUSB0");
  EXPECT_EQ(settings::DevicePathFor(s, 2), "");
  EXPECT_EQ(settings::DevicePathFor(s, 0), "");
  EXPECT_EQ(settings::DevicePathFor(s, 3), "");
}

}  // namespace monitor
