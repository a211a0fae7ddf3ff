#include "monitor/core/windows/graph_picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/c_numbers.h"
#include "platform/calendar_cache.h"
#include "platform/calendar_time.h"
#include "platform/text_translation.h"

namespace monitor::graph {
namespace {

// Pixel coordinates far outside any client; keeps a wild value (a zero
// temperature range, a stamp that cannot be converted) from overflowing int.
constexpr double kFar = 1'000'000.0;

// Seconds across the whole client width: the plot, four fifths of it, spans
// the live window.
constexpr int kClientSeconds = kLiveWindowSeconds * 5 / 4;

int ToPixel(double v) {
  if (std::isnan(v)) return static_cast<int>(kFar);
  return static_cast<int>(std::clamp(v, -kFar, kFar));  // truncates toward zero
}

// Calendar seconds of reading stamps, one conversion per minute of stamps.
// A stamp the conversion rejects counts like one before 1900: far in the past.
class StampSeconds {
 public:
  platform::CalendarTime operator()(const platform::SystemTime& t) {
    try {
      return cache_.Convert(t);
    } catch (const std::exception&) {
      return 0;
    }
  }

 private:
  platform::CalendarCache cache_;
};

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

Geometry GeometryFor(int w, int h) { return Geometry{w / 10, (9 * w) / 10, h / 10, (9 * h) / 10}; }

CurveSample SampleCurve(const ReadingBuffer& buffer, const platform::SystemTime& now, const GraphView& view,
                        int w, int h) {
  CurveSample sample;
  const int count = buffer.Size();
  platform::CalendarTime nowSeconds = 0;
  try {
    nowSeconds = now.wYear < 1900 ? 0 : platform::ToCalendarTime(now);
  } catch (const std::exception&) {
    if (count > 0) sample.newestTemperature = buffer.At(0)->temperature;
    return sample;  // no sensible ages without a valid "now"
  }
  // Ages counted as the readings' are: whole seconds, less the milliseconds.
  for (const logformat::Note& note : view.notes) {
    const int64_t second = note.calendarMs >= 0 ? note.calendarMs / 1000 : (note.calendarMs - 999) / 1000;
    const int64_t millis = note.calendarMs - second * 1000;
    sample.noteAges.push_back(static_cast<double>(nowSeconds - second) -
                              (static_cast<double>(millis) - view.periodStartMs) * 0.001);
  }
  if (count <= 0) return sample;
  sample.newestTemperature = buffer.At(0)->temperature;

  const Geometry g = GeometryFor(w, h);
  const double minT = view.minT;
  const double range = static_cast<double>(view.maxT) - minT;
  const int limit = std::min(count, kMaxPoints);
  sample.points.reserve(static_cast<size_t>(limit));
  StampSeconds seconds;
  const auto xAt = [&](double age) { return w * age * (1.0 / kClientSeconds) + g.left; };
  double previousAge = 0.0;  // now: a silent device leaves a gap before its newest reading
  for (int i = 0; i < limit; ++i) {
    const Reading* r = buffer.At(i);
    const double age = static_cast<double>(nowSeconds - seconds(r->time)) -
                       (static_cast<int>(r->time.wMilliseconds) - view.periodStartMs) * 0.001;
    if (!sample.markerTemperature && view.cursorSec > 0 && static_cast<double>(view.cursorSec) < age) {
      sample.markerTemperature = r->temperature;
    }
    const double x = xAt(age);
    if (age - previousAge > kGapSeconds) {
      sample.gaps.push_back({ToPixel(xAt(previousAge)), ToPixel(std::min(x, g.right + 1.0))});
      if (!sample.points.empty()) sample.breaks.push_back(sample.points.size());
    }
    previousAge = age;
    // Truncation puts x beyond R exactly when x >= R + 1.
    if (x >= g.right + 1.0) break;
    const double y = g.bottom - (r->temperature - minT) * (4.0 * h) / (range * 5.0);
    sample.points.emplace_back(ToPixel(x), ToPixel(y));
  }
  return sample;
}

GraphPicture ComposeGraph(int w, int h, const GraphView& view, const CurveSample& sample) {
  GraphPicture p;
  p.width = w;
  p.height = h;
  const Geometry g = GeometryFor(w, h);
  p.geometry = g;
  const double minT = view.minT;
  const double range = static_cast<double>(view.maxT) - minT;
  const QColor black(0, 0, 0);

  for (int i = 0; i <= 10; ++i) {
    const int y = g.bottom - (4 * h * i) / 50;
    p.grid.emplace_back(g.left, y, g.right, y);
    p.texts.push_back({Text(platform::FormatC("%.0f", i * range * 0.1 + minT)), QPoint(5, y),
                       TextAnchor::LeftBaseline, black});
    const int x = g.right - (4 * w * i) / 50;
    p.grid.emplace_back(x, g.top, x, g.bottom);
    p.texts.push_back({Text(platform::FormatC("%i", i)), QPoint(g.left + (4 * w * i) / 50, g.bottom + 5),
                       TextAnchor::CenterTop, black});
  }
  p.texts.push_back({Text(platform::Translate("monitor::GraphPicture", "t,минут")),
                     QPoint(w - w / 40, (19 * h) / 20), TextAnchor::RightTop, black});
  p.texts.push_back({Text(platform::Translate("monitor::GraphPicture", "T,гр.C")), QPoint(15, 5),
                     TextAnchor::LeftTop, black});

  if (sample.markerTemperature) {
    p.texts.push_back({Text(platform::FormatC(
                           platform::TranslateFormat("monitor::GraphPicture", "Температура %.1f").c_str(),
                           *sample.markerTemperature)),
                       QPoint(g.right, 5), TextAnchor::RightTop, kMarkerColor});
  }
  if (sample.newestTemperature) {
    p.texts.push_back({Text(platform::FormatC(
                           platform::TranslateFormat("monitor::GraphPicture", "Текущ. темп.  %.1f").c_str(),
                           *sample.newestTemperature)),
                       QPoint(w / 4, 5), TextAnchor::LeftTop, kCurveColor});
  }
  p.curve = sample.points;
  p.curveBreaks = sample.breaks;
  p.gaps = sample.gaps;
  // Notes inside the plot; a label close after the one before goes a row lower.
  int lastRowX[3] = {-1'000'000, -1'000'000, -1'000'000};
  for (size_t i = 0; i < sample.noteAges.size() && i < view.notes.size(); ++i) {
    const double age = sample.noteAges[i];
    // Ages go below zero by the milliseconds of "now", which they leave out.
    if (!(age >= -1.0 && age <= kLiveWindowSeconds)) continue;
    const int x = std::max(g.left, ToPixel(w * age * (1.0 / kClientSeconds) + g.left));
    int row = 0;
    while (row < 2 && std::abs(x - lastRowX[row]) < kNoteLabelWidth) ++row;
    lastRowX[row] = x;
    p.notes.push_back({x, Text(view.notes[i].text), row});
  }
  const struct {
    const std::optional<double>& value;
    const char* format;
  } limitLines[] = {{view.limits.high, QUORREL_TR_NOOP("monitor::GraphPicture", "верхняя граница %.10g °C")},
                    {view.limits.low, QUORREL_TR_NOOP("monitor::GraphPicture", "нижняя граница %.10g °C")}};
  for (const auto& limit : limitLines) {
    if (!limit.value || range == 0.0) continue;
    const double y = g.bottom - (*limit.value - minT) * (4.0 * h) / (range * 5.0);
    if (!(y >= g.top && y <= g.bottom)) continue;
    p.limits.push_back(
        {ToPixel(y),
         Text(platform::FormatC(platform::TranslateFormat("monitor::GraphPicture", limit.format).c_str(),
                                *limit.value))});
  }
  if (view.cursorSec > 0) {
    // 64-bit arithmetic as the marker may come from a click far off the plot.
    const int64_t x = view.cursorSec * w * 4 / (5 * kLiveWindowSeconds) + g.left;
    p.markerX = static_cast<int>(std::clamp<int64_t>(x, -1'000'000, 1'000'000));
  }
  return p;
}

void PaintGraph(QPainter& painter, const GraphPicture& p) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(0, 0, p.width, p.height, Qt::white);

