/*
 * Checks CGraphWnd against a FakeOwner that supplies the GraphOwner hooks and counts each call.
 * The window pulls its view and readings through those hooks and takes the owner's lock while
 * refresh is paused. The tests therefore paint with grab and then compare the counters. Clicks are
 * checked through CursorSec and the marker-coloured column, the screen-reader text through
 * QAccessible, and closing through the closed hook.
 */
#include "monitor/gui/graph_wnd.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QTest>
#include <future>
#include <mutex>

#include "monitor/core/acquisition/reading_buffer.h"
#include "platform/calendar_time.h"
#include "platform/local_clock.h"
#include "tests/support/qt_application.h"

namespace monitor {

namespace {

using platform::MakeSystemTime;

const platform::SystemTime kNow = MakeSystemTime(2006, 12, 14, 12, 0, 0);

// The owner side the main dialog provides, with counters.
struct FakeOwner {
  ReadingBuffer buffer;
  std::recursive_mutex mutex;
  int pauses = 0, resumes = 0, locks = 0, unlocks = 0, closes = 0;
  // Starts true and is and-ed on every lock with whether pauses outnumber resumes, so it stays
  // true only if each lock came while refresh was paused.
  bool lockedWhilePaused = true;
  graph::GraphView view{500, 4500, 0, -1, {}, {}};

  // The lambdas capture this, so the FakeOwner must outlive any window given these hooks.
  GraphOwner Hooks() {
    GraphOwner o;
    o.view = [this] { return view; };
    o.lock = [this] {
      mutex.lock();
      ++locks;
      lockedWhilePaused = lockedWhilePaused && pauses > resumes;
    };
    o.unlock = [this] {
      ++unlocks;
      mutex.unlock();
    };
    o.buffer = [this]() -> const ReadingBuffer& { return buffer; };
    o.pauseRefresh = [this] { ++pauses; };
    o.resumeRefresh = [this] { ++resumes; };
    o.closed = [this] { ++closes; };
    return o;
  }
};

void AddReadings(ReadingBuffer& buffer) {
  const platform::CalendarTime now = platform::ToCalendarTime(kNow);
  // A reading every 5 s from 600 s back to now, with temperature 1000 + 2·age: 2200 at 600 s and
  // 1000 now.
  for (int age = 600; age >= 0; age -= 5) {
    platform::SystemTime t;
    // A failing ASSERT here only returns from this helper, and the calling test goes on.
    ASSERT_TRUE(platform::BreakDownLocal(now - age, t));
    buffer.PushBack(Reading{t, 1000.0 + 2 * age});
  }
}

// Counts marker-coloured pixels down one column of the grab.
int RedColumnPixels(const QImage& image, int x) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixelColor(x, y) == graph::kMarkerColor) ++n;
  }
  return n;
}

class GraphWndTest : public ::testing::Test {
 protected:
  platform::ManualClock clock_{kNow};
  platform::ScopedClock scoped_{clock_};
  FakeOwner owner_;
};

TEST_F(GraphWndTest, HiddenTopLevelWindowWithTitleAndMinimumSize) {
  CGraphWnd wnd(owner_.Hooks());
  EXPECT_TRUE(wnd.isWindow());
  EXPECT_FALSE(wnd.isVisible());
  EXPECT_EQ(wnd.windowTitle(), "Ход температуры");
  // -1 means no marker is set.
  EXPECT_EQ(wnd.CursorSec(), -1);
  wnd.show();
  wnd.resize(200, 100);
  // Resizing below 400 by 300 is held at that minimum.
  EXPECT_GE(wnd.width(), 400);
  EXPECT_GE(wnd.height(), 300);
}

TEST_F(GraphWndTest, PaintsUnderTheLockWithTheRefreshTimerStopped) {
  AddReadings(owner_.buffer);
  CGraphWnd wnd(owner_.Hooks());
  wnd.resize(640, 480);
  // grab paints the window without showing it.
  const QImage image = wnd.grab().toImage();
  EXPECT_GE(owner_.pauses, 1);
  EXPECT_EQ(owner_.pauses, owner_.resumes);
  EXPECT_EQ(owner_.locks, owner_.unlocks);
  EXPECT_GE(owner_.locks, 1);
  EXPECT_TRUE(owner_.lockedWhilePaused);
  // The lock is free again for the reader thread.
  EXPECT_TRUE(std::async(std::launch::async, [this] {
                if (!owner_.mutex.try_lock()) return false;
                owner_.mutex.unlock();
                return true;
              }).get());
  // Something of the curve got drawn.
  int curve = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) curve += image.pixelColor(x, y) == graph::kCurveColor;
  }
  EXPECT_GT(curve, 500);
}

