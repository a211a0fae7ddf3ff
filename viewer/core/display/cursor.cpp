/*
 * Works out the measuring cursor's temperature between two readings and builds the status bar's
 * texts from it: cursor time and temperature, a gap marker, the two-cursor differences and the
 * start line. Texts go through translation and C-style formatting.
 */
#include "viewer/core/display/cursor.h"

#include <cmath>
#include <cstdint>

#include "platform/c_numbers.h"
#include "platform/text_translation.h"

namespace display {

double CursorTemperature(bool sameReading, double x1, double t1, double x2, double t2, double c) {
  if (sameReading) return t1;
  // Two readings at one position would divide by zero below, so they give their mean instead.
  if (x2 == x1) return (t1 + t2) / 2.0;
  // Before the first reading or after the last: that reading's temperature.
  if (c <= x1) return t1;
  if (c >= x2) return t2;
  // Example: x1=10, t1=20, x2=20, t2=30, c=15 gives (5·20 + 5·30)/10 = 25.
  return ((x2 - c) * t1 + (c - x1) * t2) / (x2 - x1);
}

namespace {

// "Курсор: Время h:mm:ss.t"
std::string CursorTime(double c) {
  // c lies inside the plotted log, so whole seconds fit in 64 bits.
  const double whole = std::floor(c);
  const auto seconds = static_cast<long long>(whole);
  // Hours come from c itself, not from a day. For c=3725.46 this gives hours 1, minutes 62%60=2,
  // seconds 3725%60=5 and tenths 4, so "1:02:05.4".
  const long long hours = static_cast<long long>(std::floor(c / 3600.0));
  const long long minutes = static_cast<long long>(std::floor(c / 60.0)) % 60;
  const int tenths = static_cast<int>((c - whole) * 10.0);
  return platform::FormatC(
      platform::TranslateFormat("viewer::Cursor", "Курсор: Время %lld:%02lld:%02lld.%01d").c_str(), hours,
      minutes, seconds % 60, tenths);
}

}  // namespace

std::string CursorText(double c, double temperature) {
  return CursorTime(c) +
         platform::FormatC(platform::TranslateFormat("viewer::Cursor", "   Температура %.1f").c_str(),
                           temperature);
}

std::string CursorGapText(double c) {
  return CursorTime(c) + "   " + platform::Translate("viewer::Cursor", kNoDataText);
}

namespace {
// -0.0 and what rounds to it read as 0.0, with the plus sign.
double Signed(double v, double unit) { return std::fabs(v) < unit / 2 ? 0.0 : v; }
}  // namespace

std::string CursorPairText(double dt, double dT) {
  // Rounding to tenths comes before the sign check, so dt=-0.04 rounds to 0 tenths and shows no
  // minus.
  const long long tenths = std::llround(std::fabs(dt) * 10.0);
  const long long seconds = tenths / 10;
  const std::string time = platform::FormatC("%s%lld:%02lld:%02lld.%lld", dt < 0 && tenths > 0 ? "-" : "",
                                             seconds / 3600, (seconds / 60) % 60, seconds % 60, tenths % 10);
  const std::string rate =
      dt == 0.0 ? std::string("—") : platform::FormatC("%+.1f", Signed(dT * 60.0 / dt, 0.1));
  return platform::FormatC("Δt %s   ΔT %+.1f   %s °C/min", time.c_str(), Signed(dT, 0.1), rate.c_str());
}

std::string StartText(const std::string& headerText) {
  return platform::Translate("viewer::Cursor", "Начало: ") + headerText;
}

std::string StatusText(const std::string& startText, const std::string& cursorText) {
  if (cursorText.empty()) return startText;
  return startText + "\t\t" + cursorText;
}

}  // namespace display
