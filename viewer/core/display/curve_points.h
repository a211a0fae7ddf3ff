#pragma once
#include <QPoint>
#include <cstddef>
#include <vector>

#include "viewer/core/display/series_times.h"
#include "viewer/core/display/viewport.h"

namespace display {

// The polyline through the readings at positions first..last-1 of the time
// order `times`. Fewer
// than twice the client height of readings: every reading. More: for each
// pixel column the first, the lowest, the highest and the last reading that
// fall into it, in time order, which draws exactly the line every reading
// would draw, short peaks included, with at most four points per column.
// Readings whose temperature is not a number get no point. When breaks is
// given, it receives the indices of the points that start a new piece of the
// curve after a gap in the log (SeriesTimes::GapAfter); a gap narrower than a
// pixel column is not seen. Throws std::bad_alloc when the buffer cannot be had.
std::vector<QPoint> CurvePoints(const Viewport& v, const SeriesTimes& times, size_t first, size_t last,
                                std::vector<size_t>* breaks = nullptr);

}  // namespace display
