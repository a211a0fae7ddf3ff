#include "monitor/core/windows/graph_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/calendar_time.h"
#include "tests/support/gui_app.h"
#include "tests/support/scoped_env.h"

namespace monitor {

namespace {

using platform::MakeSystemTime;
using platform::SystemTime;

const SystemTime kNow = MakeSystemTime(2006, 12, 14, 12, 0, 0, 250);

// A stamp `seconds` whole seconds before kNow, with the given milliseconds.
SystemTime Before(int seconds, int ms = 0) {
  SystemTime t;
  EXPECT_TRUE(platform::BreakDownLocal(platform::ToCalendarTime(kNow) - seconds, t));
  t.wMilliseconds = static_cast<uint16_t>(ms);
  return t;
}

struct Aged {
  int seconds;
  double temperature;
  int ms = 0;
};

// Pushes the readings oldest first, so the last one given is age 0.
void Fill(ReadingBuffer& buffer, std::initializer_list<Aged> readings) {
  for (const Aged& a : readings) buffer.PushBack(Reading{Before(a.seconds, a.ms), a.temperature});
}

QImage Render(int w, int h, const graph::GraphView& view, const ReadingBuffer& buffer) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::gray);
  QPainter painter(&image);
  graph::RenderGraph(painter, w, h, view, buffer, kNow);
  return image;
}

int CountColor(const QImage& image, const QRect& area, QColor color) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (image.pixelColor(x, y) == color) ++n;
    }
  }
  return n;
}

const graph::GraphText* FindText(const graph::GraphPicture& p, const QString& prefix) {
  for (const auto& t : p.texts) {
    if (t.text.startsWith(prefix)) return &t;
  }
  return nullptr;
}

class GraphPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::EnsureGuiApp(); }
  testing_support::ScopedTimeZone zone_{"Europe/Moscow"};
};

TEST_F(GraphPicture, PlotAreaFollowsTheClientSize) {
  struct Case {
    int w, h, left, right, top, bottom;
  };
  for (const Case& c : {Case{392, 273, 39, 352, 27, 245}, Case{400, 300, 40, 360, 30, 270},
                        Case{1, 1, 0, 0, 0, 0}, Case{0, 0, 0, 0, 0, 0}}) {
    const graph::Geometry g = graph::GeometryFor(c.w, c.h);
    EXPECT_EQ(g.left, c.left) << c.w;
    EXPECT_EQ(g.right, c.right) << c.w;
    EXPECT_EQ(g.top, c.top) << c.h;
    EXPECT_EQ(g.bottom, c.bottom) << c.h;
  }
}

TEST_F(GraphPicture, CurveRunsTenMinutesFromTheLeftEdge) {
  // Client 392 x 273; temperature 2500 in 500..4500 sits at y = 245 - 109.2.
  struct Case {
    const char* what;
    std::vector<Aged> readings;  // oldest first
    std::vector<int> xs;         // newest first
  };
  const std::vector<Case> cases = {
      {"0 s and 600 s", {{600, 2500}, {0, 2500}}, {39, 352}},
      {"601 s ends the curve", {{601, 2500}, {600, 2500}, {0, 2500}}, {39, 352}},
      {"nothing past an old reading", {{0, 2500}, {700, 2500}, {0, 2500}}, {39}},
      {"milliseconds shorten the age", {{601, 2500, 500}, {0, 2500}}, {39, 352}},
      {"half way", {{300, 2500}, {0, 2500}}, {39, 195}},
  };
  for (const Case& c : cases) {
    ReadingBuffer buffer;
    for (const Aged& a : c.readings) buffer.PushBack(Reading{Before(a.seconds, a.ms), a.temperature});
    const graph::CurveSample s = graph::SampleCurve(buffer, kNow, graph::GraphView{}, 392, 273);
    std::vector<int> xs;
    for (const QPoint& p : s.points) {
      xs.push_back(p.x());
      EXPECT_EQ(p.y(), 135) << c.what;
    }
    EXPECT_EQ(xs, c.xs) << c.what;
  }
}

TEST_F(GraphPicture, CurvePixelsStopAtTheLastKeptReading) {
  const graph::GraphView view;
  {
    ReadingBuffer buffer;
    for (int age = 600; age >= 0; --age) buffer.PushBack(Reading{Before(age), 2500});
    const QImage image = Render(392, 273, view, buffer);
    // The 2 px line lies across the whole plot, up to its right edge.
    EXPECT_GT(CountColor(image, QRect(200, 133, 1, 5), graph::kCurveColor), 0);
    EXPECT_GT(CountColor(image, QRect(351, 133, 1, 5), graph::kCurveColor), 0);
    // The clip leaves the right edge and everything beyond it alone.
    EXPECT_EQ(CountColor(image, QRect(352, 27, 40, 218), graph::kCurveColor), 0);
  }
  {
    ReadingBuffer buffer;
    Fill(buffer, {{601, 2500}, {0, 2500}});
    const QImage image = Render(392, 273, view, buffer);
    EXPECT_EQ(CountColor(image, QRect(40, 28, 311, 216), graph::kCurveColor), 0);
  }
}

