#pragma once

namespace display {

// The view's scale settings, edited by the scale dialog and read by the view:
// the time scale index and the temperatures at the top and bottom edges.
struct ScaleSettings {
  int mScaleIndex = 1;
  int mTempHigh = 4500;
  int mTempLow = 500;
};

}  // namespace display
