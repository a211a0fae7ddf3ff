#pragma once
#include "logformat/temperature_range.h"
#include "viewer/core/display/time_scales.h"

namespace display {

// The view's scale settings, edited by the scale dialog and read by the view:
// the time scale index and the temperatures at the top and bottom edges.
struct ScaleSettings {
  int mScaleIndex = kDefaultScaleIndex;
  int mTempHigh = logformat::kDefaultHighTemperature;
  int mTempLow = logformat::kDefaultLowTemperature;
};

}  // namespace display