TEST_F(GraphPicture, TemperatureLabelsRunFromMinTToMaxT) {
  const graph::CurveSample empty;
  const graph::GraphPicture p =
      graph::ComposeGraph(392, 273, graph::GraphView{500, 4500, 0, -1, {}, {}}, empty);
  std::vector<QString> labels;
  std::vector<int> ys;
  for (const auto& t : p.texts) {
    if (t.anchor == graph::TextAnchor::LeftBaseline) {
      labels.push_back(t.text);
      ys.push_back(t.at.y());
      EXPECT_EQ(t.at.x(), 5);
    }
  }
  const std::vector<QString> expected = {"500",  "900",  "1300", "1700", "2100", "2500",
                                         "2900", "3300", "3700", "4100", "4500"};
  EXPECT_EQ(labels, expected);
  ASSERT_EQ(ys.size(), 11u);
  EXPECT_EQ(ys.front(), 245);  // MinT at B
  EXPECT_EQ(ys.back(), 27);    // MaxT at T
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_LT(ys[i], ys[i - 1]);

  // The minute labels run 0 to 10 left to right under the plot.
  std::vector<QString> minutes;
  for (const auto& t : p.texts) {
    if (t.anchor == graph::TextAnchor::CenterTop) {
      minutes.push_back(t.text);
      EXPECT_EQ(t.at.y(), 250);
    }
  }
  EXPECT_EQ(minutes.front(), "0");
  EXPECT_EQ(minutes.back(), "10");
  EXPECT_NE(FindText(p, "t,минут"), nullptr);
  EXPECT_NE(FindText(p, "T,гр.C"), nullptr);

  // Drawn: black text left of the plot just above each grid line, and the grid itself.
  ReadingBuffer buffer;
  const QImage image = Render(392, 273, graph::GraphView{500, 4500, 0, -1, {}, {}}, buffer);
  for (int y : ys) {
    EXPECT_GT(CountColor(image, QRect(5, y - 10, 30, 10), Qt::black), 0) << y;
    EXPECT_EQ(image.pixelColor(200, y), QColor(Qt::black)) << y;
  }
  EXPECT_EQ(image.pixelColor(39, 100), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(352, 100), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
}

TEST_F(GraphPicture, MarkerFromAClickInTheMiddle) {
  // Readings every 10 s, temperature 1000 + age.
  ReadingBuffer buffer;
  for (int age = 600; age >= 0; age -= 10) Fill(buffer, {{age, 1000.0 + age}});
  graph::GraphView view;
  view.cursorSec = graph::MarkerFromClick(195, 392);
  EXPECT_EQ(view.cursorSec, 299);

  const graph::GraphPicture p =
      graph::ComposeGraph(392, 273, view, graph::SampleCurve(buffer, kNow, view, 392, 273));
  ASSERT_TRUE(p.markerX);
  EXPECT_EQ(*p.markerX, 195);
  const graph::GraphText* label = FindText(p, "Температура ");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Температура 1300.0");  // the newest reading older than 299 s
  EXPECT_EQ(label->at, QPoint(352, 5));
  EXPECT_EQ(label->anchor, graph::TextAnchor::RightTop);

  const QImage image = Render(392, 273, view, buffer);
  // A red column across the plot at the marker, and red text at the top right.
  EXPECT_EQ(CountColor(image, QRect(194, 28, 2, 216), graph::kMarkerColor), 2 * 216);
  EXPECT_GT(CountColor(image, QRect(200, 5, 152, 14), graph::kMarkerColor), 0);
  EXPECT_EQ(CountColor(image, QRect(352, 5, 40, 14), graph::kMarkerColor), 0);
}

TEST_F(GraphPicture, ClicksOutsideThePlot) {
  struct Case {
    int x, w;
    int64_t cursorSec;
  };
  for (const Case& c : {Case{39, 392, 0}, Case{10, 392, -55}, Case{352, 392, 600}, Case{391, 392, 674},
                        Case{0, 1, -1}, Case{5, 0, -1}}) {
    EXPECT_EQ(graph::MarkerFromClick(c.x, c.w), c.cursorSec) << c.x << " " << c.w;
  }

  // No marker at 0: neither line nor label.
  ReadingBuffer buffer;
  Fill(buffer, {{100, 900}, {0, 1000}});
  graph::GraphView view;
  view.cursorSec = 0;
  const graph::GraphPicture p =
      graph::ComposeGraph(392, 273, view, graph::SampleCurve(buffer, kNow, view, 392, 273));
  EXPECT_FALSE(p.markerX);
  EXPECT_EQ(FindText(p, "Температура "), nullptr);

  // A marker beyond the plot still names the reading older than it, though the
  // curve ends before it.
  view.cursorSec = 700;
  ReadingBuffer old;
  Fill(old, {{705, 1705}, {0, 1000}});
  const graph::CurveSample s = graph::SampleCurve(old, kNow, view, 392, 273);
  EXPECT_EQ(s.points.size(), 1u);
  ASSERT_TRUE(s.markerTemperature);
  EXPECT_EQ(*s.markerTemperature, 1705);
}

TEST_F(GraphPicture, CurrentTemperatureLine) {
  ReadingBuffer buffer;
  Fill(buffer, {{20, 870.0}, {0, 883.54}});
  const graph::GraphView view;
  const graph::GraphPicture p =
      graph::ComposeGraph(392, 273, view, graph::SampleCurve(buffer, kNow, view, 392, 273));
  const graph::GraphText* line = FindText(p, "Текущ. темп.");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text, "Текущ. темп.  883.5");
  EXPECT_EQ(line->at, QPoint(98, 5));
  EXPECT_EQ(line->color, graph::kCurveColor);

  const QImage image = Render(392, 273, view, buffer);
  EXPECT_GT(CountColor(image, QRect(98, 5, 150, 14), graph::kCurveColor), 20);
}

