// Painting a week-long log (ten readings a second, about six million) at the
// widest time scale, and scrolling through it: the cost per paint must not
// grow with the log, only with what is visible.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "platform/calendar_time.h"
#include "viewer/data/solvanta_doc.h"
#include "viewer/display/series_times.h"
#include "viewer/display/view_core.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr int64_t kReadingsPerSecond = 10;
constexpr int64_t kWeek = 7 * 86400;

// The document as a load of such a folder leaves it.
CSolvantaDoc& WeekLog() {
  static CSolvantaDoc* doc = [] {
    setenv("TZ", "Europe/Prague", 1);
    tzset();
    auto* d = new CSolvantaDoc;
    d->m_startTime = platform::MakeSystemTime(2006, 3, 20, 8, 0, 0);
    d->m_headerText = "20.3.2006 8:0:0";
    const platform::CalendarTime start = platform::ToCalendarTime(d->m_startTime);
    d->m_readings.reserve(static_cast<size_t>(kWeek * kReadingsPerSecond));
    d->m_times.reserve(static_cast<size_t>(kWeek * kReadingsPerSecond));
    uint32_t noise = 1;
    for (int64_t i = 0; i < kWeek * kReadingsPerSecond; ++i) {
      Reading r;
      platform::BreakDownLocal(start + i / kReadingsPerSecond, r.time);
      r.time.wDayOfWeek = 0;
      r.time.wMilliseconds = static_cast<uint16_t>((i % kReadingsPerSecond) * 100);
      noise = noise * 1664525u + 1013904223u;
      r.temperature = 1000.0 + 200.0 * std::sin(static_cast<double>(i) / 36000.0) +
                      static_cast<double>(noise >> 24) / 32.0;
      d->Append(r, start + i / kReadingsPerSecond);
    }
    return d;
  }();
  return *doc;
}

void EnsureApp() {
  static int argc = 1;
  static char name[] = "plot_paint_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static auto* app = new QGuiApplication(argc, argv);
  (void)app;
}

// The week at the widest scale (100 hours), fitted, painted once so that the
// once-per-load conversion stays out of the timings.
struct WeekView {
  display::ScaleSettings scale = [] {
    display::ScaleSettings s;
    s.mScaleIndex = 6;
    return s;
  }();
  display::ViewCore view{WeekLog(), scale};
  QImage image{kWidth, kHeight, QImage::Format_RGB32};

  WeekView() {
    view.AfterOpenDialog(true);
    view.FitRange();
    view.AfterScaleDialog();
  }
  void WarmUp() {
    QPainter warm(&image);
    view.Paint(warm, kWidth, kHeight);
  }
  void Paint() {
    QPainter painter(&image);
    benchmark::DoNotOptimize(view.Paint(painter, kWidth, kHeight));
  }
};

// One paint of the whole client area.
void BM_PaintWeekWidestScale(benchmark::State& state) {
  EnsureApp();
  WeekView week;
  week.view.mCursorDT = 40000.5;
  week.WarmUp();
  for (auto _ : state) week.Paint();
  state.counters["readings"] = static_cast<double>(WeekLog().m_readings.size());
}
BENCHMARK(BM_PaintWeekWidestScale)->Unit(benchmark::kMillisecond);

// Dragging the thumb across the week: a paint at each of the 500 positions.
void BM_ScrollWeekWidestScale(benchmark::State& state) {
  EnsureApp();
  WeekView week;
  week.WarmUp();
  int thumb = 0;
  for (auto _ : state) {
    thumb = (thumb + 37) % 501;
    week.view.OnHScroll(display::ScrollCode::ThumbTrack, thumb, 0);
    week.Paint();
  }
}
BENCHMARK(BM_ScrollWeekWidestScale)->Unit(benchmark::kMillisecond);

// Ordering the series once per load (a check, for a series in time order).
void BM_OrderWeekOnLoad(benchmark::State& state) {
  CSolvantaDoc& doc = WeekLog();
  for (auto _ : state) {
    display::SeriesTimes times;
    times.Update(doc);
    benchmark::DoNotOptimize(times.TimeAt(times.size() - 1));
  }
}
BENCHMARK(BM_OrderWeekOnLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

