#pragma once
#include <string>

#include "platform/calendar_time.h"
#include "platform/system_time.h"

// What the live feed sends for a reading and for the station's state.
namespace monitor::feed {

// The local time with milliseconds and its offset from UTC, as ISO 8601:
// "2026-12-17T04:50:57.250+01:00". seconds is the calendar second the local
// time lies in; the offset is the difference of the two.
std::string IsoLocalTime(const platform::SystemTime& local, platform::CalendarTime seconds);

// One reading's message: {"time":"2026-12-17T04:50:57.250+01:00","temperature":618.3}.
// The temperature has the device's resolution, a tenth of a degree.
std::string ReadingPayload(const platform::SystemTime& local, platform::CalendarTime seconds,
                           double temperature);

// The retained status message: recording, device lost or stopped (and
// "offline", the broker's last will when the connection drops).
inline constexpr const char* kStatusRecording = "recording";
inline constexpr const char* kStatusDeviceLost = "device lost";
inline constexpr const char* kStatusStopped = "stopped";
inline constexpr const char* kStatusOffline = "offline";
// While recording, a temperature beyond an alarm limit (held 2 s, left with
// 1 °C of hysteresis): a notice for the plant, nothing is driven.
inline constexpr const char* kStatusAlarmHigh = "alarm high";
inline constexpr const char* kStatusAlarmLow = "alarm low";

enum class AlarmState { None, High, Low };

// A lost device outweighs an alarm: its last temperature is no current one.
const char* StatusOf(bool recording, bool deviceLost, AlarmState alarm = AlarmState::None);

}  // namespace monitor::feed
