// The live graph on a screen at 200 %.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <mutex>

#include "monitor/core/acquisition/reading_buffer.h"
#include "monitor/gui/graph_wnd.h"
#include "platform/calendar_time.h"
#include "platform/local_clock.h"
#include "tests/support/hidpi_compare.h"
#include "tests/support/qt_application.h"

namespace monitor {

namespace {

using testing_support::ExpectSharpWithTheSameGeometry;

const platform::SystemTime kNow = platform::MakeSystemTime(2006, 12, 14, 12, 0, 0);

// Paints the window on a screen at 200 % and compares its grab with the same picture painted at
// one pixel per unit.
TEST(HighDpi, LiveGraphPaintsAtTheScreensPixelDensity) {
  platform::ManualClock clock(kNow);
  platform::ScopedClock scoped(clock);
  ReadingBuffer buffer;
  const platform::CalendarTime now = platform::ToCalendarTime(kNow);
  for (int age = 600; age >= 0; age -= 3) {
    platform::SystemTime t;
    ASSERT_TRUE(platform::BreakDownLocal(now - age, t));
    // A reading every 3 s whose temperature jumps by 1600 every 40 s. At age 600, 600 / 40 = 15 is
    // odd, giving 1500 + 800 + 600 = 2900; at age 0 the result is 1500 − 800 + 0 = 700.
    buffer.PushBack(Reading{t, 1500.0 + 800 * ((age / 40) % 2 ? 1 : -1) + age});
  }
  std::recursive_mutex mutex;
  const graph::GraphView view{500, 4500, 0, -1, {}, {}};
  GraphOwner owner;
  // The hooks hand out the fixed view and buffer and lock a plain recursive mutex; the pause,
  // resume and close hooks are left unset.
  owner.view = [&] { return view; };
  owner.lock = [&] { mutex.lock(); };
  owner.unlock = [&] { mutex.unlock(); };
  owner.buffer = [&]() -> const ReadingBuffer& { return buffer; };
  CGraphWnd wnd(owner);
  wnd.resize(640, 480);
  wnd.show();
  // The streamed note explains a failure when the screen is not at twice the density.
  ASSERT_EQ(wnd.devicePixelRatioF(), 2.0) << testing_support::kScreenAt200Percent;
  const QImage two = wnd.grab().toImage();

  // The reference is drawn at the window's logical size directly from SampleCurve and
  // ComposeGraph, with the same view, buffer and time.
  QImage one(wnd.width(), wnd.height(), QImage::Format_RGB32);
  {
    QPainter painter(&one);
    graph::PaintGraph(painter,
                      graph::ComposeGraph(one.width(), one.height(), view,
                                          graph::SampleCurve(buffer, kNow, view, one.width(), one.height())));
  }
  ExpectSharpWithTheSameGeometry(one, two);
}

}  // namespace

}  // namespace monitor
