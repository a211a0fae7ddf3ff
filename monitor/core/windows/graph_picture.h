#pragma once
#include <QColor>
#include <QLine>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "logformat/limits_file.h"
#include "logformat/notes_file.h"
#include "logformat/temperature_range.h"
#include "monitor/core/acquisition/live_window.h"
#include "monitor/core/acquisition/reading_buffer.h"
#include "platform/system_time.h"

// The live temperature graph without any window: the last ten minutes of the
// shared buffer as a curve, newest at the left edge, on a grid of eleven
// temperature and eleven minute lines. Geometry and texts are pure functions of
// the client size, the owner's range and the buffer; PaintGraph draws the result
// onto any QPainter (an off-screen image in the window, a QImage in tests).
namespace monitor::graph {

// What the graph takes from its owner at every paint.
struct GraphView {
  int minT = logformat::kDefaultLowTemperature;
  int maxT = logformat::kDefaultHighTemperature;
  // Milliseconds of the period start; ages are counted against them.
  uint16_t periodStartMs = 0;
  // Marker age in seconds back from now; 0 or below means no marker.
  int64_t cursorSec = -1;
  // The session's notes, drawn as labelled lines where they fall in the window.
  std::vector<logformat::Note> notes;
  // The session's alarm limits, drawn as lines across the plot.
  logformat::AlarmLimits limits;
};

// The plot area inside a client of w x h pixels.
struct Geometry {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};
Geometry GeometryFor(int w, int h);

// At most this many readings are plotted.
inline constexpr int kMaxPoints = kLiveWindowReadings;

// Readings further apart than this have no curve between them: the stretch
// is marked as one without readings (the pyrometer was not answering).
inline constexpr double kGapSeconds = 3.0;

// A stretch without readings, as pixel columns of the plot.
struct GapSpan {
  int fromX = 0;
  int toX = 0;
  bool operator==(const GapSpan&) const = default;
};

// What one paint takes from the shared buffer (the only part done under its lock).
struct CurveSample {
  std::vector<QPoint> points;  // newest first
  // Indices into points where a new stretch of the curve begins (after a gap).
  std::vector<size_t> breaks;
  std::vector<GapSpan> gaps;
  std::optional<double> markerTemperature;  // newest reading older than the marker
  std::optional<double> newestTemperature;  // when the buffer holds any reading
  // The notes' ages in seconds back from now, in the order given.
  std::vector<double> noteAges;
};
CurveSample SampleCurve(const ReadingBuffer& buffer, const platform::SystemTime& now, const GraphView& view,
                        int w, int h);

enum class TextAnchor { LeftBaseline, LeftTop, CenterTop, RightTop };

struct GraphText {
  QString text;
  QPoint at;
  TextAnchor anchor = TextAnchor::LeftTop;
  QColor color;
};

// Everything one paint draws, in drawing order within each kind.
struct GraphPicture {
  int width = 0;
  int height = 0;
  Geometry geometry;
  std::vector<QLine> grid;          // black, width 1
  std::vector<GraphText> texts;     // on an opaque white background
  std::vector<QPoint> curve;        // dark red polyline, width 2, clipped to the plot
  std::vector<size_t> curveBreaks;  // where the polyline starts again after a gap
  std::vector<GapSpan> gaps;        // shaded, with no curve across them
  std::optional<int> markerX;       // red vertical line, width 2, clipped to the plot
  // A note inside the plot: a vertical line with its text beside its top.
  struct NoteMarker {
    int x = 0;
    QString text;
    int row = 0;  // labels of notes close together go on different rows
  };
  std::vector<NoteMarker> notes;
  // An alarm limit inside the temperature range: a dashed line with its label.
  struct LimitLine {
    int y = 0;
    QString label;
  };
  std::vector<LimitLine> limits;
};
GraphPicture ComposeGraph(int w, int h, const GraphView& view, const CurveSample& sample);

void PaintGraph(QPainter& painter, const GraphPicture& picture);

// Sample, compose and paint in one go (no lock: the caller owns the buffer).
void RenderGraph(QPainter& painter, int w, int h, const GraphView& view, const ReadingBuffer& buffer,
                 const platform::SystemTime& now);

// Marker age for a click at client x in a client w pixels wide; a click left
// of the plot gives a negative age (no marker).
int64_t MarkerFromClick(int x, int w);

inline constexpr QColor kCurveColor{128, 0, 0};
inline constexpr QColor kMarkerColor{255, 0, 0};
inline constexpr QColor kGapColor{228, 228, 228};
inline constexpr QColor kNoteColor{0, 0, 192};
inline constexpr QColor kLimitColor{224, 112, 0};
// A note's label is cut to this many pixels.
inline constexpr int kNoteLabelWidth = 160;

}  // namespace monitor::graph
