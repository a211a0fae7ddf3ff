#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "viewer/core/analysis/span_figures.h"
#include "viewer/core/data/solvanta_doc.h"

namespace display {

// The figures pane: "Участок: мин T.t   макс T.t   средн. T.t" and, with a
// threshold, "   выше T: h:mm:ss.t"; "Участок: нет показаний" when no
// reading lies within the span.
std::string SpanFiguresText(const analysis::SpanFigures& figures);

}  // namespace display
