// Painting a week-long log (ten readings a second, about six million, noisy,
// with 101 single-reading spikes of +300 degrees) on a 1920x1080 client at
// each of the seven time scales, and the same paints of a 24 000-reading log:
// the cost per paint must not grow with the log, only with the client width.
// QUORREL_BENCH_SMOKE=1 shrinks the week to an hour, for a quick check that
// the program runs.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "platform/calendar_time.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/display/series_times.h"
#include "viewer/core/display/view_core.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int64_t kReadingsPerSecond = 10;
constexpr int kSpikes = 101;

bool Smoke() { return std::getenv("QUORREL_BENCH_SMOKE") != nullptr; }

int64_t WeekReadings() { return Smoke() ? 3600 * kReadingsPerSecond : 7 * 86400 * kReadingsPerSecond; }
constexpr int64_t kSmallReadings = 24000;

// The document as a load of such a folder leaves it: readings `periodMs`
// apart, of slowly drifting temperature with noise of a few degrees and
// evenly spread spikes.
CSolvantaDoc* MakeLog(int64_t count, int64_t periodMs) {
  setenv("TZ", "Europe/Prague", 1);
  tzset();
  auto* d = new CSolvantaDoc;
  d->m_startTime = platform::MakeSystemTime(2006, 3, 20, 8, 0, 0);
  d->m_headerText = "20.3.2006 8:0:0";
  const platform::CalendarTime start = platform::ToCalendarTime(d->m_startTime);
  d->Reserve(static_cast<size_t>(count));
  uint32_t noise = 1;
  const int64_t spikeEvery = count / kSpikes;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t ms = i * periodMs;
    Reading r;
    r.time.wMilliseconds = static_cast<uint16_t>(ms % 1000);
    noise = noise * 1664525u + 1013904223u;
    r.temperature = 1000.0 + 200.0 * std::sin(static_cast<double>(ms) / 3600000.0) +
                    static_cast<double>(noise >> 24) / 32.0;
    if (i % spikeEvery == spikeEvery / 2) r.temperature += 300.0;
    d->Append(r, start + ms / 1000);
  }
  return d;
}

CSolvantaDoc& WeekLog() {
  static CSolvantaDoc* doc = MakeLog(WeekReadings(), 1000 / kReadingsPerSecond);
  return *doc;
}
// 24 000 readings at the week's rate: 40 minutes.
CSolvantaDoc& SmallLog() {
  static CSolvantaDoc* doc = MakeLog(kSmallReadings, 1000 / kReadingsPerSecond);
  return *doc;
}
// 24 000 readings one every 25 s: the same week, so that at every scale
// both logs fill the plot and the paints differ only in readings per column.
CSolvantaDoc& SparseWeekLog() {
  static CSolvantaDoc* doc = MakeLog(kSmallReadings, 25000);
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

// A log at one scale, fitted, its left edge a third of the way in (or at
// the start when the span holds the whole log), painted once so that the
// once-per-load ordering stays out of the timings.
struct LogView {
  display::ScaleSettings scale;
  display::ViewCore view;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};

  LogView(CSolvantaDoc& doc, int scaleIndex) : view(doc, scale) {
    scale.mScaleIndex = scaleIndex;
    view.AfterOpenDialog(true);
    view.FitRange();
    view.AfterScaleDialog();
    const int64_t length = doc.GetEndTime() - doc.GetStartTime();
    const int64_t span = 5 * view.mSecPerDiv;
    if (length > span) view.mViewStart += (length - span) / 3;
    view.mCursorDT = static_cast<double>(view.mViewStart - doc.GetStartTime()) + span / 2.0;
    Paint();
  }
  void Paint() {
    QPainter painter(&image);
    benchmark::DoNotOptimize(view.Paint(painter, kWidth, kHeight));
  }
};

void PaintAtScale(benchmark::State& state, CSolvantaDoc& doc) {
  EnsureApp();
  LogView log(doc, static_cast<int>(state.range(0)));
  for (auto _ : state) log.Paint();
  state.counters["readings"] = static_cast<double>(doc.ReadingCount());
}

// One paint of the whole client area, the week, scales 0 to 6.
void BM_PaintWeek(benchmark::State& state) { PaintAtScale(state, WeekLog()); }
BENCHMARK(BM_PaintWeek)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The same paints of a log of 24 000 readings: the week's paints should cost
// about as much. Forty minutes at the week's rate fill only part of the plot
// at the wider scales; the same readings spread over the week fill all of it.
void BM_PaintSmall(benchmark::State& state) { PaintAtScale(state, SmallLog()); }
BENCHMARK(BM_PaintSmall)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
void BM_PaintSparseWeek(benchmark::State& state) { PaintAtScale(state, SparseWeekLog()); }
BENCHMARK(BM_PaintSparseWeek)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Dragging the thumb across the week at the widest scale: a paint at each
// of the 500 positions.
void BM_ScrollWeekWidestScale(benchmark::State& state) {
  EnsureApp();
  LogView week(WeekLog(), 6);
  int thumb = 0;
  for (auto _ : state) {
    thumb = (thumb + 37) % 501;
    week.view.OnHScroll(display::ScrollCode::ThumbTrack, thumb, 0);
    week.Paint();
  }
}
BENCHMARK(BM_ScrollWeekWidestScale)->Unit(benchmark::kMillisecond);

// Ordering the series and building its extremes, once per load.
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
