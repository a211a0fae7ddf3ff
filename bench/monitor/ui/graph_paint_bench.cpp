// The live graph repaints every second with up to 6000 readings. The sampling
// runs under the reader's lock (the reader keeps its readings private while it
// is taken), so it must stay short: goal well under 5 ms. The whole paint,
// drawn off screen, must stay far below the second: goal under 100 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "monitor/core/windows/graph_picture.h"
#include "platform/calendar_time.h"

namespace {

const platform::SystemTime kNow = platform::MakeSystemTime(2006, 12, 14, 12, 0, 0);
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// A full buffer: 10 readings a second over 600 s.
const monitor::ReadingBuffer& FullBuffer() {
  static monitor::ReadingBuffer* buffer = [] {
    auto* b = new monitor::ReadingBuffer;
    const platform::CalendarTime now = platform::ToCalendarTime(kNow);
    for (int i = 5999; i >= 0; --i) {
      platform::SystemTime t;
      platform::BreakDownLocal(now - i / 10, t);
      t.wMilliseconds = static_cast<uint16_t>((9 - i % 10) * 100);
      b->PushBack(Reading{t, 1500 + 800 * std::sin(i / 700.0)});
    }
    return b;
  }();
  return *buffer;
}

monitor::graph::GraphView View() {
  monitor::graph::GraphView view;
  view.cursorSec = 300;
  return view;
}

void BM_SampleUnderLock(benchmark::State& state) {
  const monitor::ReadingBuffer& buffer = FullBuffer();
  for (auto _ : state) {
    benchmark::DoNotOptimize(monitor::graph::SampleCurve(buffer, kNow, View(), kWidth, kHeight));
  }
}
BENCHMARK(BM_SampleUnderLock)->Unit(benchmark::kMillisecond);

void BM_WholePaint(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "graph_paint_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  const monitor::ReadingBuffer& buffer = FullBuffer();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    monitor::graph::RenderGraph(painter, kWidth, kHeight, View(), buffer, kNow);
  }
}
BENCHMARK(BM_WholePaint)->Unit(benchmark::kMillisecond);

}  // namespace