TEST_F(GraphPicture, EmptyBufferDrawsGridAndTitlesOnly) {
  ReadingBuffer buffer;
  graph::GraphView view;
  view.cursorSec = 300;
  const graph::CurveSample s = graph::SampleCurve(buffer, kNow, view, 392, 273);
  EXPECT_TRUE(s.points.empty());
  const graph::GraphPicture p = graph::ComposeGraph(392, 273, view, s);
  EXPECT_EQ(p.texts.size(), 24u);  // 11 + 11 scale labels and two axis titles
  EXPECT_EQ(FindText(p, "Текущ."), nullptr);
  EXPECT_EQ(FindText(p, "Температура"), nullptr);
  EXPECT_TRUE(p.markerX);  // the marker line stays

  const QImage image = Render(392, 273, view, buffer);
  EXPECT_EQ(CountColor(image, image.rect(), graph::kCurveColor), 0);
  EXPECT_EQ(CountColor(image, image.rect(), Qt::gray), 0);  // the whole client painted
}

TEST_F(GraphPicture, OddInputsStayOnTheCanvas) {
  // Equal bounds, a stamp before 1900, a stamp in the future, more than 6000 readings:
  // no crash, nothing outside the plot, at most 6000 points.
  ReadingBuffer buffer;
  buffer.PushBack(Reading{SystemTime{}, 100.0});  // year 0: calendar time 0, far in the past
  for (int i = 0; i < 6500; ++i) buffer.PushBack(Reading{Before(0), 997.0 + i % 7});
  buffer.PushBack(Reading{Before(-30), 700.0});  // 30 s in the future
  graph::GraphView view{1000, 1000, 0, -1, {}, {}};
  const graph::CurveSample s = graph::SampleCurve(buffer, kNow, view, 392, 273);
  EXPECT_EQ(s.points.size(), static_cast<size_t>(graph::kMaxPoints));
  EXPECT_LT(s.points.front().x(), 39);
  const QImage image = Render(392, 273, view, buffer);
  EXPECT_EQ(CountColor(image, QRect(0, 0, 39, 273), graph::kCurveColor), 0);

  ReadingBuffer ancient;
  ancient.PushBack(Reading{SystemTime{}, 100.0});
  EXPECT_TRUE(graph::SampleCurve(ancient, kNow, graph::GraphView{}, 392, 273).points.empty());
}

