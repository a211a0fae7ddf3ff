// Both pictures painted on a screen at 200 % (QT_SCALE_FACTOR=2, set before
// the application object is made), against the same picture painted at 100 %.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "monitor/acquisition/reading_buffer.h"
#include "monitor/ui/graph_wnd.h"
#include "platform/calendar_time.h"
#include "platform/local_clock.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/display/solvanta_view.h"

namespace {

// Before the application object exists: the environment makes it in SetUp.
const bool kScaled = (setenv("QT_SCALE_FACTOR", "2", 1), true);

struct Comparison {
  int inked = 0;      // 2x2 blocks of the sharp picture with anything drawn
  int varying = 0;    // of those, blocks whose four pixels are not all the same
  int misplaced = 0;  // inked pixels of either picture with no ink near them in the other
};

QRgb MostCommon(const QImage& image) {
  QHash<QRgb, int> count;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y)];
  }
  QRgb best = 0;
  for (auto it = count.cbegin(); it != count.cend(); ++it) {
    if (it.value() > count.value(best)) best = it.key();
  }
  return best;
}

// one: w x h pixels at ratio 1; two: 2w x 2h pixels at ratio 2. Ink is any
// colour but the background; "near" is within one logical pixel.
Comparison Compare(const QImage& one, const QImage& two) {
  const int w = one.width(), h = one.height();
  const QRgb background = MostCommon(one);
  std::vector<char> inkOne(static_cast<size_t>(w * h)), inkTwo(static_cast<size_t>(w * h));
  Comparison c;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb b[4] = {two.pixel(2 * x, 2 * y), two.pixel(2 * x + 1, 2 * y), two.pixel(2 * x, 2 * y + 1),
                         two.pixel(2 * x + 1, 2 * y + 1)};
      const bool inked = b[0] != background || b[1] != background || b[2] != background || b[3] != background;
      inkTwo[static_cast<size_t>(y * w + x)] = inked;
      inkOne[static_cast<size_t>(y * w + x)] = one.pixel(x, y) != background;
      if (!inked) continue;
      ++c.inked;
      if (b[0] != b[1] || b[0] != b[2] || b[0] != b[3]) ++c.varying;
    }
  }
  auto near = [&](const std::vector<char>& ink, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && ink[static_cast<size_t>(ny * w + nx)]) return true;
      }
    }
    return false;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      if ((inkOne[i] && !near(inkTwo, x, y)) || (inkTwo[i] && !near(inkOne, x, y))) ++c.misplaced;
    }
  }
  return c;
}

// Sharp, not pixel-doubled, and drawn where the 100 % picture has it (the
// text may be hinted a little differently at the larger size).
void ExpectSharpWithTheSameGeometry(const QImage& one, const QImage& two) {
  ASSERT_EQ(two.size(), one.size() * 2);
  const Comparison c = Compare(one, two);
  ASSERT_GT(c.inked, 1000) << "too little drawn to compare";
  EXPECT_GT(c.varying, c.inked / 10) << c.varying << " of " << c.inked << " inked blocks vary";
  EXPECT_LT(c.misplaced, c.inked / 50) << c.misplaced << " misplaced of " << c.inked;
}

const platform::SystemTime kNow = platform::MakeSystemTime(2006, 12, 14, 12, 0, 0);

TEST(HighDpi, LiveGraphPaintsAtTheScreensPixelDensity) {
  platform::ManualClock clock(kNow);
  platform::ScopedClock scoped(clock);
  ReadingBuffer buffer;
  const platform::CalendarTime now = platform::ToCalendarTime(kNow);
  for (int age = 600; age >= 0; age -= 3) {
    platform::SystemTime t;
    ASSERT_TRUE(platform::BreakDownLocal(now - age, t));
    buffer.PushBack(Reading{t, 1500.0 + 800 * ((age / 40) % 2 ? 1 : -1) + age});
  }
  std::recursive_mutex mutex;
  const graph::GraphView view{500, 4500, 0, -1};
  GraphOwner owner;
  owner.view = [&] { return view; };
  owner.lock = [&] { mutex.lock(); };
  owner.unlock = [&] { mutex.unlock(); };
  owner.buffer = [&]() -> const ReadingBuffer& { return buffer; };
  CGraphWnd wnd(owner);
  wnd.resize(640, 480);
  wnd.show();
  ASSERT_EQ(wnd.devicePixelRatioF(), 2.0) << kScaled;
  const QImage two = wnd.grab().toImage();

  QImage one(wnd.width(), wnd.height(), QImage::Format_RGB32);
  {
    QPainter painter(&one);
    graph::PaintGraph(painter, graph::ComposeGraph(one.width(), one.height(), view,
                                                   graph::SampleCurve(buffer, kNow, view, one.width(),
                                                                      one.height())));
  }
  ExpectSharpWithTheSameGeometry(one, two);
}

TEST(HighDpi, ViewersPlotPaintsAtTheScreensPixelDensity) {
  testing_support::ScopedTimeZone tz{"UTC"};
  testing_support::ScriptedPrompts prompts;
  CSolvantaDoc doc;
  CSolvantaView view(doc, prompts);
  std::vector<std::pair<double, double>> readings;
  for (int s = 0; s <= 1200; s += 2) readings.emplace_back(s, 900 + 300 * ((s / 90) % 2) + s / 4.0);
  view.SetOpenDialog([&](CSolvantaDoc& d) {
    testing_support::FillDoc(d, readings);
    return true;
  });
  view.resize(600, 400 + view.ScrollBar()->sizeHint().height());
  view.show();
  QApplication::processEvents();
  view.OnOpenDir();
  view.Core().mCursorDT = 300;
  ASSERT_EQ(view.ClientArea()->devicePixelRatioF(), 2.0);
  const QImage two = view.ClientArea()->grab().toImage();

  QImage one(view.ClientArea()->size(), QImage::Format_RGB32);
  {
    QPainter painter(&one);
    ASSERT_TRUE(view.Core().Paint(painter, one.width(), one.height()));
  }
  ExpectSharpWithTheSameGeometry(one, two);
}

}  // namespace
