#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "logformat/logformat.h"
#include "platform/user_prompts.h"
#include "tests/support/gui_app.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/display/doc_fixture.h"
#include "tests/viewer/display/recording_device.h"
#include "viewer/core/data/log_loader.h"
#include "viewer/core/display/curve_points.h"
#include "viewer/core/display/plot_pens.h"
#include "viewer/core/display/view_core.h"

using testing_support::RecordingDevice;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kCurve = qRgb(0, 0, 128);
const QRgb kCursor = qRgb(0, 128, 0);

// Deterministic noise for the long series.
struct Noise {
  uint32_t state = 12345;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) - 0.5;
  }
};

struct RenderTest : ::testing::Test, testing_support::DocView {
  RenderTest() : DocView("UTC") {}
  void SetUp() override { testing_support::EnsureGuiApp(); }

  void SetScale(int index, int low, int high) {
    scale.mScaleIndex = index;
    scale.mTempLow = low;
    scale.mTempHigh = high;
    view.AfterScaleDialog();
  }
  QImage Render(int w, int h, std::string* status = nullptr) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    const auto result = view.Paint(painter, w, h);
    if (status && result) *status = result->statusText;
    return image;
  }
  // True when a pixel of colour `rgb` lies within `radius` of (x, y).
  static bool ColourNear(const QImage& image, int x, int y, QRgb rgb, int radius = 1) {
    for (int dx = -radius; dx <= radius; ++dx) {
      for (int dy = -radius; dy <= radius; ++dy) {
        const QPoint p(x + dx, y + dy);
        if (image.rect().contains(p) && image.pixel(p) == rgb) return true;
      }
    }
    return false;
  }
};

}  // namespace

TEST_F(RenderTest, LabelsAndGridAtTheLogsStart) {
  Load({{0, 1000}, {1000, 1100}});
  SetScale(1, 500, 4500);
  RecordingDevice device(350, 400);
  {
    QPainter painter(&device);
    ASSERT_TRUE(view.Paint(painter, 350, 400));
  }
  const auto& rec = device.engine();
  // Temperature labels from the bottom edge up, none for the top edge.
  const char* temps[] = {"500.0", "1300.0", "2100.0", "2900.0", "3700.0"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rec.TextAt({15, 400 - k * 80}), temps[k]) << k;
  // Time labels start 50 px left of their grid lines, on the bottom edge.
  const char* times[] = {"00:01:00", "00:02:00", "00:03:00", "00:04:00", "00:05:00"};
  for (int j = 0; j < 5; ++j) EXPECT_EQ(rec.TextAt({60 + 60 * j, 400}), times[j]) << j;
  ASSERT_FALSE(rec.texts.empty());
  // The caption comes first, in two runs of text (Latin, then Cyrillic).
  ASSERT_GE(rec.texts.size(), 2u);
  EXPECT_EQ(rec.texts[0].text + rec.texts[1].text, "T.,гр.С.");
  EXPECT_EQ(rec.texts[0].at.x(), 0);
  EXPECT_GT(rec.texts[0].at.y(), 0);
  EXPECT_EQ(rec.texts.size(), 12u);

  // Grid: a vertical line at each division (none at the margin), then the rows.
  const std::vector<QLine> grid = {
      {110, 0, 110, 400},  {170, 0, 170, 400},  {230, 0, 230, 400},  {290, 0, 290, 400},  {350, 0, 350, 400},
      {50, 400, 350, 400}, {50, 320, 350, 320}, {50, 240, 350, 240}, {50, 160, 350, 160}, {50, 80, 350, 80}};
  ASSERT_GE(rec.lines.size(), grid.size());
  EXPECT_EQ(std::vector<QLine>(rec.lines.begin(), rec.lines.begin() + 10), grid);
}

