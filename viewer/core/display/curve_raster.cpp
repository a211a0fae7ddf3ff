#include "viewer/core/display/curve_raster.h"

#include <QImage>
#include <QPaintEngine>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "viewer/core/display/plot_pens.h"

namespace display {
namespace {

// Segments kept in the table: a few columns wide (the curve of a long log
// joins neighbouring columns) and up to this many rows tall.
constexpr int kTableColumns = 8;
constexpr int kTableRows = 4096;

// A run of pixels of one segment's stroke: a column and rows, relative to
// the segment's first point.
struct MaskRun {
  int column;
  int low;
  int high;
};
using Mask = std::vector<MaskRun>;

// What Qt's raster engine paints for the curve's pen on a segment from
// (0, 0) to (dx, dy), found by painting it once.
Mask PaintedMask(int dx, int dy) {
  constexpr int kMargin = 4;  // the pen's reach past the end points, and more
  const int left = kMargin + std::max(0, -dx);
  const int top = kMargin + std::max(0, -dy);
  QImage image(std::abs(dx) + 2 * kMargin + 1, std::abs(dy) + 2 * kMargin + 1, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(CurvePen());
    painter.drawLine(QPoint(left, top), QPoint(left + dx, top + dy));
  }
  const QRgb white = QColor(Qt::white).rgb();
  Mask mask;
  for (int x = 0; x < image.width(); ++x) {
    int y = 0;
    while (y < image.height()) {
      if (image.pixel(x, y) == white) {
        ++y;
        continue;
      }
      const int low = y;
      while (y < image.height() && image.pixel(x, y) != white) ++y;
      mask.push_back({x - left, low - top, y - 1 - top});
    }
  }
  return mask;
}

// The masks worked out so far, for every paint of the process.
class MaskTable {
 public:
  const Mask& Of(int dx, int dy) {
    const std::lock_guard lock(mutex_);
    const auto key = std::make_pair(dx, dy);
    auto found = masks_.find(key);
    if (found == masks_.end()) found = masks_.emplace(key, PaintedMask(dx, dy)).first;
    return found->second;  // a map's elements stay where they are
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<int, int>, Mask> masks_;
};

MaskTable& Masks() {
  static MaskTable table;
  return table;
}

// Qt's stroker loses the line when an end lies millions of pixels away (a
// reading far outside the range); up to this distance it draws it exactly.
constexpr int kExactReach = 1 << 16;

// The part of the line from a to b inside `box` (Liang-Barsky); false when
// none is.
bool ClipLine(QPointF& a, QPointF& b, const QRectF& box) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const QPointF start = a;
  a = start + QPointF(dx * t0, dy * t0);
  b = start + QPointF(dx * t1, dy * t1);
  return true;
}

}  // namespace

void CurveRaster::StrokeLong(QPainter& painter, QPoint from, QPoint to) const {
  const auto far = [](QPoint p) { return std::abs(p.x()) > kExactReach || std::abs(p.y()) > kExactReach; };
  if (!far(from) && !far(to)) {
    const QPoint line[] = {from, to};
    painter.drawPolyline(line, 2);
    return;
  }
  // Only the part near the plot is drawn, its ends well past the pen's
  // reach outside it, along the same line.
  QPointF a(from);
  QPointF b(to);
  if (ClipLine(a, b, QRectF(clip_).adjusted(-16, -16, 16, 16))) painter.drawLine(QLineF(a, b));
}

bool CurveRaster::Applies(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  return engine != nullptr && engine->type() == QPaintEngine::Raster &&
         painter.deviceTransform().type() == QTransform::TxNone &&
         !painter.testRenderHint(QPainter::Antialiasing) && painter.pen() == CurvePen() &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
}

void CurveRaster::Begin(const QRect& clip) {
  clip_ = clip;
  columns_.assign(static_cast<size_t>(std::max(clip.width(), 0)), Span{1, 0});
  extra_.clear();
}

void CurveRaster::AddRun(int column, int low, int high) {
  if (column < clip_.left() || column > clip_.right()) return;
  low = std::max(low, clip_.top());
  high = std::min(high, clip_.bottom());
  if (low > high) return;
  Span& run = columns_[static_cast<size_t>(column - clip_.left())];
  if (run.low > run.high) {
    run = {low, high};
  } else if (low <= run.high + 1 && high >= run.low - 1) {
    run = {std::min(run.low, low), std::max(run.high, high)};
  } else {
    extra_.push_back({column, {low, high}});
  }
}

void CurveRaster::AddSegment(QPainter& painter, QPoint from, QPoint to) {
  const int dx = to.x() - from.x();
  const int dy = to.y() - from.y();
  if (std::abs(dx) > kTableColumns || std::abs(dy) > kTableRows) {
    StrokeLong(painter, from, to);
    return;
  }
  for (const MaskRun& r : Masks().Of(dx, dy))
    AddRun(from.x() + r.column, from.y() + r.low, from.y() + r.high);
}

void CurveRaster::AddPolyline(QPainter& painter, const QPoint* points, size_t count) {
  for (size_t i = 0; i + 1 < count; ++i) AddSegment(painter, points[i], points[i + 1]);
}

void CurveRaster::Fill(QPainter& painter) {
  // Runs that did not touch their column's run go in now, merged with it
  // where the runs added since have closed the space between them.
  std::sort(extra_.begin(), extra_.end(), [](const Extra& a, const Extra& b) {
    return a.column != b.column ? a.column < b.column : a.rows.low < b.rows.low;
  });
  const QColor colour = CurvePen().color();
  painter.save();
  painter.setPen(Qt::NoPen);
  // Neighbouring columns with the same run go out as one rectangle.
  int startColumn = 0;
  Span pending{1, 0};
  const auto flush = [&](int endColumn) {
    if (pending.low <= pending.high)
      painter.fillRect(
          QRect(startColumn, pending.low, endColumn - startColumn, pending.high - pending.low + 1), colour);
    pending = {1, 0};
  };
  size_t e = 0;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const int column = clip_.left() + static_cast<int>(i);
    Span run = columns_[i];
    if (e < extra_.size() && extra_[e].column == column) {
      // Rare: merge the column's runs in order of their first row.
      std::vector<Span> runs;
      if (run.low <= run.high) runs.push_back(run);
      for (; e < extra_.size() && extra_[e].column == column; ++e) runs.push_back(extra_[e].rows);
      std::sort(runs.begin(), runs.end(), [](const Span& a, const Span& b) { return a.low < b.low; });
      std::vector<Span> merged;
      for (const Span& s : runs) {
        if (!merged.empty() && s.low <= merged.back().high + 1)
          merged.back().high = std::max(merged.back().high, s.high);
        else
          merged.push_back(s);
      }
      if (merged.size() > 1) {
        flush(column);
        for (const Span& s : merged) painter.fillRect(QRect(column, s.low, 1, s.high - s.low + 1), colour);
        continue;
      }
      run = merged.empty() ? Span{1, 0} : merged.front();
    }
    if (run.low == pending.low && run.high == pending.high) continue;
    flush(column);
    startColumn = column;
    pending = run;
  }
  flush(clip_.left() + static_cast<int>(columns_.size()));
  painter.restore();
}

}  // namespace display
