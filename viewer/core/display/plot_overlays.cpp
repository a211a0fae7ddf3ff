/*
 * Draws what the plot shows beside the log's own curve (the reference run's curve, alarm-limit
 * lines and note markers) and builds the cursor texts for notes and the reference's temperature.
 * The reference curve goes through the same CurvePoints path as the log's curve, split at its
 * gaps. TemperatureAt reads the reference with the same CursorSearch and InGap steps the log's
 * cursor uses. The SeriesTimes passed in is brought up to date with its document before it is
 * read.
 */
#include "viewer/core/display/plot_overlays.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/c_numbers.h"
#include "platform/text_translation.h"
#include "viewer/core/display/cursor.h"
#include "viewer/core/display/curve_points.h"
#include "viewer/core/display/plot_pens.h"

namespace display {
namespace {

// Longest label of a note, in pixels; the rest is elided.
constexpr int kNoteLabelWidth = 180;
// Rows of labels before they overlap anyway.
constexpr int kNoteLabelRows = 3;

// Column of a moment in calendar milliseconds.
int MillisToX(const Viewport& v, int64_t ms) {
  // viewStart is in seconds and ms in milliseconds, so u is seconds into the view; e.g. viewStart
  // 100, ms 105500, span 60 s and width 600 give u 5.5, then column 55 past the margin.
  const double u = static_cast<double>(ms - v.viewStart * 1000) * 0.001;
  return ToPixel(u * v.PlotWidth() / static_cast<double>(v.Span()) + kLeftMargin);
}

void DrawLimit(QPainter& p, const Viewport& v, const QRect& plot, double value, const std::string& name) {
  const int y = TempToY(v, value);
  // A limit outside the visible temperature range draws neither its line nor its label.
  if (y < plot.top() || y > plot.bottom()) return;
  p.setPen(LimitPen());
  p.drawLine(plot.left(), y, plot.right(), y);
  const QString label = QString::fromStdString(name + platform::FormatC(" %g", value));
  const QFontMetrics metrics = p.fontMetrics();
  // Above the line, at the right; below it when there is no room above.
  const int baseline = y - metrics.ascent() >= plot.top() ? y - 2 : y + metrics.ascent() + 2;
  p.drawText(QPoint(plot.right() - metrics.horizontalAdvance(label) - 4, baseline), label);
}

void DrawCompareCurve(QPainter& p, const Viewport& v, const CSolvantaDoc& doc, SeriesTimes& times) {
  // The time order must follow the reference document before CurveRange is asked, or it would
  // index stale readings.
  times.Update(doc);
  const std::optional<SeriesTimes::Range> range = times.CurveRange(v.viewStart, v.viewStart + v.Span());
  if (!range) return;
  std::vector<size_t> breaks;
  // The range's last is inclusive while CurvePoints takes an end past the last reading.
  const std::vector<QPoint> points = CurvePoints(v, times, range->first, range->last + 1, &breaks);
  if (points.size() < 2) return;
  p.setPen(CompareCurvePen());
  size_t begin = 0;
  // The pass with b equal to breaks.size() draws the piece after the final break; a piece of one
  // point is a dot.
  for (size_t b = 0; b <= breaks.size(); ++b) {
    const size_t end = b < breaks.size() ? breaks[b] : points.size();
    if (end - begin == 1) {
      p.drawPoint(points[begin]);
    } else if (end > begin) {
      p.drawPolyline(points.data() + begin, static_cast<int>(end - begin));
    }
    begin = end;
  }
}

}  // namespace

void DrawUnderCurve(QPainter& p, const Viewport& v, const QRect& plot, const PlotOverlays& overlays) {
  if (overlays.compare && overlays.compareTimes && !overlays.compare->Empty()) {
    DrawCompareCurve(p, v, *overlays.compare, *overlays.compareTimes);
  }
  if (overlays.limits.high)
    DrawLimit(p, v, plot, *overlays.limits.high,
              platform::Translate("viewer::PlotOverlays", "верхний предел"));
  if (overlays.limits.low)
    DrawLimit(p, v, plot, *overlays.limits.low, platform::Translate("viewer::PlotOverlays", "нижний предел"));
}

void DrawNoteMarkers(QPainter& p, const Viewport& v, const QRect& plot,
                     const std::vector<logformat::Note>& notes) {
  const int64_t leftMs = v.viewStart * 1000;
  const int64_t rightMs = (v.viewStart + v.Span()) * 1000;
  const auto first = std::lower_bound(notes.begin(), notes.end(), leftMs,
                                      [](const logformat::Note& n, int64_t ms) { return n.calendarMs < ms; });
  const QFontMetrics metrics = p.fontMetrics();
  const int rowHeight = metrics.height();
  int rowEnd[kNoteLabelRows];
  // Each entry is the right end of the last label in that row; starting left of the plot lets row
  // 0 take any first label.
  std::fill(std::begin(rowEnd), std::end(rowEnd), plot.left() - 1);
  for (auto note = first; note != notes.end() && note->calendarMs <= rightMs; ++note) {
    const int x = MillisToX(v, note->calendarMs);
    p.setPen(NotePen());
    p.drawLine(x, plot.top(), x, plot.bottom());
    const QString text =
        metrics.elidedText(QString::fromStdString(note->text), Qt::ElideRight, kNoteLabelWidth);
    const int width = metrics.horizontalAdvance(text);
    // The first row where the label clears the one before it.
    int row = 0;
    while (row < kNoteLabelRows - 1 && rowEnd[row] >= x) ++row;
    rowEnd[row] = x + width + 6;
    p.setPen(NoteTextPen());
    p.drawText(QPoint(x + 3, plot.top() + rowHeight * row + metrics.ascent() + 1), text);
  }
}

std::string NotesAtCursor(const std::vector<logformat::Note>& notes, const Viewport& v,
                          platform::CalendarTime start, double c) {
  const double span = static_cast<double>(v.Span());
  if (v.PlotWidth() <= 0 || span <= 0) return {};
  // The cursor's moment in calendar milliseconds, and the reach in milliseconds.
  const double cursorMs = (static_cast<double>(start) + c) * 1000.0;
  // Four columns in milliseconds; e.g. a 600 s span over 600 columns gives 4000 ms.
  const double reachMs = kNoteReach * span * 1000.0 / v.PlotWidth();
  std::string text;
  for (const logformat::Note& note : notes) {
    // Every note is checked, so all notes within reach are joined in their stored order.
    if (std::fabs(static_cast<double>(note.calendarMs) - cursorMs) > reachMs) continue;
    if (!text.empty()) text += "; ";
    text += note.text;
  }
  return text;
}

std::optional<double> TemperatureAt(const SeriesTimes& times, platform::CalendarTime start, double c) {
  if (times.size() == 0) return std::nullopt;
  auto rel = [&](size_t k) {
    // Seconds from the log's start, milliseconds included, the same axis as c.
    return static_cast<double>(times.TimeAt(k) - start) + times.MillisecondsAt(k) * 0.001;
  };
  const CursorPair pair = CursorSearch(rel, times.size(), c);
  // The gap test comes first, so a cursor between readings split by a gap gives nothing.
  if (InGap(times, pair, rel, c)) return std::nullopt;
  // Beyond its first or last reading the reference says nothing.
  if (c < rel(0) || c > rel(times.size() - 1)) return std::nullopt;
  return CursorTemperature(pair.i1 == pair.i2, rel(pair.i1), times.TemperatureAt(pair.i1), rel(pair.i2),
                           times.TemperatureAt(pair.i2), c);
}

std::string CompareText(double logTemperature, double referenceTemperature) {
  // The %+ flag shows the sign even for a positive difference.
  return platform::FormatC(
      platform::TranslateFormat("viewer::PlotOverlays", "Журнал %.1f   Сравнение %.1f   Разность %+.1f °C")
          .c_str(),
      logTemperature, referenceTemperature, logTemperature - referenceTemperature);
}

}  // namespace display
