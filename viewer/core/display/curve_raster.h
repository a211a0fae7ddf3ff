#pragma once
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <cstddef>
#include <vector>

namespace display {

// Draws a polyline with the curve's pen the way stroking it draws it, pixel
// for pixel, at a fraction of the cost. Stroking a 2 px round-capped pen
// builds and fills an outline of arcs for every segment, while the curve of
// a long log is thousands of segments one column wide. Here each short
// segment's pixels are those Qt itself gives that segment alone (worked out
// once per direction and length and kept), gathered into runs per column and
// filled as rectangles. A polyline stroked with round caps and joins covers
// the union of its segments stroked one by one with round caps, so the union
// of the runs is the stroked line. Longer segments are stroked as they are.
class CurveRaster {
 public:
  // Whether the painter draws exactly as this class assumes: on a raster
  // surface without any transform, without antialiasing. Otherwise stroke.
  static bool Applies(const QPainter& painter);

  // Starts a curve for the columns and rows of `clip` (the pixels outside it
  // are not drawn).
  void Begin(const QRect& clip);
  // Adds the segments of the polyline through points[0..count-1]; fewer than
  // two points add nothing. Segments too long for the table are stroked on
  // painter at once.
  void AddPolyline(QPainter& painter, const QPoint* points, size_t count);
  // Fills the runs gathered since Begin with the pen's colour.
  void Fill(QPainter& painter);

 private:
  struct Span {
    int low;
    int high;  // inclusive; low > high: none
  };
  struct Extra {
    int column;
    Span rows;
  };
  void AddRun(int column, int low, int high);
  void AddSegment(QPainter& painter, QPoint from, QPoint to);
  void StrokeLong(QPainter& painter, QPoint from, QPoint to) const;

  QRect clip_;
  std::vector<Span> columns_;  // one run per column of the clip
  std::vector<Extra> extra_;   // runs apart from their column's run
};

}  // namespace display
