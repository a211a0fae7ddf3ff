#include "logformat/header_line.h"

#include <charconv>

#include "platform/c_numbers.h"

namespace logformat {
namespace {

// The field before terminator, cut off the front of rest together with the
// terminator. Without the terminator the field is empty and rest stays.
std::string_view CutField(std::string_view& rest, char terminator, bool skipBlanksAfter) {
  const size_t at = rest.find(terminator);
  if (at == std::string_view::npos) return {};
  const std::string_view field = rest.substr(0, at);
  rest.remove_prefix(at + 1);
  if (skipBlanksAfter) rest = TrimLeadingBlanks(rest);
  return field;
}

// atoi of the field, accepted only when printing it back gives the same text.
std::optional<uint16_t> CanonicalField(std::string_view field) {
  const int value = platform::Atoi(field);
  char text[16];
  const auto printed = std::to_chars(text, text + sizeof text, value);
  if (std::string_view(text, static_cast<size_t>(printed.ptr - text)) != field) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

}  // namespace

std::string_view TrimLeadingBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::optional<platform::SystemTime> ParseHeaderLine(std::string_view line) {
  std::string_view rest = line;
  platform::SystemTime t;
  const auto field = [&rest](char terminator, bool skipBlanks) {
    return CanonicalField(CutField(rest, terminator, skipBlanks));
  };
  const auto day = field('.', false);
  if (!day) return std::nullopt;
  const auto month = field('.', false);
  if (!month) return std::nullopt;
  const auto year = field(' ', true);
  if (!year) return std::nullopt;
  const auto hour = field(':', true);
  if (!hour) return std::nullopt;
  const auto minute = field(':', true);
  if (!minute) return std::nullopt;
  const auto second = CanonicalField(rest);
  if (!second) return std::nullopt;
  t.wDay = *day;
  t.wMonth = *month;
  t.wYear = *year;
  t.wHour = *hour;
  t.wMinute = *minute;
  t.wSecond = *second;
  return t;
}

}  // namespace logformat
