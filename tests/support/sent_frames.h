#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logformat/logformat.h"
#include "tests/support/pyrosim_process.h"

namespace testing_support {

// A reading as a data file gives it back: local time in milliseconds since
// the epoch (header + offset) and the temperature as written.
struct LoggedReading {
  int64_t ms = 0;
  std::string temperature;
};

// The temperature text a data file holds for a frame's raw value.
inline std::string TemperatureText(unsigned raw) { return logformat::FormatG6(TemperatureOfRaw(raw)); }

// What pyrosim sent, as the data files should give it back: send time and
// temperature text. Nothing when a send time does not read.
inline std::optional<std::vector<LoggedReading>> SentReadings(const std::vector<SentFrame>& sent) {
  std::vector<LoggedReading> frames;
  for (const SentFrame& f : sent) {
    const std::optional<int64_t> ms = SentMilliseconds(f);
    if (!ms) return std::nullopt;
    frames.push_back({*ms, TemperatureText(f.raw)});
  }
  return frames;
}

// A saved reading is that frame: the same temperature, stamped just after the
// frame was sent (a few milliseconds before for the clocks' granularity).
inline bool SavedFrom(const LoggedReading& file, const LoggedReading& frame) {
  const int64_t delay = file.ms - frame.ms;
  return file.temperature == frame.temperature && delay >= -5 && delay <= 1500;
}

// The longest run of saved readings that matches the frames one by one.
// Noisy temperatures repeat within the allowed delay, so every frame sent at
// or after notBeforeMs is tried as the run's start. first is frames.size()
// when the first reading matches none.
struct SentRun {
  size_t first = 0;
  size_t length = 0;
};
inline SentRun LongestRun(const std::vector<LoggedReading>& logged, const std::vector<LoggedReading>& frames,
                          int64_t notBeforeMs = std::numeric_limits<int64_t>::min()) {
  SentRun best{frames.size(), 0};
  if (logged.empty()) return best;
  for (size_t start = 0; start < frames.size(); ++start) {
    if (frames[start].ms < notBeforeMs || !SavedFrom(logged[0], frames[start])) continue;
    size_t n = 0;
    while (n < logged.size() && start + n < frames.size() && SavedFrom(logged[n], frames[start + n])) ++n;
    if (n > best.length) best = {start, n};
  }
  return best;
}

// Splits what pyrosim sent at its first pause of a second or more (the time
// the device was unplugged); the second part is empty when there is none.
inline std::pair<std::vector<SentFrame>, std::vector<SentFrame>> SplitAtGap(
    const std::vector<SentFrame>& sent) {
  size_t gap = sent.empty() ? 0 : 1;
  while (gap < sent.size() && *SentMilliseconds(sent[gap]) - *SentMilliseconds(sent[gap - 1]) < 1000) ++gap;
  const auto at = sent.begin() + static_cast<std::ptrdiff_t>(gap);
  return {{sent.begin(), at}, {at, sent.end()}};
}

}  // namespace testing_support