TEST_F(RenderTest, LabelsFollowTheLeftEdgeAndTheRange) {
  Load({{0, 1000}, {400000, 1100}});
  SetScale(1, 0, 7);
  view.mViewStart = doc.GetStartTime() + 25;
  {
    RecordingDevice device(350, 400);
    QPainter painter(&device);
    view.Paint(painter, 350, 400);
    painter.end();
    const auto& rec = device.engine();
    EXPECT_EQ(rec.TextAt({35, 400}), "00:01:00");  // (60 - 25) * 300 / 300
    EXPECT_EQ(rec.lines.at(0), QLine(85, 0, 85, 400));
    const char* temps[] = {"0.0", "1.0", "2.0", "4.0", "5.0"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(rec.TextAt({15, 400 - k * 80}), temps[k]) << k;
  }
  // Beyond 100 hours the hours take three digits and are never reduced to a day.
  SetScale(6, 500, 4500);
  view.mViewStart = doc.GetStartTime() + 8 * 3600;
  {
    RecordingDevice device(650, 300);
    QPainter painter(&device);
    view.Paint(painter, 650, 300);
    painter.end();
    const auto& rec = device.engine();
    // (72000 - 28800 + j * 72000) * 600 / 360000
    EXPECT_EQ(rec.TextAt({72, 300}), "20:00:00");
    EXPECT_EQ(rec.TextAt({552, 300}), "100:00:00");
  }
}

TEST_F(RenderTest, PixelsOfGridCurveAndCursor) {
  Load({{0, 1000}, {10, 1000}, {100, 2000}, {200, 3000}, {290, 3000}, {1000, 1000}});
  SetScale(1, 500, 4500);
  view.mCursorDT = 150;
  std::string status;
  const QImage image = Render(350, 400, &status);
  EXPECT_NE(status.find("Время 0:02:30.0"), std::string::npos);

  EXPECT_EQ(image.pixel(110, 10), kBlack);  // first vertical line
  EXPECT_EQ(image.pixel(111, 10), kWhite);
  EXPECT_EQ(image.pixel(51, 10), kWhite);   // no line at the margin
  EXPECT_EQ(image.pixel(340, 80), kBlack);  // top row of the grid
  EXPECT_EQ(image.pixel(340, 79), kWhite);
  EXPECT_EQ(image.pixel(0, 399), kWhite);  // background outside the plot
  // The curve from (60, 350) via (150, 250) and (250, 150) to (340, 150).
  EXPECT_TRUE(ColourNear(image, 60, 350, kCurve));
  EXPECT_TRUE(ColourNear(image, 105, 300, kCurve));
  EXPECT_TRUE(ColourNear(image, 300, 150, kCurve));
  EXPECT_FALSE(ColourNear(image, 300, 250, kCurve, 5));
  // The cursor line at 150 s: column 200 (or one to its left), top to plot bottom.
  EXPECT_TRUE(ColourNear(image, 200, 5, kCursor));
  EXPECT_TRUE(ColourNear(image, 200, 360, kCursor));
  // Labels stay readable: the plot's clip keeps the band of time labels free.
  const int labelBand = 400 - QFontMetrics(QFont()).height();
  for (int x = 51; x < 350; ++x) EXPECT_NE(image.pixel(x, 399), kCursor) << x;
  EXPECT_GT(labelBand, 360);
}

// The curve's polyline for a client of 350 x 400 (plot 300 px wide).
std::vector<QPoint> CurveOf(display::ViewCore& view) {
  RecordingDevice device(350, 400);
  {
    QPainter painter(&device);
    view.Paint(painter, 350, 400);
  }
  return device.engine().Curve();
}

TEST_F(RenderTest, TheCurveRunsPastBothEdgesOfThePlot) {
  // 300 s across 300 px, 1000 degrees at y = 350. A reading exactly on the left edge is drawn, and so is the
  // first one beyond the right edge.
  Load({{0, 1000}, {100, 1100}, {200, 1200}, {350, 1350}, {450, 1450}});
  SetScale(1, 500, 4500);
  EXPECT_EQ(CurveOf(view), (std::vector<QPoint>{{50, 350}, {150, 340}, {250, 330}, {400, 315}}));

  // Scrolled into the log: from the reading before the edge on.
  view.mViewStart = doc.GetStartTime() + 25;
  EXPECT_EQ(CurveOf(view).front(), QPoint(25, 350));

  // A reading after a gap (more than three reading intervals) is not joined.
  Load({{0, 1000}, {10, 1000}, {20, 1100}, {30, 1200}, {40, 1300}, {1000, 1000}});
  SetScale(1, 500, 4500);
  EXPECT_EQ(CurveOf(view), (std::vector<QPoint>{{50, 350}, {60, 350}, {70, 340}, {80, 330}, {90, 320}}));

  // The last reading of the log is drawn.
  Load({{0, 1000}, {100, 1100}, {200, 1200}});
  SetScale(1, 500, 4500);
  EXPECT_EQ(CurveOf(view), (std::vector<QPoint>{{50, 350}, {150, 340}, {250, 330}}));

  // Two readings make a line.
  Load({{10, 1000}, {20, 1100}});
  SetScale(1, 500, 4500);
  EXPECT_EQ(CurveOf(view), (std::vector<QPoint>{{60, 350}, {70, 340}}));
}

TEST_F(RenderTest, ARampIsDrawnFromItsFirstToItsLastReading) {
  std::vector<std::pair<double, double>> ramp;
  for (int i = 0; i < 20; ++i) ramp.push_back({1.5 + i, 1000.0 + 10 * i});
  Load(ramp);
  SetScale(0, 500, 4500);  // 50 s across 300 px: 6 px a second
  const std::vector<QPoint> line = CurveOf(view);
  ASSERT_EQ(line.size(), 20u);
  EXPECT_EQ(line.front().x(), 59);  // 1.5 s
  EXPECT_EQ(line.back().x(), 173);  // 20.5 s

  // With the left edge inside the ramp the line enters at the edge.
  view.mViewStart = doc.GetStartTime() + 5;
  const QImage image = Render(350, 400);
  const display::Viewport v = view.ViewportFor(350, 400);
  EXPECT_TRUE(ColourNear(image, 50, display::TempToY(v, 1035.0), kCurve, 2));
}

TEST_F(RenderTest, OneReadingDrawsNoCurve) {
  Load({{5, 1000}});
  RecordingDevice device(350, 400);
  std::optional<display::PaintResult> result;
  {
    QPainter painter(&device);
    result = view.Paint(painter, 350, 400);
  }
  ASSERT_TRUE(result);
  EXPECT_EQ(result->statusText, "Начало: 5.3.2006 14:7:9");
  EXPECT_TRUE(device.engine().polylines.empty());
  EXPECT_GE(device.engine().lines.size(), 10u);  // grid and labels still drawn
}

TEST_F(RenderTest, ALogWhoseClockWentBackIsDrawnInTimeOrder) {
  // Two hours at a reading a minute; then the clock was set back by an hour
  // and the next file, timed by it, holds another hour: the second hour of
  // the log has readings of both passes.
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.Path("log"));
  std::string first = "5.3.2006 14:7:9\r\n";
  for (int m = 0; m <= 120; ++m) {
    first += logformat::ReadingLine(m * 60.0, 1000.0 + m) + std::string(logformat::kLineEnd);
  }
  std::string second = "5.3.2006 15:7:39\r\n";
  for (int m = 0; m <= 60; ++m) {
    second += logformat::ReadingLine(m * 60.0, 1160.0 + m) + std::string(logformat::kLineEnd);
  }
  testing_support::WriteFileBytes(dir.Path("log/0000"), first);
  testing_support::WriteFileBytes(dir.Path("log/0001"), second);
  platform::SilentPrompts quiet;
  ASSERT_EQ(viewer::LoadLogFolder(dir.Path("log"), doc, quiet).filesLoaded, 2);
  view.AfterOpenDialog(true);
  view.FitRange();
  EXPECT_EQ(doc.GetEndTime(), doc.GetStartTime() + 7230);

  for (const int index : {4, 3, 1}) {  // the whole log, and spans around the step
    SetScale(index, 1000, 1300);
    view.mViewStart = doc.GetStartTime() + (index == 4 ? 0 : 3400);
    const std::vector<QPoint> line = CurveOf(view);
    ASSERT_GE(line.size(), 5u) << index;
    for (size_t k = 1; k < line.size(); ++k) EXPECT_LE(line[k - 1].x(), line[k].x()) << k;
    if (index == 4) {
      // 7230 s at 18000 s across 300 px: from the start to column 170.
      EXPECT_EQ(line.front(), QPoint(50, display::TempToY(view.ViewportFor(350, 400), 1000.0)));
      EXPECT_EQ(line.back().x(), 170);
    }
  }
}

