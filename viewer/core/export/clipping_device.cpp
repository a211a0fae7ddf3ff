/*
 * Provides a paint device whose engine forwards each drawing call to another QPainter, applying
 * the clip itself by geometry rather than through the target's clip. updateState copies pen,
 * brush, font and the other painter state onto the target. Clip changes are reduced to one
 * rectangle in clip_, with clipOn_ marking whether it applies. Lines and polylines are cut with
 * ClipLine; polygons and filled paths are intersected with the rectangle; points, text, pixmaps
 * and images are either drawn whole or dropped. The device reports the target's size and
 * resolution, so text measured on it matches the target.
 */
#include "viewer/core/export/clipping_device.h"

#include <QLineF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTextItem>
#include <array>
#include <optional>
#include <utility>

namespace viewer_export {
namespace {

// The part of a line inside rect (Liang-Barsky); none when it lies outside.
std::optional<QLineF> ClipLine(const QLineF& line, const QRectF& rect) {
  const double dx = line.dx();
  const double dy = line.dy();
  double t0 = 0;
  double t1 = 1;
  // Each pair is (p, q) for one edge, and a point at t is inside that edge when p·t ≤ q. A
  // negative p means the line enters across the edge, a positive p that it leaves across it.
  const std::pair<double, double> edges[] = {{-dx, line.x1() - rect.left()},
                                             {dx, rect.right() - line.x1()},
                                             {-dy, line.y1() - rect.top()},
                                             {dy, rect.bottom() - line.y1()}};
  for (const auto& [p, q] : edges) {
    // Parallel to this edge: the line is wholly outside when q < 0, and otherwise this edge does
    // not cut it.
    if (p == 0) {
      if (q < 0) return std::nullopt;
      continue;
    }
    const double t = q / p;
    if (p < 0) {
      // The line would enter after it has already left, so no part is inside.
      if (t > t1) return std::nullopt;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return std::nullopt;
      if (t < t1) t1 = t;
    }
  }
  // Example: the line (−10,5)–(10,5) in a rect from 0 to 20 has p = −20 and q = −10 on the left
  // edge, so t0 = 0.5 and the part is (0,5)–(10,5).
  return QLineF(line.pointAt(t0), line.pointAt(t1));
}

}  // namespace

class ClippingEngine final : public QPaintEngine {
 public:
  // Claims every feature, so QPainter passes its drawing calls to this engine rather than
  // converting them first.
  explicit ClippingEngine(QPainter& target) : QPaintEngine(AllFeatures), target_(target) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }

  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) target_.setPen(state.pen());
    if (dirty & DirtyBrush) target_.setBrush(state.brush());
    if (dirty & DirtyBrushOrigin) target_.setBrushOrigin(state.brushOrigin());
    if (dirty & DirtyFont) target_.setFont(state.font());
    if (dirty & DirtyBackground) target_.setBackground(state.backgroundBrush());
    if (dirty & DirtyBackgroundMode) target_.setBackgroundMode(state.backgroundMode());
    if (dirty & DirtyHints) target_.setRenderHints(state.renderHints(), true);
    if (dirty & DirtyOpacity) target_.setOpacity(state.opacity());
    if (dirty & DirtyCompositionMode) target_.setCompositionMode(state.compositionMode());
    // The clip state stays in this engine; shapes are cut by clip_ before they reach the target,
    // and the target's own clip is left alone.
    if (dirty & DirtyClipEnabled) clipOn_ = state.isClipEnabled();
    // A region clip is reduced to its bounding rectangle, so every clip is treated as a single
    // rectangle.
    if (dirty & DirtyClipRegion) SetClip(QRectF(state.clipRegion().boundingRect()), state.clipOperation());
    if (dirty & DirtyClipPath) SetClip(state.clipPath().boundingRect(), state.clipOperation());
  }

  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) DrawLine(lines[i]);
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) DrawLine(QLineF(lines[i]));
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (mode == PolylineMode) {
      DrawPolyline(points, count);
      return;
    }
    QPolygonF polygon(count);
    for (int i = 0; i < count; ++i) polygon[i] = points[i];
    // A filled polygon is intersected with the clip rectangle as an area, and skipped when nothing
    // remains.
    if (clipOn_) polygon = polygon.intersected(QPolygonF(clip_));
    if (!polygon.isEmpty())
      target_.drawPolygon(polygon, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
  }
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    QPolygonF polygon(count);
    for (int i = 0; i < count; ++i) polygon[i] = points[i];
    drawPolygon(polygon.constData(), count, mode);
  }

  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF rect = clipOn_ ? rects[i].intersected(clip_) : rects[i];
      if (!rect.isEmpty()) target_.drawRect(rect);
    }
  }
  void drawRects(const QRect* rects, int count) override {
    // Integer rects are converted and passed one at a time through the floating-point overload,
    // which holds the clipping.
    for (int i = 0; i < count; ++i) drawRects(std::array<QRectF, 1>{QRectF(rects[i])}.data(), 1);
  }

  void drawPoints(const QPointF* points, int count) override {
    for (int i = 0; i < count; ++i) {
      if (!clipOn_ || clip_.contains(points[i])) target_.drawPoint(points[i]);
    }
  }
  void drawPoints(const QPoint* points, int count) override {
    for (int i = 0; i < count; ++i) drawPoints(std::array<QPointF, 1>{QPointF(points[i])}.data(), 1);
  }

  void drawPath(const QPainterPath& path) override {
    // A path wholly inside the clip, or any path while clipping is off, goes to the target
    // unchanged.
    if (!clipOn_ || clip_.contains(path.boundingRect())) {
      target_.drawPath(path);
    } else if (state->brush().style() == Qt::NoBrush) {
      // A stroked path (a dashed line comes this way): its pieces cut as lines.
      for (const QPolygonF& piece : path.toSubpathPolygons()) DrawPolyline(piece.constData(), piece.size());
    } else if (path.boundingRect().intersects(clip_)) {
      QPainterPath frame;
      frame.addRect(clip_);
      target_.drawPath(path.intersected(frame));
    }
  }

  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    // A text laid out in a rectangle is clipped to it, its origin a fraction
    // of a pixel off it at times.
    if (!clipOn_ || clip_.adjusted(-1, -1, 1, 1).contains(at)) target_.drawTextItem(at, item);
  }

  void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
    // Pixmaps are not cut: one is drawn only when it lies wholly inside the clip, and is dropped
    // otherwise; images below are treated the same way.
    if (!clipOn_ || clip_.contains(rect)) target_.drawPixmap(rect, pixmap, source);
  }

  void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override {
    if (!clipOn_ || clip_.contains(rect)) target_.drawImage(rect, image, source, flags);
  }

 private:
  void SetClip(const QRectF& rect, Qt::ClipOperation operation) {
    // A line on the clip's right or bottom edge lies in the first pixel
    // outside it, as a raster device clips it.
    const QRectF inside = rect.adjusted(0, 0, -1.0 / 64, -1.0 / 64);
    // IntersectClip narrows the current rectangle while a clip is on; any other operation replaces
    // it.
    clip_ = operation == Qt::IntersectClip && clipOn_ ? clip_.intersected(inside) : inside;
    // NoClip turns clipping off but leaves clip_ as it was.
    clipOn_ = operation != Qt::NoClip;
  }

  // Cut piece by piece; the pieces that stay whole keep their joins.
  void DrawPolyline(const QPointF* points, qsizetype count) {
    QPolygonF run;
    auto flush = [&] {
      if (run.size() > 1) target_.drawPolyline(run);
      run.clear();
    };
    for (qsizetype i = 0; i + 1 < count; ++i) {
      const QLineF line(points[i], points[i + 1]);
      const std::optional<QLineF> part = clipOn_ ? ClipLine(line, clip_) : line;
      if (!part) {
        flush();
        continue;
      }
      // A piece that starts where the run ends extends the run, keeping their join; any other
      // piece starts a new run.
      if (run.isEmpty() || run.back() != part->p1()) {
        flush();
        run << part->p1();
      }
      run << part->p2();
      // A piece cut short at its far end has left the clip, so the run is closed and a later piece
      // that re-enters starts afresh.
      if (part->p2() != line.p2()) flush();
    }
    flush();
  }

  void DrawLine(const QLineF& line) {
    const std::optional<QLineF> part = clipOn_ ? ClipLine(line, clip_) : line;
    if (part) target_.drawLine(*part);
  }

  QPainter& target_;
  QRectF clip_;
  bool clipOn_ = false;
};

ClippingDevice::ClippingDevice(QPainter& target)
    : target_(target), engine_(std::make_unique<ClippingEngine>(target)) {}

ClippingDevice::~ClippingDevice() = default;

QPaintEngine* ClippingDevice::paintEngine() const { return engine_.get(); }

// Each size and resolution query goes to the target's device; both dpi pairs report its logical
// dpi.
int ClippingDevice::metric(PaintDeviceMetric metric) const {
  // Sizes and resolutions are the target's, so that fonts come out the same.
  switch (metric) {
    case PdmWidth:
      return target_.device()->width();
    case PdmHeight:
      return target_.device()->height();
    case PdmWidthMM:
      return target_.device()->widthMM();
    case PdmHeightMM:
      return target_.device()->heightMM();
    case PdmNumColors:
      return target_.device()->colorCount();
    case PdmDepth:
      return target_.device()->depth();
    case PdmDpiX:
    case PdmPhysicalDpiX:
      return target_.device()->logicalDpiX();
    case PdmDpiY:
    case PdmPhysicalDpiY:
      return target_.device()->logicalDpiY();
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
  }
  // Any metric not listed above reports 0.
  return 0;
}

}  // namespace viewer_export
