/*
 * Writes and reads the alarm limits file. LimitsFileText emits a "high" line and then a "low" line
 * for each limit that is set. ParseLimitsFile walks the LF-separated lines, matches the word
 * before the first space, and hands the remainder to ReadNumber, which accepts only a whole,
 * finite number.
 */
#include "logformat/limits_file.h"

#include <charconv>
#include <cmath>

#include "platform/c_numbers.h"

namespace logformat {
namespace {

std::optional<double> ReadNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing CR is dropped, so a file saved with CR LF still reads.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  double value = 0;
  // from_chars reads in the C locale whatever the process locale is, and it must consume the whole
  // text: "21.5x", "abc" or an empty remainder give nullopt, which then unsets that limit.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

std::string LimitsFileText(const AlarmLimits& limits) {
  std::string text;
  if (limits.high) {
    text += "high ";
    text += platform::FormatC("%.10g", *limits.high);
    text += '\n';
  }
  if (limits.low) {
    text += "low ";
    text += platform::FormatC("%.10g", *limits.low);
    text += '\n';
  }
  return text;
}

AlarmLimits ParseLimitsFile(std::string_view content) {
  AlarmLimits limits;
  while (!content.empty()) {
    const auto end = content.find('\n');
    const std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    const auto space = line.find(' ');
    if (space == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, space);
    if (key == "high")
      limits.high = ReadNumber(line.substr(space + 1));
    else if (key == "low")
      limits.low = ReadNumber(line.substr(space + 1));
  }
  return limits;
}

}  // namespace logformat
