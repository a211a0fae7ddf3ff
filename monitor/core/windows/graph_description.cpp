/*
 * Describes the graph as text lines joined by LF: the newest temperature and the marker's
 * temperature, each only when the sample holds one, then the view's range from minT to maxT, each
 * filled into a translated printf-style pattern.
 */
#include "monitor/core/windows/graph_description.h"

#include "monitor/resources/access_texts.h"
#include "platform/c_numbers.h"
#include "platform/text_translation.h"

namespace monitor::graph {

QString DescribeGraph(const GraphView& view, const CurveSample& sample) {
  QStringList lines;
  if (sample.newestTemperature) {
    lines << QString::fromStdString(
        platform::FormatC(platform::TranslateFormat(platform::kResourceContext, kGraphNewestText).c_str(),
                          *sample.newestTemperature));
  }
  if (sample.markerTemperature) {
    lines << QString::fromStdString(
        platform::FormatC(platform::TranslateFormat(platform::kResourceContext, kGraphMarkerText).c_str(),
                          *sample.markerTemperature));
  }
  // The range line is always added, so the text is never empty.
  lines << QString::fromStdString(platform::FormatC(
      platform::TranslateFormat(platform::kResourceContext, kGraphRangeText).c_str(), view.minT, view.maxT));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace monitor::graph
