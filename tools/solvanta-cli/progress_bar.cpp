/*
 * Draws a 40-column bar on stderr from the loader's progress callbacks. It waits until half a
 * second has passed since construction, then redraws at most every 100 ms. Finish blanks the line
 * so that later messages start clean.
 */
#include "tools/solvanta-cli/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace solvanta_cli {
namespace {
constexpr auto kShowAfter = std::chrono::milliseconds(500);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr int kWidth = 40;
}  // namespace

ProgressBar::ProgressBar() : enabled_(::isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}

viewer::LoadProgressCallback ProgressBar::Callback() {
  // Off a terminal, the callback is empty, so the loader has nothing to call.
  if (!enabled_) return {};
  return [this](const viewer::LoadProgress& p) { Update(p); };
}

void ProgressBar::Update(const viewer::LoadProgress& p) {
  const auto now = Clock::now();
  if (now - start_ < kShowAfter || (drawn_ && now - lastDraw_ < kRedrawEvery)) return;
  const double fraction =
      p.bytesTotal > 0 ? std::min(1.0, static_cast<double>(p.bytesDone) / p.bytesTotal) : 0.0;
  const int filled = static_cast<int>(fraction * kWidth);
  char bar[kWidth + 1];
  std::fill(bar, bar + kWidth, '.');
  std::fill(bar, bar + filled, '#');
  bar[kWidth] = '\0';
  std::fprintf(stderr, "\rloading [%s] %3d%%  %d files", bar, static_cast<int>(fraction * 100), p.filesDone);
  std::fflush(stderr);
  drawn_ = true;
  lastDraw_ = now;
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  // Overwrites the bar and its text with kWidth + 30 spaces, then returns to the line's start.
  std::fprintf(stderr, "\r%*s\r", kWidth + 30, "");
  std::fflush(stderr);
  drawn_ = false;
}

}  // namespace solvanta_cli