TEST_F(RenderTest, LeftEdgeAtTheEndShowsGridAndLabelsOnly) {
  Load({{0, 1000}, {10, 1100}, {20, 1200}, {30, 1000}});
  view.mViewStart = doc.GetEndTime();
  RecordingDevice device(350, 400);
  {
    QPainter painter(&device);
    view.Paint(painter, 350, 400);
  }
  EXPECT_TRUE(device.engine().polylines.empty());
  EXPECT_EQ(device.engine().TextAt({30, 400}), "00:01:00");
}

TEST_F(RenderTest, TheSwitchToColumnsComesAtTwiceTheHeight) {
  // 100 px high: up to 199 readings are drawn one by one, from 200 on by column.
  // 150 px wide: three readings of one a second share a column. The curve
  // takes readings 0 to `count` and the one on the right edge at 300 s, which
  // lies after a gap: no line joins it.
  for (int count : {197, 198}) {
    std::vector<std::pair<double, double>> readings;
    for (int i = 0; i <= count; ++i) readings.push_back({i, 1000.0 + i});
    readings.push_back({300, 1000});
    readings.push_back({301, 1000});
    Load(readings);
    SetScale(1, 900, 1300);
    RecordingDevice device(150, 100);
    {
      QPainter painter(&device);
      view.Paint(painter, 150, 100);
    }
    ASSERT_FALSE(device.engine().polylines.empty());
    const auto line = device.engine().Curve();
    if (count == 197) {
      EXPECT_EQ(line.size(), 198u);
    } else {
      // Rising readings: the first and the last of each column.
      EXPECT_LT(line.size(), 150u);
      const display::Viewport v = view.ViewportFor(150, 100);
      EXPECT_EQ(line.front(), QPoint(50, display::TempToY(v, 1000.0)));
      std::map<int, int> perColumn;
      for (const QPoint& p : line) ++perColumn[p.x()];
      for (const auto& [x, n] : perColumn) EXPECT_LE(n, 4) << x;
      EXPECT_EQ(line.back(), QPoint(display::TimeToX(v, 198, 0), display::TempToY(v, 1198.0)));
    }
  }
}

