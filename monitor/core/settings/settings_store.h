#pragma once
#include <array>
#include <string>

#include "monitor/resources/resource_ids.h"
#include "monitor/core/settings/monitor_settings.h"
#include "platform/user_prompts.h"

// The monitor's six persistent settings: the registry key (read once at
// start-up, written at fixed moments) and the binary copy conf.cnfg in the
// start-up folder (written, never read).
namespace monitor::settings {

// The longest path the registry reader takes back, in characters.
inline constexpr size_t kMaxSavingPath = 259;

inline constexpr const char* kRegistryKeyName = "HKEY_CURRENT_USER\\SOFTWARE\\Quorrel";
inline constexpr const char* kSettingsFileName = "conf.cnfg";

// The key's file for the current user.
std::string RegistryPath();

// Fills the settings from the registry; a missing or mistyped value takes its
// default, which is written back at once, and a stored interval is read as
// UsableSaveInterval makes it. The device paths are the strings "DevicePath1"
// and "DevicePath2" of the key. A device path that is missing or
// not a string reads as empty (the default device), without a write-back, so
// a key written before the choice existed reads as before. When the key cannot be opened or a
// write-back fails, shows the warning and gives every setting not read yet its
// default.
void ReadSettingsFromRegistry(MonitorSettings& s, platform::UserPrompts& prompts);

// Writes the six settings, the path without its session subfolder, and the
// two device paths, all at once; a failure is silent and leaves the stored values as they were.
void WriteSettingsToRegistry(const MonitorSettings& s);

// Writes startDir + "/conf.cnfg": BaudRate, PortNumber, TimeBetweenSaving, the
// path's length L, the L path bytes as held, MinT, MaxT; 32-bit little-endian.
// True when the file was opened, written and closed without error.
bool WriteSettingsFile(const MonitorSettings& s, const std::string& startDir);

// The bytes WriteSettingsFile writes.
std::string SettingsFileBytes(const MonitorSettings& s);

// A path whose last component is a session subfolder name (six digits, a
// Latin letter, a digit) gives its parent, keeping the separator before the
// name; one trailing "\" or "/" is dropped first. The root "/" stays as it is.
std::string StripSessionFolder(std::string path);

// The live feed to an MQTT broker, kept beside the six settings as the
// strings "MqttUrl", "MqttCa" and "MqttCredentials" of the key and set by
// hand in its file; not in conf.cnfg. Empty (or missing): no feed, the
// system's CA certificates, no user name.
struct StoredFeed {
  std::string url;
  std::string caFile;
  std::string credentialsFile;
};
// Read without writing anything back; all empty when the key cannot be read.
StoredFeed ReadFeedSettings();

// Trailing blanks and tab characters removed.
std::string TrimTrailingBlanks(std::string text);

}  // namespace monitor::settings
