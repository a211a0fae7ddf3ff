#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "viewer/analysis/span_figures.h"
#include "viewer/data/solvanta_doc.h"

namespace display {

// The figures pane: "Участок: мин T.t   макс T.t   средн. T.t" and, with a
// threshold, "   выше T: h:mm:ss.t"; "Участок: нет показаний" when no
// reading lies within the span.
std::string SpanFiguresText(const analysis::SpanFigures& figures);

// The figures of spans of one log, the log's reading interval (a pass over
// the whole series) worked out once per series.
class SpanFiguresSource {
 public:
  analysis::SpanFigures Figures(const CSolvantaDoc& doc, int64_t fromMs, int64_t toMs,
                                std::optional<double> threshold);

 private:
  const void* series_ = nullptr;
  size_t count_ = 0;
  int64_t lastMs_ = 0;
  int64_t interval_ = 0;
};

}  // namespace display
