#include "monitor/core/windows/graph_description.h"

#include "monitor/resources/access_texts.h"
#include "platform/c_numbers.h"

namespace monitor::graph {

QString DescribeGraph(const GraphView& view, const CurveSample& sample) {
  QStringList lines;
  if (sample.newestTemperature) {
    lines << QString::fromStdString(platform::FormatC(kGraphNewestText, *sample.newestTemperature));
  }
  if (sample.markerTemperature) {
    lines << QString::fromStdString(platform::FormatC(kGraphMarkerText, *sample.markerTemperature));
  }
  lines << QString::fromStdString(platform::FormatC(kGraphRangeText, view.minT, view.maxT));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace monitor::graph
