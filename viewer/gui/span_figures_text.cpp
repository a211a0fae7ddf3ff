/*
 * Formats a span's figures as the figures pane's one line: minimum, maximum and mean to one
 * decimal, and, when a threshold is set, the time above it as h:mm:ss and tenths.
 */
#include "viewer/gui/span_figures_text.h"

#include <cmath>

#include "platform/c_numbers.h"
#include "platform/text_translation.h"

namespace display {

std::string SpanFiguresText(const analysis::SpanFigures& f) {
  if (f.readings == 0) return platform::Translate("display::SpanFigures", "Участок: нет показаний");
  std::string text = platform::FormatC(
      platform::TranslateFormat("display::SpanFigures", "Участок: мин %.1f   макс %.1f   средн. %.1f")
          .c_str(),
      f.minimum, f.maximum, f.mean);
  if (f.threshold) {
    // Rounding to tenths comes first so the carry reaches the seconds: 59 999 ms gives 600 tenths,
    // shown as 0:01:00.0 rather than 0:00:59.10.
    const long long tenths = std::llround(f.millisAbove / 100.0);
    const long long seconds = tenths / 10;
    text += platform::FormatC(
        platform::TranslateFormat("display::SpanFigures", "   выше %g: %lld:%02lld:%02lld.%lld").c_str(),
        *f.threshold, seconds / 3600, seconds / 60 % 60, seconds % 60, tenths % 10);
  }
  return text;
}

}  // namespace display
