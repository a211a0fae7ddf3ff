#pragma once
#include <array>
#include <string>

#include "monitor/core/settings/monitor_settings.h"
#include "monitor/resources/resource_ids.h"
#include "platform/user_prompts.h"

// The steps of the connection settings dialog's OK, on the copy of the
// settings it edits.
namespace monitor::settings {

// The speed list offered by combo box 1007, in order. Its first entry lies
// below the range shown as it is.
inline constexpr std::array<const char*, 13> kBaudRateList = {"300",   "600",   "1200",  "1800",  "2400",
                                                              "4800",  "7200",  "9600",  "14400", "19200",
                                                              "38400", "57600", "115200"};

inline constexpr const char* kBadSpeedText =
    QUORREL_TR_NOOP("Resources", "Скорость передачи должна быть целым числом от 50 до 4000000 (бит/с).");
inline constexpr const char* kShortIntervalText =
    QUORREL_TR_NOOP("Resources", "Промежуток между сохранениями данных должен быть не меньше 1 секунды.");

// The speed and port steps of OK: a speed text that SpeedFromText refuses is
// reported, and neither the speed nor the port choice is taken. Returns
// whether both were taken.
bool AcceptSpeedAndPort(MonitorSettings& s, const std::string& baudText, bool com2Checked,
                        platform::UserPrompts& prompts);

// The interval step of OK: an interval IsSaveInterval refuses is reported and
// not taken. Returns whether it was taken.
bool AcceptInterval(MonitorSettings& s, int typed, platform::UserPrompts& prompts);

}  // namespace monitor::settings
