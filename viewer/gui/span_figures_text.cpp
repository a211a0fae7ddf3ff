#include "viewer/gui/span_figures_text.h"

#include <cmath>

#include "platform/c_numbers.h"

namespace display {

std::string SpanFiguresText(const analysis::SpanFigures& f) {
  if (f.readings == 0) return "Участок: нет показаний";
  std::string text =
      platform::FormatC("Участок: мин %.1f   макс %.1f   средн. %.1f", f.minimum, f.maximum, f.mean);
  if (f.threshold) {
    const long long tenths = std::llround(f.millisAbove / 100.0);
    const long long seconds = tenths / 10;
    text += platform::FormatC("   выше %g: %lld:%02lld:%02lld.%lld", *f.threshold, seconds / 3600,
                              seconds / 60 % 60, seconds % 60, tenths % 10);
  }
  return text;
}

}  // namespace display
