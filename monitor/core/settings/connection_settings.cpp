#include "monitor/core/settings/connection_settings.h"

#include "monitor/core/settings/settings_store.h"
#include "platform/c_numbers.h"
#include "platform/serial_port.h"

namespace monitor::settings {

void PrepareForShowing(ConnectionSettings& s) {
  if (s.m_portNumber != 1 && s.m_portNumber != 2) s.m_portNumber = 1;
  if (s.m_baudRate < kMinBaudRate || s.m_baudRate > kMaxBaudRate) s.m_baudRate = kDefaultBaudRate;
  s.m_baudText = platform::FormatC("%d", s.m_baudRate);
}

bool AcceptSpeedAndPort(ConnectionSettings& s, bool com2Checked, platform::UserPrompts& prompts) {
  s.m_baudText = TrimTrailingBlanks(s.m_baudText);
  const int baudRate = platform::Atoi(s.m_baudText);
  if (platform::FormatC("%d", baudRate) != s.m_baudText || !platform::IsLineSpeed(baudRate)) {
    prompts.ShowMessage(kBadSpeedText, kErrorCaption, platform::MessageIcon::Error);
    return false;
  }
  s.m_baudRate = baudRate;
  s.m_portNumber = com2Checked ? 2 : 1;
  return true;
}

bool AcceptInterval(ConnectionSettings& s, int typed, platform::UserPrompts& prompts) {
  if (typed < kMinTimeBetweenSaving) {
    prompts.ShowMessage(kShortIntervalText, kErrorCaption, platform::MessageIcon::Error);
    return false;
  }
  s.m_timeBetweenSaving = typed;
  return true;
}

std::string DevicePathFor(const ConnectionSettings& s, int portNumber) {
  if (portNumber < 1 || portNumber > static_cast<int>(s.m_devicePaths.size())) return {};
  return s.m_devicePaths[static_cast<size_t>(portNumber - 1)];
}

}  // namespace monitor::settings
