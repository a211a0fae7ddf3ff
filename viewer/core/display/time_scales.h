#pragma once
#include <array>
#include <cstdint>

// The plot's fixed geometry and its seven time scales.
namespace display {

// Seconds per time-axis division, by scale index.
inline constexpr std::array<int64_t, 7> kTimeScales = {10, 60, 300, 1200, 3600, 18000, 72000};
inline constexpr int kScaleCount = static_cast<int>(kTimeScales.size());
inline constexpr int kDefaultScaleIndex = 1;

// The plot always shows five divisions.
inline constexpr int kDivisions = 5;

// Pixels left of the plot that carry the temperature labels.
inline constexpr int kLeftMargin = 50;

// The horizontal scroll bar's range.
inline constexpr int kScrollMin = 0;
inline constexpr int kScrollMax = 500;

// A scroll bar line step: a third of a division.
constexpr int64_t LineStep(int64_t secPerDiv) { return secPerDiv / 3; }

// A cursor key step: a tenth of a division.
constexpr int64_t CursorStep(int64_t secPerDiv) { return secPerDiv / 10; }

}  // namespace display
