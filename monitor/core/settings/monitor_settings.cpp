/*
 * Stateless rules for settings values: what the dialog accepts, how any stored interval or speed
 * becomes a usable one, and which device a port maps to.
 */
#include "monitor/core/settings/monitor_settings.h"

#include <climits>

#include "platform/c_numbers.h"
#include "platform/serial_port.h"

namespace monitor::settings {

bool IsSaveInterval(int seconds) { return seconds >= kMinTimeBetweenSaving; }

int UsableSaveInterval(int seconds) { return IsSaveInterval(seconds) ? seconds : kMinTimeBetweenSaving; }

int SaveTimerMilliseconds(int seconds) {
  const long long ms = static_cast<long long>(UsableSaveInterval(seconds)) * 1000;
  // 300 seconds give 300000 ms. 3000000 seconds would give 3e9 ms, past INT_MAX, so the period is
  // capped there. 0 becomes 1000.
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

std::optional<int> SpeedFromText(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
  const int speed = platform::Atoi(trimmed);
  // Comparing against the "%d" form refuses leading zeros, a plus sign, leading blanks and empty
  // text: "09600" fails, while "9600 " passes.
  if (platform::FormatC("%d", speed) != trimmed || !platform::IsLineSpeed(speed)) return std::nullopt;
  return speed;
}

MonitorSettings CorrectedForShowing(MonitorSettings s) {
  if (s.portNumber != 1 && s.portNumber != 2) s.portNumber = 1;
  if (s.baudRate < kMinBaudRate || s.baudRate > kMaxBaudRate) s.baudRate = kDefaultBaudRate;
  return s;
}

std::string DevicePathFor(const MonitorSettings& s, int portNumber) {
  if (portNumber < 1 || portNumber > static_cast<int>(s.devicePaths.size())) return {};
  return s.devicePaths[static_cast<size_t>(portNumber - 1)];
}

}  // namespace monitor::settings
