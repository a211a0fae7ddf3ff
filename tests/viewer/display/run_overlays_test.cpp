// What the plot shows beside the log's curve: notes, stored limits and a
// reference run, and the view's rules for them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "tests/support/gui_app.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/display/plot_overlays.h"
#include "viewer/core/display/plot_pens.h"
#include "viewer/core/display/view_core.h"

namespace {

struct RunOverlaysTest : ::testing::Test, testing_support::DocView {
  RunOverlaysTest() : DocView("UTC") {}
  void SetUp() override {
    testing_support::EnsureGuiApp();
    // 0 to 300 s, 1000 to 1300 °C, at scale 1 (60 s a division: 300 s across).
    std::vector<std::pair<double, double>> readings;
    for (int s = 0; s <= 300; ++s) readings.emplace_back(s, 1000 + s);
    Load(readings);
    scale.mTempLow = 900;
    scale.mTempHigh = 1400;
  }
  int64_t At(double seconds) const {
    return (doc.GetStartTime()) * 1000 + static_cast<int64_t>(seconds * 1000);
  }
  QImage Render(std::string* status = nullptr) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    const auto result = view.Paint(painter, kWidth, kHeight);
    if (status && result) *status = result->statusText;
    return image;
  }
  static int CountColour(const QImage& image, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == rgb;
    }
    return n;
  }
  static constexpr int kWidth = 550;  // a plot of 500 columns: 0.6 s each
  static constexpr int kHeight = 400;
};

TEST_F(RunOverlaysTest, ANoteIsALineWithItsTextAndTheCursorNamesIt) {
  doc.m_runFiles.notes = {{At(150), "дверь открыта"}, {At(152), "термопара"}, {At(290), "конец"}};
  std::string status;
  const QImage image = Render(&status);
  const QRgb note = display::NotePen().color().rgb();
  // The line at 150 s: column 50 + 250.
  int onLine = 0;
  for (int y = 100; y < 300; ++y) onLine += image.pixel(300, y) == note;
  EXPECT_GT(onLine, 50);
  // Without a cursor the status text is the start text alone.
  EXPECT_EQ(status.find("Заметка"), std::string::npos);

  struct Case {
    double cursor;
    const char* ending;  // nullptr: no note named
  };
  // Four columns reach 2.4 s either side.
  const Case cases[] = {
      {150, "   Заметка: дверь открыта; термопара"},
      {148, "   Заметка: дверь открыта"},
      {154.2, "   Заметка: термопара"},
      {200, nullptr},
      {290.5, "   Заметка: конец"},
  };
  for (const Case& c : cases) {
    view.mCursorDT = c.cursor;
    Render(&status);
    if (c.ending) {
      EXPECT_TRUE(status.ends_with(c.ending)) << c.cursor << ": " << status;
    } else {
      EXPECT_EQ(status.find("Заметка"), std::string::npos) << c.cursor << ": " << status;
    }
  }
}

TEST_F(RunOverlaysTest, StoredLimitsAreDrawnWhereTheyLieAndALogWithoutThemDrawsNone) {
  const QRgb limit = display::LimitPen().color().rgb();
  EXPECT_EQ(CountColour(Render(), limit), 0);
  doc.m_runFiles.limits = {1300.0, 1000.0};
  const QImage image = Render();
  const display::Viewport v = view.ViewportFor(kWidth, kHeight);
  for (const double t : {1300.0, 1000.0}) {
    int onRow = 0;
    for (int x = 50; x < kWidth; ++x) onRow += image.pixel(x, display::TempToY(v, t)) == limit;
    EXPECT_GT(onRow, 100) << t;
  }
}

TEST_F(RunOverlaysTest, AReferenceRunIsDrawnInItsColourAndReadAtTheCursor) {
  const QRgb compare = display::CompareCurvePen().color().rgb();
  EXPECT_EQ(CountColour(Render(), compare), 0);
  // The reference: 50 °C lower, from 100 s on the log's axis.
  CSolvantaDoc reference;
  std::vector<std::pair<double, double>> readings;
  for (int s = 100; s <= 300; ++s) readings.emplace_back(s, 950 + s);
  testing_support::FillDoc(reference, readings);
  view.SetCompare(&reference);
  EXPECT_GT(CountColour(Render(), compare), 200);

  view.mCursorDT = 150.5;
  EXPECT_EQ(view.CompareText(), "Журнал 1150.5   Сравнение 1100.5   Разность +50.0 °C");
  // Before the reference's first reading it says nothing.
  view.mCursorDT = 50;
  EXPECT_EQ(view.CompareText(), "");
  view.mCursorDT = -1;
  EXPECT_EQ(view.CompareText(), "");
  view.mCursorDT = 150;
  view.SetCompare(nullptr);
  EXPECT_EQ(view.CompareText(), "");
  EXPECT_EQ(CountColour(Render(), compare), 0);
}

TEST_F(RunOverlaysTest, JumpToPutsTheMomentMidPlotWithinTheLogAndTheCursorOnIt) {
  struct Case {
    double at;
    int64_t left;  // seconds from the start at the left edge
  };
  // 300 s across a log of 300 s: the left edge can only be 0 to 300.
  scale.mScaleIndex = 0;  // 10 s a division, 50 s across
  view.AfterScaleDialog();
  const Case cases[] = {{150, 125}, {10, 0}, {299, 274}, {-20, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(view.JumpTo(At(c.at)));
    EXPECT_EQ(view.mViewStart - doc.GetStartTime(), c.left) << c.at;
    EXPECT_DOUBLE_EQ(view.mCursorDT, c.at) << c.at;
  }
}

TEST_F(RunOverlaysTest, TheFiguresSpanIsBetweenTheCursorsOrWhatThePlotShows) {
  const int64_t start = doc.GetStartTime() * 1000;
  auto span = view.FiguresSpan();
  ASSERT_TRUE(span);
  EXPECT_EQ(span->fromMs, start);
  EXPECT_EQ(span->toMs, start + 300000);
  view.mCursorDT = 120.25;
  span = view.FiguresSpan();  // B not set: still the plot
  EXPECT_EQ(span->toMs, start + 300000);
  view.mCursorB = 60;
  span = view.FiguresSpan();
  EXPECT_EQ(span->fromMs, start + 60000);
  EXPECT_EQ(span->toMs, start + 120250);
}

}  // namespace
