#pragma once
#include <QString>

#include "monitor/core/windows/graph_picture.h"

namespace monitor::graph {

// The graph in words for a screen reader: the newest reading (when the
// buffer holds one), the marker's reading (when the marker finds one) and
// the temperature range and time the graph shows, one line each.
QString DescribeGraph(const GraphView& view, const CurveSample& sample);

}  // namespace monitor::graph
