#include "viewer/core/display/curve_raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>
#include <string>
#include <vector>

#include "tests/support/gui_app.h"
#include "viewer/core/display/plot_pens.h"

namespace {

constexpr int kW = 300;
constexpr int kH = 200;

QImage Blank() {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The polyline stroked by Qt, clipped as the plot is.
QImage Stroked(const std::vector<QPoint>& points, const QRect& clip) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setClipRect(clip);
  painter.setPen(display::CurvePen());
  painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  return image;
}

QImage Filled(const std::vector<QPoint>& points, const QRect& clip) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setClipRect(clip);
  painter.setPen(display::CurvePen());
  EXPECT_TRUE(display::CurveRaster::Applies(painter));
  display::CurveRaster raster;
  raster.Begin(clip);
  raster.AddPolyline(painter, points.data(), points.size());
  raster.Fill(painter);
  return image;
}

std::string FirstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "none";
}

// Polylines as the curve makes them (up to four points a column, then the
// next column) and as a sparse log makes them (wide steps, long jumps), with
// points on and past the clip's edges: the filled runs are the stroked line.
TEST(CurveRasterTest, FillsThePixelsOfTheStrokedPolyline) {
  testing_support::EnsureGuiApp();
  std::mt19937 random(28);
  const QRect clip(50, 0, kW - 50, kH - 15);
  struct Shape {
    const char* name;
    int columnStep;  // the most columns between points
    int rowStep;     // the most rows between points
    int perColumn;   // points in one column at most
  };
  const Shape shapes[] = {
      {"columns of a dense log", 1, 12, 4},
      {"steep columns", 1, 180, 4},
      {"a flat line", 1, 1, 1},
      {"sparse log", 9, 40, 1},
      {"long jumps, back and forth", 60, 400, 2},
  };
  for (const Shape& shape : shapes) {
    for (int round = 0; round < 20; ++round) {
      std::vector<QPoint> points;
      QPoint at(40 + static_cast<int>(random() % 20), static_cast<int>(random() % kH));
      while (at.x() < kW + 10) {
        points.push_back(at);
        const int inColumn = static_cast<int>(random() % static_cast<unsigned>(shape.perColumn));
        for (int k = 0; k < inColumn; ++k) {
          at.setY(at.y() + static_cast<int>(random() % 21) - 10);
          points.push_back(at);
        }
        const int step = 1 + static_cast<int>(random() % static_cast<unsigned>(shape.columnStep));
        at.setX(at.x() + (shape.columnStep > 9 && random() % 4 == 0 ? -step / 2 : step));
        at.setY(std::clamp(at.y() + static_cast<int>(random() % (2 * shape.rowStep + 1)) - shape.rowStep, -50,
                           kH + 50));
      }
      const QImage stroked = Stroked(points, clip);
      const QImage filled = Filled(points, clip);
      ASSERT_EQ(filled, stroked) << shape.name << ", round " << round << ", first difference at "
                                 << FirstDifference(filled, stroked);
    }
  }
}

TEST(CurveRasterTest, OnlyARasterSurfaceWithoutTransformIsFilled) {
  testing_support::EnsureGuiApp();
  QImage image = Blank();
  QPainter painter(&image);
  painter.setPen(display::CurvePen());
  EXPECT_TRUE(display::CurveRaster::Applies(painter));
  painter.setRenderHint(QPainter::Antialiasing, true);
  EXPECT_FALSE(display::CurveRaster::Applies(painter));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.scale(2, 2);
  EXPECT_FALSE(display::CurveRaster::Applies(painter));
}

}  // namespace
