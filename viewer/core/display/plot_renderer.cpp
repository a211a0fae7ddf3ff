#include "viewer/core/display/plot_renderer.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <new>

#include "platform/c_numbers.h"
#include "platform/scope_guard.h"
#include "platform/text_translation.h"
#include "viewer/core/display/cursor.h"
#include "viewer/core/display/curve_points.h"
#include "viewer/core/display/curve_raster.h"
#include "viewer/core/display/plot_pens.h"

namespace display {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Temperature labels k = 0..4 at the grid rows (none at the top edge).
void DrawTemperatureLabels(QPainter& p, const Viewport& v) {
  const int64_t range = int64_t{v.tempHigh} - v.tempLow;
  for (int k = 0; k < kDivisions; ++k) {
    const int64_t value = v.tempLow + (range * k) / kDivisions;
    const int y = v.height - (k * v.height) / kDivisions;
    p.drawText(QPoint(15, y), Text(platform::FormatC("%.1f", static_cast<double>(value))));
  }
}

// Column of vertical grid line j relative to the margin: the first multiple
// of the division after the left edge, then one division apart.
int64_t DivisionX(const Viewport& v, int64_t r, int j) {
  return ((v.secPerDiv - r) + j * v.secPerDiv) * v.PlotWidth() / v.Span();
}

// Time labels under the grid lines, counted from the log's start; returns
// their height, one line of the font.
int DrawTimeLabels(QPainter& p, const Viewport& v, int64_t elapsed, int64_t r) {
  const int64_t tau = elapsed - r + v.secPerDiv;
  for (int j = 0; j < kDivisions; ++j) {
    const int64_t t = tau + j * v.secPerDiv;
    const QString label =
        Text(platform::FormatC("%02lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                               static_cast<long long>((t % 3600) / 60), static_cast<long long>(t % 60)));
    p.drawText(QPoint(ToPixel(static_cast<double>(DivisionX(v, r, j))), v.height), label);
  }
  return p.fontMetrics().height();
}

void DrawGrid(QPainter& p, const Viewport& v, int64_t r) {
  p.setPen(GridPen());
  for (int j = 0; j < kDivisions; ++j) {
    const int x = ToPixel(static_cast<double>(DivisionX(v, r, j) + kLeftMargin));
    p.drawLine(x, 0, x, v.height);
  }
  for (int k = 0; k < kDivisions; ++k) {
    const int y = v.height - (k * v.height) / kDivisions;
    p.drawLine(kLeftMargin, y, v.width, y);
  }
}

// The cursor line when the cursor lies inside the visible span, and the
// status text in every case.
std::string DrawCursor(QPainter& p, const CSolvantaDoc& doc, const SeriesTimes& times, const Viewport& v,
                       platform::CalendarTime start, double cursorDT, bool drawLine) {
  const std::string startText = StartText(doc.m_headerText);
  const double elapsed = static_cast<double>(v.viewStart - start);
  const double span = static_cast<double>(v.Span());
  const double c = cursorDT;
  if (!(elapsed < c && c < elapsed + span && c > 0)) return startText;

  if (drawLine) {
    p.setPen(CursorPen());
    const int xc = ToPixel((c - elapsed) * v.PlotWidth() / span + kLeftMargin);
    p.drawLine(xc, 0, xc, v.height);
  }

  // Without a reading placed in time there is nothing to read off.
  if (times.size() == 0) return startText;
  auto rel = [&](size_t k) {
    return static_cast<double>(times.TimeAt(k) - start) + times.MillisecondsAt(k) * 0.001;
  };
  const CursorPair pair = CursorSearch(rel, times.size(), c);
  // Between two readings with a gap between them the log says nothing.
  if (InGap(times, pair, rel, c)) return StatusText(startText, CursorGapText(c));
  const double t = CursorTemperature(pair.i1 == pair.i2, rel(pair.i1), times.TemperatureAt(pair.i1),
                                     rel(pair.i2), times.TemperatureAt(pair.i2), c);
  return StatusText(startText, CursorText(c, t));
}

// The curve as short polylines that share their end points. The raster
// engine fills a wide pen's outline as one polygon, and a polygon across
// the whole plot costs time in every row it crosses; short pieces cost only
// where they lie. With round caps and joins a piece's end is the same disc
// as the join it replaces, so the pixels are those of one long polyline.
void DrawCurvePiece(QPainter& p, const QPoint* points, size_t count) {
  constexpr size_t kPiece = 16;
  for (size_t i = 0; i + 1 < count; i += kPiece - 1) {
    const size_t n = std::min(kPiece, count - i);
    p.drawPolyline(points + i, static_cast<int>(n));
  }
}

// The curve, broken where the log has a gap; a reading alone between two
// gaps is a dot. On a raster surface the pieces' pixels are filled as runs
// (CurveRaster), the same pixels their stroking gives.
void DrawCurve(QPainter& p, const QRect& plot, const std::vector<QPoint>& points,
               const std::vector<size_t>& breaks) {
  const bool raster = CurveRaster::Applies(p);
  thread_local CurveRaster runs;
  if (raster) runs.Begin(plot);
  size_t begin = 0;
  for (size_t b = 0; b <= breaks.size(); ++b) {
    const size_t end = b < breaks.size() ? breaks[b] : points.size();
    if (end - begin == 1 && !breaks.empty())
      p.drawPoint(points[begin]);
    else if (raster)
      runs.AddPolyline(p, points.data() + begin, end - begin);
    else
      DrawCurvePiece(p, points.data() + begin, end - begin);
    begin = end;
  }
  if (raster) runs.Fill(p);
}

}  // namespace

std::optional<PaintResult> PaintPlot(QPainter& p, const CSolvantaDoc& doc, SeriesTimes& times,
                                     const Viewport& v, double cursorDT, double cursorB,
                                     const PlotOverlays* overlays) {
  if (doc.Empty()) return std::nullopt;
  times.Update(doc);
  PaintResult result;

  // The painter goes back as it was, also when a paint ends with an error.
  p.save();
  const platform::ScopeGuard restore([&p] { p.restore(); });
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setClipping(false);
  p.fillRect(QRect(0, 0, v.width, v.height), QColor(255, 255, 255));
  p.setPen(GridPen());
  p.setBackground(QColor(255, 255, 255));
  p.setBackgroundMode(Qt::OpaqueMode);

  const platform::CalendarTime start = doc.GetStartTime();
  const int64_t elapsed = v.viewStart - start;

  p.drawText(QPoint(0, p.fontMetrics().ascent()),
             Text(platform::Translate("display::PlotRenderer", kAxisCaption)));
  DrawTemperatureLabels(p, v);
  const int64_t r = elapsed % v.secPerDiv;
  const int labelHeight = DrawTimeLabels(p, v, elapsed, r);

  // Everything from here on stays inside the plot, clear of the labels. A
  // client too small to leave a plot gets labels and status text only.
  const QRect plot(kLeftMargin, 0, v.PlotWidth(), v.height - labelHeight);
  const bool plotVisible = plot.width() > 0 && plot.height() > 0;
  if (plotVisible) {
    p.setClipRect(plot);
    DrawGrid(p, v, r);

    try {
      if (overlays) DrawUnderCurve(p, v, plot, *overlays);
      std::vector<QPoint> points;
      std::vector<size_t> breaks;
      if (const auto range = times.CurveRange(v.viewStart, v.viewStart + v.Span())) {
        points = CurvePoints(v, times, range->first, range->last + 1, &breaks);
      }
      if (points.size() >= 2) {
        p.setPen(CurvePen());
        DrawCurve(p, plot, points, breaks);
      }
    } catch (const std::bad_alloc&) {
      result.outOfMemory = true;
    }
    if (overlays && overlays->notes) DrawNoteMarkers(p, v, plot, *overlays->notes);
    const double elapsedD = static_cast<double>(elapsed);
    const double span = static_cast<double>(v.Span());
    if (cursorB >= 0 && elapsedD < cursorB && cursorB < elapsedD + span) {
      p.setPen(CursorBPen());
      const int xb = ToPixel((cursorB - elapsedD) * v.PlotWidth() / span + kLeftMargin);
      p.drawLine(xb, 0, xb, v.height);
    }
  }
  result.statusText = DrawCursor(p, doc, times, v, start, cursorDT, plotVisible);
  return result;
}

}  // namespace display
