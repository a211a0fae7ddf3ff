// The live graph repaints every second with up to 6000 readings; one paint
// (sampling under the reader's lock, then drawing off screen) must stay far
// below that second, and the part under the lock shortest of all, since the
// reader keeps its readings private while the lock is taken.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "monitor/ui/graph_picture.h"
#include "platform/calendar_time.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const platform::SystemTime now = platform::MakeSystemTime(2006, 12, 14, 12, 0, 0);
  const platform::CalendarTime nowSeconds = platform::ToCalendarTime(now);
  ReadingBuffer buffer;
  for (int i = 5999; i >= 0; --i) {  // 10 readings a second over 600 s
    platform::SystemTime t;
    platform::BreakDownLocal(nowSeconds - i / 10, t);
    t.wMilliseconds = static_cast<uint16_t>((9 - i % 10) * 100);
    buffer.PushBack(Reading{t, 1500 + 800 * std::sin(i / 700.0)});
  }
  graph::GraphView view;
  view.cursorSec = 300;
  const int w = 1600, h = 1000;
  QImage image(w, h, QImage::Format_RGB32);

  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 50;
  double sampleMs = 0, totalMs = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto t0 = Clock::now();
    const graph::CurveSample sample = graph::SampleCurve(buffer, now, view, w, h);
    const auto t1 = Clock::now();
    QPainter painter(&image);
    graph::PaintGraph(painter, graph::ComposeGraph(w, h, view, sample));
    painter.end();
    const auto t2 = Clock::now();
    sampleMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    totalMs += std::chrono::duration<double, std::milli>(t2 - t0).count();
  }
  sampleMs /= kRounds;
  totalMs /= kRounds;
  const bool ok = sampleMs < 5.0 && totalMs < 100.0;
  std::printf("graph paint, 6000 readings, %dx%d: %.2f ms under the lock (goal < 5), %.2f ms in all "
              "(goal < 100): %s\n",
              w, h, sampleMs, totalMs, ok ? "ok" : "SLOW");
  return ok ? 0 : 1;
}
