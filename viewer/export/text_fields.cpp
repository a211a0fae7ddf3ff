/*
 * Formats time stamps and numbers by appending to the caller's string, which is never cleared;
 * AppendDateTime builds each field with AppendPadded, and both use std::to_chars, which ignores
 * the locale.
 */
#include "viewer/export/text_fields.h"

#include <charconv>

namespace viewer_export {
namespace {

// Zeros are added only when the digits are fewer than the width: 7 at width 2 gives "07", while
// 2024 at width 2 stays "2024".
void AppendPadded(std::string& out, unsigned value, int width) {
  char digits[8];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  const auto length = static_cast<int>(r.ptr - digits);
  if (length < width) out.append(static_cast<size_t>(width - length), '0');
  out.append(digits, r.ptr);
}

}  // namespace

void AppendDateTime(std::string& out, const platform::SystemTime& t, bool milliseconds) {
  AppendPadded(out, t.wYear, 4);
  out += '-';
  AppendPadded(out, t.wMonth, 2);
  out += '-';
  AppendPadded(out, t.wDay, 2);
  out += ' ';
  AppendPadded(out, t.wHour, 2);
  out += ':';
  AppendPadded(out, t.wMinute, 2);
  out += ':';
  AppendPadded(out, t.wSecond, 2);
  if (milliseconds) {
    out += '.';
    AppendPadded(out, t.wMilliseconds, 3);
  }
}

void AppendNumber(std::string& out, double value) {
  char text[64];
  // Ten significant digits in general form, with trailing zeros dropped, so 2.5 prints as "2.5".
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10);
  out.append(text, r.ptr);
}

}  // namespace viewer_export