TEST_F(GraphWndTest, LeftClickSetsTheMarkerRightClickRemovesIt) {
  AddReadings(owner_.buffer);
  CGraphWnd wnd(owner_.Hooks());
  wnd.resize(640, 480);
  wnd.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
  const int w = wnd.width();
  // Midpoint of the plot, which spans w/10 to 9w/10; for w = 640 that is (64 + 576) / 2 = 320.
  const int middle = (w / 10 + (9 * w) / 10) / 2;
  QTest::mouseClick(&wnd, Qt::LeftButton, {}, QPoint(middle, wnd.height() / 2));
  EXPECT_EQ(wnd.CursorSec(), graph::MarkerFromClick(middle, w));
  EXPECT_GT(wnd.CursorSec(), 250);
  QImage image = wnd.grab().toImage();
  // Both columns are summed because the marker line may cover the pixel left of the click.
  EXPECT_GT(RedColumnPixels(image, middle) + RedColumnPixels(image, middle - 1), 100);

  QTest::mouseClick(&wnd, Qt::RightButton, {}, QPoint(middle, wnd.height() / 2));
  EXPECT_EQ(wnd.CursorSec(), -1);
  image = wnd.grab().toImage();
  EXPECT_EQ(RedColumnPixels(image, middle) + RedColumnPixels(image, middle - 1), 0);
}

// A screen reader gets the window's title as the graph's name and, from its
// description, the newest reading, the marker's reading and the range shown,
// as of the last paint.
TEST_F(GraphWndTest, TellsAScreenReaderTheNewestReadingAndTheRange) {
  CGraphWnd wnd(owner_.Hooks());
  wnd.resize(640, 480);
  QAccessibleInterface* graph = QAccessible::queryAccessibleInterface(&wnd);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->text(QAccessible::Name), "Ход температуры");
  wnd.grab();
  // With no readings, only the scale line is given.
  EXPECT_EQ(graph->text(QAccessible::Description), "Шкала 500…4500 °C, последние 10 минут");

  AddReadings(owner_.buffer);  // the newest 1000.0, then 2 °C more every second back
  owner_.view.minT = 800;
  owner_.view.maxT = 2400;
  // The description follows the last paint, so the changed view shows only after another grab.
  wnd.grab();
  EXPECT_EQ(graph->text(QAccessible::Description),
            "Текущая температура 1000.0 °C\nШкала 800…2400 °C, последние 10 минут");

  // A marker 100 s back: the newest reading older than it is 105 s old.
  const int w = wnd.width();
  // For w = 640 this gives 64 + (100 · 512 + 599) / 600 = 64 + 86 = 150, the first column whose
  // marker is 100 s. The 105 s reading there is 1000 + 210 = 1210.0.
  const int x = w / 10 + (100 * ((4 * w) / 5) + 599) / 600;
  QTest::mouseClick(&wnd, Qt::LeftButton, {}, QPoint(x, 200));
  ASSERT_EQ(wnd.CursorSec(), 100);
  wnd.grab();
  EXPECT_EQ(graph->text(QAccessible::Description),
            "Текущая температура 1000.0 °C\nМаркер: 1210.0 °C\nШкала 800…2400 °C, последние 10 минут");
}

TEST_F(GraphWndTest, CloseHidesAndTellsTheOwnerAndKeepsTheMarker) {
  CGraphWnd wnd(owner_.Hooks());
  wnd.resize(640, 480);
  wnd.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
  QTest::mouseClick(&wnd, Qt::LeftButton, {}, QPoint(320, 200));
  const int64_t marker = wnd.CursorSec();
  EXPECT_GT(marker, 0);
  // Closing hides the window and calls the closed hook once; showing it again keeps the marker set
  // before.
  wnd.close();
  EXPECT_FALSE(wnd.isVisible());
  EXPECT_EQ(owner_.closes, 1);
  wnd.show();
  EXPECT_TRUE(wnd.isVisible());
  EXPECT_EQ(wnd.CursorSec(), marker);
}

}  // namespace

}  // namespace monitor
