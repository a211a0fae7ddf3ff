#pragma once
#include <chrono>

#include "viewer/core/data/log_loader.h"

namespace solvanta_cli {

// A one-line progress bar on stderr for loads that take more than about half
// a second; nothing at all when stderr is not a terminal.
class ProgressBar {
 public:
  ProgressBar();
  ~ProgressBar() { Finish(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  viewer::LoadProgressCallback Callback();
  // Clears the bar if it was drawn.
  void Finish();

 private:
  void Update(const viewer::LoadProgress& p);

  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};

}  // namespace solvanta_cli
