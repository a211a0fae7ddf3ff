/*
 * Parses, formats, checks and stores the two alarm limits as registry strings. ParseLimitText and
 * LimitText convert between text and an optional double. CheckAlarmLimits gives the reason a pair
 * is unusable. ReadAlarmSettings and WriteAlarmSettings open the same key file as the other
 * settings on each call. Reading passes each stored string through ParseLimitText and then
 * CheckAlarmLimits, so the caller gets either a usable pair or no limits.
 */
#include "monitor/core/settings/alarm_settings.h"

#include <charconv>
#include <cmath>

#include "monitor/core/settings/settings_store.h"
#include "monitor/resources/resource_ids.h"
#include "platform/c_numbers.h"
#include "platform/registry_file.h"
#include "platform/text_translation.h"

namespace monitor::settings {
namespace {

constexpr const char* kHighName = "AlarmHigh";
constexpr const char* kLowName = "AlarmLow";
// Absolute zero in degrees Celsius; the range check includes both bounds.
constexpr double kLowestLimit = -273.15;
constexpr double kHighestLimit = 100000.0;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool ParseLimitText(const std::string& text, std::optional<double>& limit) {
  std::string t = Trimmed(text);
  if (t.empty()) {
    limit.reset();
    return true;
  }
  // A decimal comma becomes a point, so "12,5" parses as 12.5; from_chars does not depend on the
  // locale.
  for (char& c : t) {
    if (c == ',') c = '.';
  }
  double value = 0.0;
  const char* end = t.data() + t.size();
  const auto r = std::from_chars(t.data(), end, value);
  // The whole text must be consumed and the result must be finite. "12abc", "nan", "inf" and the
  // out-of-range "1e999" all fail, and limit is left unchanged.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value)) return false;
  limit = value;
  return true;
}

std::string LimitText(const std::optional<double>& limit) {
  return limit ? platform::FormatC("%.10g", *limit) : std::string();
}

std::string CheckAlarmLimits(const logformat::AlarmLimits& limits) {
  for (const std::optional<double>& limit : {limits.high, limits.low}) {
    // Written as a negated range test so that a NaN limit also counts as out of range.
    if (limit && !(*limit >= kLowestLimit && *limit <= kHighestLimit))
      return platform::TranslateResource(kAlarmLimitRangeText);
  }
  if (limits.high && limits.low && *limits.high <= *limits.low)
    return platform::TranslateResource(kAlarmLimitOrderText);
  return {};
}

logformat::AlarmLimits ReadAlarmSettings() {
  logformat::AlarmLimits limits;
  std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(RegistryPath(), kRegistryKeyName);
  if (!key) return limits;
  const auto read = [&](const char* name, std::optional<double>& out) {
    const auto value = key->Query(name);
    if (!value || value->type != platform::RegistryType::String || !ParseLimitText(value->text, out))
      out.reset();
  };
  read(kHighName, limits.high);
  read(kLowName, limits.low);
  // A pair that cannot work (edited by hand) is no limit at all rather than a wrong one.
  if (!CheckAlarmLimits(limits).empty()) limits = {};
  return limits;
}

bool WriteAlarmSettings(const logformat::AlarmLimits& limits) {
  std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(RegistryPath(), kRegistryKeyName);
  if (!key) return false;
  return key->SetValues({{kHighName, {platform::RegistryType::String, 0, LimitText(limits.high)}},
                         {kLowName, {platform::RegistryType::String, 0, LimitText(limits.low)}}});
}

}  // namespace monitor::settings
