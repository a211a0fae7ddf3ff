/*
 * Appends numbers and date-times to a string as text, using the same zero-padding helper for every
 * date field so that each field has a fixed minimum width.
 */
#include "viewer/core/export/text_fields.h"

#include <charconv>

namespace viewer_export {

void AppendZeroPadded(std::string& out, int64_t value, int width) {
  // The magnitude is taken in unsigned arithmetic, so even the most negative int64_t gets a
  // correct magnitude instead of overflowing.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
  int length = static_cast<int>(r.ptr - digits);
  if (value < 0) {
    out += '-';
    ++length;
  }
  // Padding goes after the minus sign, which is already in out: -5 at width 3 gives length 2, then
  // one zero, so "-05".
  if (length < width) out.append(static_cast<size_t>(width - length), '0');
  out.append(digits, r.ptr);
}

void AppendDateTime(std::string& out, const platform::SystemTime& t, bool milliseconds) {
  AppendZeroPadded(out, t.wYear, 4);
  out += '-';
  AppendZeroPadded(out, t.wMonth, 2);
  out += '-';
  AppendZeroPadded(out, t.wDay, 2);
  out += ' ';
  AppendZeroPadded(out, t.wHour, 2);
  out += ':';
  AppendZeroPadded(out, t.wMinute, 2);
  out += ':';
  AppendZeroPadded(out, t.wSecond, 2);
  if (milliseconds) {
    out += '.';
    AppendZeroPadded(out, t.wMilliseconds, 3);
  }
}

void AppendNumber(std::string& out, double value) {
  char text[64];
  // General format with 10 significant digits; std::to_chars ignores the locale, so the decimal
  // point is always '.'.
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10);
  out.append(text, r.ptr);
}

}  // namespace viewer_export
