#pragma once
#include <array>
#include <optional>
#include <string>

#include "logformat/limits_file.h"
#include "logformat/temperature_range.h"

namespace monitor::settings {

inline constexpr int kDefaultBaudRate = 9600;
inline constexpr int kDefaultPortNumber = 1;
inline constexpr int kDefaultTimeBetweenSaving = 300;
inline constexpr int kDefaultMinT = logformat::kDefaultLowTemperature;
inline constexpr int kDefaultMaxT = logformat::kDefaultHighTemperature;

// The speeds the settings dialog shows as they are; another is shown as the default.
inline constexpr int kMinBaudRate = 600;
inline constexpr int kMaxBaudRate = 115200;
// The shortest save interval, in seconds: shorter would write a data file for
// every few readings.
inline constexpr int kMinTimeBetweenSaving = 1;

// The monitor's settings as one value: what the registry key and conf.cnfg
// hold, what the settings dialog edits a copy of, and what the session reads.
// A new setting is one more member with its default here, one more line in
// the registry's table (settings_store.cpp) and, when the user edits it, in
// the dialog that does.
struct MonitorSettings {
  // The six of conf.cnfg, in its order.
  int baudRate = kDefaultBaudRate;
  int portNumber = kDefaultPortNumber;
  int timeBetweenSaving = kDefaultTimeBetweenSaving;
  std::string savingPath;
  int minT = kDefaultMinT;
  int maxT = kDefaultMaxT;
  // Registry only: the serial device chosen for port 1 and port 2; empty for
  // the default device of the port.
  std::array<std::string, 2> devicePaths;
  // Kept beside the others, in the registry only (alarm_settings.h).
  logformat::AlarmLimits alarmLimits;

  bool operator==(const MonitorSettings&) const = default;
};

// Whether an interval typed by the user is taken.
bool IsSaveInterval(int seconds);
// An interval as the program uses it: one below the shortest is the shortest
// (a stored value from elsewhere, a command line).
int UsableSaveInterval(int seconds);
// The save timer's period for an interval: the usable interval in
// milliseconds, and one beyond the timer's range as its longest period.
int SaveTimerMilliseconds(int seconds);

// The speed a speed text gives: trailing blanks and tabs removed, the rest
// exactly a number's "%d" form of a speed the serial line takes; nullopt otherwise.
std::optional<int> SpeedFromText(const std::string& text);

// The corrections made each time the settings dialog is shown: a port other
// than 1 or 2 becomes 1, a speed outside kMinBaudRate..kMaxBaudRate the default.
MonitorSettings CorrectedForShowing(MonitorSettings s);

// The device chosen for a port number; empty for the default and for a port
// number without a choice of its own.
std::string DevicePathFor(const MonitorSettings& s, int portNumber);

}  // namespace monitor::settings
