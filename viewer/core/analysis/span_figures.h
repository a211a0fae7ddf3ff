#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/core/analysis/samples.h"

namespace analysis {

// What a span of a log says: the lowest, highest and mean temperature of
// its readings and the time the curve spent above a chosen temperature.
struct SpanFigures {
  int64_t fromMs = 0;
  int64_t toMs = 0;
  // Readings placed in the calendar, with a finite temperature, within
  // [fromMs, toMs] (both edges included); the three figures below are only
  // meaningful when there is one.
  size_t readings = 0;
  double minimum = 0.0;
  double maximum = 0.0;
  double mean = 0.0;  // of those readings, each counted once
  std::optional<double> threshold;
  // Milliseconds within the span that the straight lines between
  // neighbouring readings lie strictly above the threshold; nothing is
  // counted across a gap (IsBreak), a line that crosses an edge of the span
  // counts only its part inside.
  double millisAbove = 0.0;

  friend bool operator==(const SpanFigures&, const SpanFigures&) = default;
};

// The figures of [fromMs, toMs] (given the other way round, the span is the
// same); interval: the log's reading interval (ReadingInterval), which
// decides the gaps.
SpanFigures FiguresOfSpan(const std::vector<Sample>& samples, int64_t fromMs, int64_t toMs,
                          std::optional<double> threshold, int64_t interval);
SpanFigures FiguresOfSpan(const PlacedReadings& samples, int64_t fromMs, int64_t toMs,
                          std::optional<double> threshold, int64_t interval);

// The figures of spans of one document, asked again and again (a pane that
// follows the view): the reading interval is worked out once per series,
// and a series in time order (the usual log) is searched for the span
// instead of read whole, so that a span costs what it holds.
class SpanFiguresCache {
 public:
  SpanFigures Figures(const CSolvantaDoc& doc, int64_t fromMs, int64_t toMs, std::optional<double> threshold);

 private:
  void Update(const CSolvantaDoc& doc);

  const void* series_ = nullptr;
  size_t count_ = 0;
  int64_t lastMs_ = 0;
  int64_t interval_ = 0;
  bool inOrder_ = false;  // every reading placed, times never going back
};

}  // namespace analysis