TEST_F(RenderTest, ColumnsDrawTheSameLineAsEveryReading) {
  // A noisy series with narrow peaks, plotted at several scales: the column
  // extremes must give exactly the pixels of the line through every reading.
  Noise noise;
  std::vector<std::pair<double, double>> readings;
  for (int i = 0; i < 40000; ++i) {
    double t = 1000.0 + 20.0 * std::sin(i / 500.0) + 5.0 * noise.Next();
    if (i % 997 == 0) t += 150.0 * noise.Next();
    readings.push_back({i * 0.25, t});
  }
  Load(readings);
  display::SeriesTimes times;
  times.Update(doc);
  for (int index : {1, 2, 3}) {
    SetScale(index, 900, 1100);
    view.mViewStart = doc.GetStartTime() + 123;
    const display::Viewport v = view.ViewportFor(450, 200);
    const auto range = times.CurveRange(v.viewStart, v.viewStart + v.Span());
    ASSERT_TRUE(range);
    const size_t first = range->first;
    const size_t last = range->last + 1;
    ASSERT_GE(last - first, 400u) << index;
    const std::vector<QPoint> columns = display::CurvePoints(v, times, first, last);
    std::vector<QPoint> every;
    for (size_t i = first; i < last; ++i) {
      every.emplace_back(display::TimeToX(v, times.TimeAt(i) - v.viewStart, doc.LocalTimeAt(i).wMilliseconds),
                         display::TempToY(v, doc.TemperatureAt(i)));
    }
    EXPECT_LE(columns.size(), 4u * 401u);
    auto draw = [&](const std::vector<QPoint>& points) {
      QImage image(450, 200, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setPen(display::CurvePen());
      painter.drawPolyline(points.data(), static_cast<int>(points.size()));
      return image;
    };
    EXPECT_EQ(draw(columns), draw(every)) << "scale " << index;
  }
}

TEST_F(RenderTest, ThePaintedCurveHasThePixelsOfOneLineThroughEveryReading) {
  // Noisy readings with one-reading spikes, a few without a number and a
  // clock set back by ten minutes halfway; at every scale, the curve's pixels
  // in the plot must be those of a single polyline through every reading of
  // the curve's range, in time order.
  Noise noise;
  std::vector<std::pair<double, double>> readings;
  for (int i = 0; i < 40000; ++i) {
    double t = 1000.0 + 30.0 * std::sin(i / 700.0) + 4.0 * noise.Next();
    if (i % 3001 == 1500) t = 1300.0;
    if (i % 4999 == 7) t = std::nan("");
    readings.push_back({i < 20000 ? i * 0.25 : i * 0.25 - 600.0, t});
  }
  Load(readings);
  display::SeriesTimes times;
  times.Update(doc);
  constexpr int kW = 450, kH = 200;
  for (int index = 0; index < display::kScaleCount; ++index) {
    SetScale(index, 950, 1350);
    view.mCursorDT = -1;
    view.mViewStart = doc.GetStartTime() + 4700 - 2 * display::kTimeScales[static_cast<size_t>(index)];
    const QImage painted = Render(kW, kH);

    const display::Viewport v = view.ViewportFor(kW, kH);
    const auto range = times.CurveRange(v.viewStart, v.viewStart + v.Span());
    ASSERT_TRUE(range);
    std::vector<QPoint> every;
    for (size_t k = range->first; k <= range->last; ++k) {
      const double t = doc.TemperatureAt(times.Index(k));
      if (std::isnan(t)) continue;
      every.emplace_back(display::TimeToX(v, times.TimeAt(k) - v.viewStart, times.MillisecondsAt(k)),
                         display::TempToY(v, t));
    }
    QImage reference(kW, kH, QImage::Format_RGB32);
    reference.fill(Qt::white);
    QPainter painter(&reference);
    const QRect plot(display::kLeftMargin, 0, v.PlotWidth(), kH - painter.fontMetrics().height());
    painter.setClipRect(plot);
    painter.setPen(display::CurvePen());
    painter.drawPolyline(every.data(), static_cast<int>(every.size()));
    painter.end();

    int curvePixels = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
      for (int x = plot.left(); x <= plot.right(); ++x) {
        const bool expected = reference.pixel(x, y) == kCurve;
        curvePixels += expected;
        ASSERT_EQ(painted.pixel(x, y) == kCurve, expected)
            << "scale " << index << " at (" << x << ", " << y << ")";
      }
    }
    EXPECT_GT(curvePixels, 100) << "scale " << index;
  }
}

