/*
 * Passes texts through a translation function installed at run time, giving back the text itself
 * when none is set, and refuses a translated printf format whose conversions differ from the
 * original's.
 */
#include "platform/text_translation.h"

#include <atomic>
#include <cstring>

namespace platform {

namespace {

// Read by the reader thread's messages as well as the window's.
std::atomic<TranslateFunction> g_translate{nullptr};

}  // namespace

std::string Translate(const char* context, const char* text) {
  const TranslateFunction function = g_translate.load(std::memory_order_acquire);
  return function ? function(context, text) : std::string(text);
}

std::string FormatConversions(const std::string& format) {
  std::string conversions;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    // Flags, width, precision and length up to the conversion's letter.
    size_t end = i + 1;
    while (end < format.size() && std::strchr("-+ #0123456789.*hlLqjzt'", format[end]) != nullptr) ++end;
    // Example: "%-5.1f%%" gives "%-5.1f ", because the scan stops at 'f' and keeps it and the "%%"
    // is skipped; a lone "%" at the very end is kept as it is.
    conversions.append(format, i, end + 1 - i);
    conversions += ' ';
    i = end;
  }
  return conversions;
}

std::string TranslateFormat(const char* context, const char* format) {
  std::string translated = Translate(context, format);
  // The lists are compared as strings, so "%d %s" against "%s %d" differs by order and the
  // original is used.
  if (FormatConversions(translated) != FormatConversions(format)) return format;
  return translated;
}

void SetTranslateFunction(TranslateFunction function) {
  g_translate.store(function, std::memory_order_release);
}

}  // namespace platform