  const Geometry& g = p.geometry;
  for (const GapSpan& gap : p.gaps) {
    const int from = std::clamp(gap.fromX, g.left, g.right);
    const int to = std::clamp(gap.toX, g.left, g.right);
    if (to > from) painter.fillRect(from, g.top, to - from, g.bottom - g.top, kGapColor);
  }

  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
  for (const QLine& line : p.grid) painter.drawLine(line);

  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  // Crisp text of one colour, as on a plain device context.
  font.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  for (const GraphText& t : p.texts) {
    const int width = metrics.horizontalAdvance(t.text);
    int left = t.at.x();
    if (t.anchor == TextAnchor::CenterTop) left -= width / 2;
    if (t.anchor == TextAnchor::RightTop) left -= width;
    const int top = t.anchor == TextAnchor::LeftBaseline ? t.at.y() - metrics.ascent() : t.at.y();
    painter.fillRect(left, top, width, metrics.height(), Qt::white);
    painter.setPen(t.color);
    painter.drawText(left, top + metrics.ascent(), t.text);
  }

  // The clip leaves out the right and bottom edges, like a rectangle region.
  painter.setClipRect(g.left, g.top, g.right - g.left, g.bottom - g.top);
  painter.setPen(QPen(kCurveColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // One polyline per stretch between gaps; a lone reading is a dot.
  size_t begin = 0;
  for (size_t b = 0; b <= p.curveBreaks.size(); ++b) {
    const size_t end = b < p.curveBreaks.size() ? p.curveBreaks[b] : p.curve.size();
    if (end - begin >= 2)
      painter.drawPolyline(p.curve.data() + begin, static_cast<int>(end - begin));
    else if (end - begin == 1 && p.curveBreaks.size() > 0)
      painter.drawPoint(p.curve[begin]);
    begin = end;
  }
  painter.setPen(QPen(kLimitColor, 1, Qt::DashLine, Qt::FlatCap));
  for (const GraphPicture::LimitLine& limit : p.limits) painter.drawLine(g.left, limit.y, g.right, limit.y);
  painter.setPen(QPen(kNoteColor, 1, Qt::DashLine, Qt::FlatCap));
  for (const GraphPicture::NoteMarker& note : p.notes) painter.drawLine(note.x, g.top, note.x, g.bottom);
  // Labels on a white ground, inside the plot, beside their lines.
  for (const GraphPicture::LimitLine& limit : p.limits) {
    const int width = metrics.horizontalAdvance(limit.label);
    const int left = g.right - width - 4;
    const int top = limit.y - metrics.height() - 1 < g.top ? limit.y + 2 : limit.y - metrics.height() - 1;
    painter.fillRect(left, top, width, metrics.height(), Qt::white);
    painter.setPen(kLimitColor);
    painter.drawText(left, top + metrics.ascent(), limit.label);
  }
  for (const GraphPicture::NoteMarker& note : p.notes) {
    const QString text = metrics.elidedText(note.text, Qt::ElideRight, kNoteLabelWidth);
    const int width = metrics.horizontalAdvance(text);
    // Right of the line when it fits, else left of it.
    const int left = note.x + 3 + width <= g.right ? note.x + 3 : note.x - 3 - width;
    const int top = g.top + 2 + note.row * metrics.height();
    painter.fillRect(left, top, width, metrics.height(), Qt::white);
    painter.setPen(kNoteColor);
    painter.drawText(left, top + metrics.ascent(), text);
  }
  if (p.markerX) {
    painter.setPen(QPen(kMarkerColor, 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(*p.markerX, g.top, *p.markerX, g.bottom);
  }
  painter.restore();
}

void RenderGraph(QPainter& painter, int w, int h, const GraphView& view, const ReadingBuffer& buffer,
                 const platform::SystemTime& now) {
  PaintGraph(painter, ComposeGraph(w, h, view, SampleCurve(buffer, now, view, w, h)));
}

int64_t MarkerFromClick(int x, int w) {
  const int plotWidth = (4 * w) / 5;
  // A client too narrow to hold a plot sets no marker.
  if (plotWidth <= 0) return -1;
  return static_cast<int64_t>(((x - w / 10) * kLiveWindowSeconds) / plotWidth);
}

}  // namespace monitor::graph
