/*
 * RecordingEngine keeps the text items, lines and polylines that QPainter hands it, converted to
 * integer points and held in drawing order. Pixmaps, paths and state changes are accepted and
 * dropped. RecordingDevice reports a fixed size at 96 dpi and always returns its one engine, so a
 * QPainter opened on the device fills that engine's vectors. Tests read engine() once the painter
 * has ended, and can call Curve() to join the recorded polylines or TextAt() to look up a label.
 */
#pragma once
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTextItem>
#include <vector>

namespace testing_support {

// A paint device that keeps what was drawn on it: texts at their baseline
// points, lines and polylines, in drawing order.
class RecordingEngine final : public QPaintEngine {
 public:
  struct Text {
    // The baseline point, rounded by toPoint(), so lookups compare whole pixels.
    QPoint at;
    QString text;
  };
  std::vector<Text> texts;
  std::vector<QLine> lines;
  std::vector<std::vector<QPoint>> polylines;

  // Claiming every feature keeps QPainter from turning drawing into other primitives before it
  // reaches these overrides.
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    texts.push_back({p.toPoint(), item.text()});
  }
  void drawLines(const QLine* l, int n) override { lines.insert(lines.end(), l, l + n); }
  void drawLines(const QLineF* l, int n) override {
    for (int i = 0; i < n; ++i) lines.push_back(l[i].toLine());
  }
  void drawPolygon(const QPoint* p, int n, PolygonDrawMode mode) override {
    // Only open polylines are kept; filled or outlined polygons are ignored.
    if (mode == PolylineMode) polylines.emplace_back(p, p + n);
  }
  void drawPolygon(const QPointF* p, int n, PolygonDrawMode mode) override {
    if (mode != PolylineMode) return;
    std::vector<QPoint> points;
    for (int i = 0; i < n; ++i) points.push_back(p[i].toPoint());
    polylines.push_back(points);
  }
  Type type() const override { return QPaintEngine::User; }

  // The polylines as one line: a long one is drawn in pieces, each starting
  // where the one before it ended.
  std::vector<QPoint> Curve() const {
    std::vector<QPoint> joined;
    for (const auto& piece : polylines) {
      // Pieces {(1,1),(2,2)} and {(2,2),(3,3)} give (1,1),(2,2),(3,3): the shared point is kept
      // once. A piece that starts elsewhere is appended whole.
      const bool continues = !joined.empty() && !piece.empty() && joined.back() == piece.front();
      joined.insert(joined.end(), piece.begin() + (continues ? 1 : 0), piece.end());
    }
    return joined;
  }

  // The text drawn at `at`, or "" when none.
  QString TextAt(QPoint at) const {
    for (const Text& t : texts) {
      // When several texts share a point, the first one drawn wins.
      if (t.at == at) return t.text;
    }
    return {};
  }
};

class RecordingDevice final : public QPaintDevice {
 public:
  RecordingDevice(int width, int height) : width_(width), height_(height) {}
  ~RecordingDevice() override = default;
  // paintEngine() is const, which is why engine_ is mutable.
  QPaintEngine* paintEngine() const override { return &engine_; }
  RecordingEngine& engine() { return engine_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return width_;
      case PdmHeight:
        return height_;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return 0x7fffffff;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      case PdmWidthMM:
        // Width in pixels over 96 dpi times 25.4 mm, so 350 px gives 92 mm after integer division.
        return width_ * 254 / 960;
      case PdmHeightMM:
        return height_ * 254 / 960;
      default:
        return QPaintDevice::metric(m);
    }
  }

 private:
  int width_;
  int height_;
  mutable RecordingEngine engine_;
};

}  // namespace testing_support