// A stretch without readings (an unplugged pyrometer) is shaded and has no
// curve across it; a device silent until now leaves a gap from the left edge.
TEST_F(GraphPicture, StretchWithoutReadingsIsMarkedNotBridged) {
  ReadingBuffer buffer;
  for (int age = 200; age >= 100; --age) buffer.PushBack(Reading{Before(age), 600.0 + (age % 2)});
  for (int age = 40; age >= 10; --age) buffer.PushBack(Reading{Before(age), 3000.0});
  const graph::GraphView view;
  const int w = 750, h = 400;  // one pixel per second on the plot
  const graph::CurveSample s = graph::SampleCurve(buffer, kNow, view, w, h);
  ASSERT_EQ(s.breaks.size(), 1u);
  EXPECT_EQ(s.breaks[0], 31u);  // the first reading before the silence
  ASSERT_EQ(s.gaps.size(), 2u);
  const int left = graph::GeometryFor(w, h).left;
  EXPECT_EQ(s.gaps[0].fromX, left);
  EXPECT_NEAR(s.gaps[0].toX, left + 10, 1);
  EXPECT_NEAR(s.gaps[1].fromX, left + 40, 1);
  EXPECT_NEAR(s.gaps[1].toX, left + 100, 1);

  const QImage image = Render(w, h, view, buffer);
  const graph::Geometry g = graph::GeometryFor(w, h);
  // Columns well inside the gaps: shaded, no curve; either side: curve.
  const QRect gap(left + 45, g.top, 50, g.bottom - g.top);
  EXPECT_EQ(CountColor(image, gap, graph::kCurveColor), 0);
  EXPECT_GT(CountColor(image, gap, graph::kGapColor), 40 * 100);
  EXPECT_EQ(CountColor(image, QRect(left + 2, g.top, 6, g.bottom - g.top), graph::kCurveColor), 0);
  EXPECT_GT(CountColor(image, QRect(left + 12, g.top, 26, g.bottom - g.top), graph::kCurveColor), 20);
  EXPECT_GT(CountColor(image, QRect(left + 102, g.top, 90, g.bottom - g.top), graph::kCurveColor), 80);

  // Readings a second apart are one stretch.
  ReadingBuffer steady;
  for (int age = 100; age >= 0; --age) steady.PushBack(Reading{Before(age), 900.0});
  const graph::CurveSample all = graph::SampleCurve(steady, kNow, view, w, h);
  EXPECT_TRUE(all.breaks.empty());
  EXPECT_TRUE(all.gaps.empty());
}

}  // namespace

namespace {

// Notes where they fall in the ten minutes, at the readings' own scale;
// limits inside the range as lines, those outside it left out.
TEST_F(GraphPicture, NotesAndLimitsWhereTheyFall) {
  const int64_t nowMs = platform::ToCalendarTime(kNow) * 1000 + 250;
  graph::GraphView view{500, 1500, 0, -1, {}, {}};      // 1000 °C half way up
  view.notes = {{nowMs - 700'000, "too old"},           // 700 s: left of the window
                {nowMs - 300'000, "half way"},          // 300 s
                {nowMs - 299'000, "close by"},          // 299 s: its label goes a row lower
                {nowMs, "now"},                         // 0 s
                {nowMs + 5'000, "clock ahead"}};        // in the future: not drawn
  view.limits = logformat::AlarmLimits{1000.0, 400.0};  // the low one is below the range
  ReadingBuffer empty;
  const graph::CurveSample sample = graph::SampleCurve(empty, kNow, view, 392, 273);
  const graph::GraphPicture p = graph::ComposeGraph(392, 273, view, sample);
  // Client 392 wide: L = 39, 750 s across the client, so x = 39 + 392 * age / 750.
  ASSERT_EQ(p.notes.size(), 3u);
  EXPECT_EQ(p.notes[0].x, 39 + 392 * 300 / 750);
  EXPECT_EQ(p.notes[0].text, QStringLiteral("half way"));
  EXPECT_EQ(p.notes[0].row, 0);
  EXPECT_EQ(p.notes[1].row, 1);
  EXPECT_EQ(p.notes[2].x, 39);
  EXPECT_EQ(p.notes[2].row, 2);  // within a label's width of both before it
  // 1000 °C half way up the range: B = 245, 4/5 of 273 px for 1000 °C.
  ASSERT_EQ(p.limits.size(), 1u);
  EXPECT_EQ(p.limits[0].y, 135);  // 245 - 500 * 4 * 273 / (1000 * 5), truncated
  EXPECT_EQ(p.limits[0].label, QStringLiteral("верхняя граница 1000 °C"));

  // Drawn: the note's colour down its line, the limit's across the plot.
  QImage image(392, 273, QImage::Format_RGB32);
  QPainter painter(&image);
  graph::PaintGraph(painter, p);
  painter.end();
  int noteColumn = 0;
  for (int y = 27; y < 245; ++y) noteColumn += image.pixelColor(p.notes[0].x, y) == graph::kNoteColor;
  EXPECT_GT(noteColumn, 60);
  int limitRow = 0;
  for (int x = 39; x < 200; ++x) limitRow += image.pixelColor(x, p.limits[0].y) == graph::kLimitColor;
  EXPECT_GT(limitRow, 50);
}

}  // namespace

}  // namespace monitor