TEST_F(RenderTest, AOneReadingSpikeShowsAtEveryScale) {
  // Six hours at ten readings a second, one reading 300 degrees up.
  Noise noise;
  const double spikeAt = 12345.6;
  std::vector<std::pair<double, double>> readings;
  for (int i = 0; i < 6 * 3600 * 10; ++i) {
    const double offset = i * 0.1;
    double t = 1000.0 + 3.0 * noise.Next();
    if (std::fabs(offset - spikeAt) < 0.01) t = 1300.0;
    readings.push_back({offset, t});
  }
  Load(readings);
  for (int index = 0; index < display::kScaleCount; ++index) {
    SetScale(index, 900, 1400);
    const int64_t span = 5 * display::kTimeScales[static_cast<size_t>(index)];
    view.mViewStart = doc.GetStartTime() + std::max<int64_t>(0, 12345 - span / 2);
    const QImage image = Render(650, 300);
    const display::Viewport v = view.ViewportFor(650, 300);
    const int x = display::TimeToX(v, doc.GetStartTime() + 12345 - v.viewStart, 600);
    const int y = display::TempToY(v, 1300.0);
    EXPECT_TRUE(ColourNear(image, x, y, kCurve)) << "scale " << index;
  }
}

TEST_F(RenderTest, NotANumberAndHugeTemperaturesDrawNoNonsense) {
  Load({{0, 1000},
        {10, 1000},
        {20, std::nan("")},
        {30, 1e300},
        {40, 1100},
        {50, -1e300},
        {60, 1000},
        {70, 1000}});
  SetScale(1, 500, 4500);
  RecordingDevice device(350, 400);
  {
    QPainter painter(&device);
    view.Paint(painter, 350, 400);
  }
  ASSERT_FALSE(device.engine().polylines.empty());
  const auto line = device.engine().Curve();
  EXPECT_EQ(line.size(), 7u);  // the reading without a number has no point
  EXPECT_EQ(line[2], QPoint(80, -display::kPixelLimit));
  EXPECT_EQ(line[4], QPoint(100, display::kPixelLimit));
  // And on pixels: the steep lines leave the plot nearly vertically, up from
  // (60, 350) and back down to (90, 340).
  const QImage image = Render(350, 400);
  EXPECT_TRUE(ColourNear(image, 60, 5, kCurve));
  EXPECT_TRUE(ColourNear(image, 90, 5, kCurve));
  EXPECT_FALSE(ColourNear(image, 80, 5, kCurve, 3));
}

TEST_F(RenderTest, NarrowAndFlatClientsPaintWithoutAPlot) {
  Load({{0, 1000}, {10, 1100}, {20, 1200}, {300, 1000}});
  view.mCursorDT = 5;
  for (const QSize size : {QSize(50, 300), QSize(30, 300), QSize(350, 5), QSize(1, 1)}) {
    std::string status;
    const QImage image = Render(size.width(), size.height(), &status);
    EXPECT_NE(status.find("Курсор"), std::string::npos) << size.width() << "x" << size.height();
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        ASSERT_NE(image.pixel(x, y), kCurve);
        ASSERT_NE(image.pixel(x, y), kCursor);
      }
    }
  }
}

// No pixel and no status text, whatever the client and the cursor.
TEST_F(RenderTest, EmptyDocumentPaintsNothing) {
  const struct {
    int width;
    int height;
    double cursorDT;
  } cases[] = {{100, 100, -1.0}, {350, 300, -1.0}, {350, 300, 150.0}};
  for (const auto& c : cases) {
    view.mCursorDT = c.cursorDT;
    QImage image(c.width, c.height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QImage before = image;
    QPainter painter(&image);
    EXPECT_FALSE(view.Paint(painter, c.width, c.height)) << c.width << "x" << c.height;
    painter.end();
    EXPECT_EQ(image, before) << c.width << "x" << c.height << " cursor " << c.cursorDT;
  }
}

TEST_F(RenderTest, AStartTheCalendarRejectsEndsThePaintWithItsError) {
  Load({{0, 1000}, {10, 1100}, {20, 1200}, {30, 1000}, {1000, 1000}});
  doc.m_startTime = platform::MakeSystemTime(1950, 1, 1, 0, 0, 0);
  QImage image(350, 400, QImage::Format_RGB32);
  QPainter painter(&image);
  EXPECT_THROW(view.Paint(painter, 350, 400), std::invalid_argument);
}

// A log with a 60 s gap among readings a second apart: no curve pixel in the
// columns of the gap, the cursor there reads no temperature, and the curve
// is drawn on both sides.
TEST_F(RenderTest, AGapInTheLogHasNoCurve) {
  std::vector<std::pair<double, double>> readings;
  for (int s = 0; s <= 100; ++s) readings.push_back({s, 620.0});
  for (int s = 160; s <= 290; ++s) readings.push_back({s, 690.0});
  Load(readings);
  SetScale(1, 500, 800);  // 300 s across 300 px
  view.mCursorDT = 130;
  std::string status;
  const QImage image = Render(350, 400, &status);
  EXPECT_NE(status.find("Время 0:02:10.0   нет данных"), std::string::npos) << status;
  // Columns of 100 s to 160 s are 150 to 210: nothing between, save the pen's width.
  for (int x = 153; x <= 207; ++x) {
    for (int y = 0; y < 400; ++y) ASSERT_NE(image.pixel(x, y), kCurve) << x << "," << y;
  }
  EXPECT_TRUE(ColourNear(image, 100, display::TempToY(view.ViewportFor(350, 400), 620.0), kCurve));
  EXPECT_TRUE(ColourNear(image, 250, display::TempToY(view.ViewportFor(350, 400), 690.0), kCurve));

  // A cursor on a reading, or between readings a second apart, still reads a temperature.
  view.mCursorDT = 200.5;
  Render(350, 400, &status);
  EXPECT_NE(status.find("Температура 690.0"), std::string::npos) << status;
}

// Fitted at the open: the lowest and highest readings are drawn at least
// 4 px inside the plot's grid, clear of the time labels and the axis title.
TEST_F(RenderTest, FittedExtremesAreDrawnInsideTheGrid) {
  std::vector<std::pair<double, double>> readings;
  for (int s = 0; s <= 280; s += 2) readings.push_back({s, s == 0 ? 20.0 : (s == 140 ? 1200.0 : 600.0)});
  for (const QSize size : {QSize(800, 500), QSize(350, 200)}) {
    SCOPED_TRACE(size.width());
    view.SetPlotBand(
        display::PlotBand{size.height(), QFontMetrics(QFont()).height(), QFontMetrics(QFont()).height()});
    Load(readings);
    SetScale(1, scale.mTempLow, scale.mTempHigh);
    const QImage image = Render(size.width(), size.height());
    const int text = QFontMetrics(QFont()).height();
    int top = size.height(), bottom = -1;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = display::kLeftMargin; x < size.width(); ++x) {
        if (image.pixel(x, y) != kCurve) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(bottom, 0);
    EXPECT_GE(top, text + 4 - 1);  // the pen is two pixels wide
    EXPECT_LE(bottom, size.height() - text - 4 + 1);
  }
}

TEST(RenderAcrossTheAutumnChange, TheRepeatedHourIsPlacedByItsTrueTime) {
  testing_support::EnsureGuiApp();
  testing_support::ScopedTimeZone tz("Europe/Berlin");
  // 29 October 2006 from 1:50 summer time, a reading a minute for 2 h 9 min:
  // the clocks go from 2:59 summer time back to 2:00, so the log's local
  // times run to 2:59 twice.
  testing_support::TempDir dir;
  std::string bytes = "29.10.2006 1:50:0\r\n";
  for (int m = 0; m <= 129; ++m) {
    bytes += logformat::ReadingLine(m * 60.0, 1000.0 + m) + std::string(logformat::kLineEnd);
  }
  std::filesystem::create_directories(dir.Path("log"));
  testing_support::WriteFileBytes(dir.Path("log/0000"), bytes);

  CSolvantaDoc doc;
  platform::SilentPrompts prompts;
  ASSERT_EQ(viewer::LoadLogFolder(dir.Path("log"), doc, prompts).filesLoaded, 1);
  ASSERT_EQ(doc.ReadingCount(), 130u);
  const platform::CalendarTime s = doc.GetStartTime();
  EXPECT_EQ(doc.LocalTimeAt(129).wHour, 2);
  EXPECT_EQ(doc.LocalTimeAt(129).wMinute, 59);
  EXPECT_EQ(doc.GetEndTime(), s + 129 * 60);

  display::ScaleSettings scale;
  display::ViewCore view(doc, scale);
  view.AfterOpenDialog(true);
  view.FitRange();
  scale.mScaleIndex = 3;  // 100 min across the plot
  view.AfterScaleDialog();
  for (const int64_t left : {int64_t{0}, int64_t{3000}, int64_t{129 * 60}}) {
    view.mViewStart = s + left;
    RecordingDevice device(650, 300);
    {
      QPainter painter(&device);
      view.Paint(painter, 650, 300);
    }
    if (left == 129 * 60) {
      EXPECT_TRUE(device.engine().polylines.empty());  // the last reading on the left edge alone
      continue;
    }
    ASSERT_FALSE(device.engine().polylines.empty()) << left;
    const auto line = device.engine().Curve();
    for (size_t k = 1; k < line.size(); ++k) ASSERT_LT(line[k - 1].x(), line[k].x()) << left << " " << k;
  }
  // The right edge of the scroll bar is the last reading's time.
  EXPECT_EQ(view.OnHScroll(display::ScrollCode::RightEdge, 0, 0), 500);
  EXPECT_EQ(view.mViewStart, s + 129 * 60);
}
