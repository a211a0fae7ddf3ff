#include "monitor/core/acquisition/device_watch.h"

namespace monitor {

void DeviceWatch::Begin(TimePoint now, uint64_t readingsSoFar) {
  state_ = State::Live;
  seen_ = readingsSoFar;
  lastNew_ = now;
  lastReading_.reset();
}

void DeviceWatch::End() {
  if (state_ != State::Idle) state_ = State::Stopped;
}

DeviceWatch::State DeviceWatch::Update(TimePoint now, uint64_t readingsSoFar,
                                       std::optional<platform::SystemTime> newestStamp, bool lineLost) {
  if (state_ == State::Idle || state_ == State::Stopped) return state_;
  const bool fresh = readingsSoFar != seen_;
  if (fresh) {
    seen_ = readingsSoFar;
    lastNew_ = now;
    if (newestStamp) lastReading_ = newestStamp;
  }
  // A lost line answers nothing even when its last bytes came just now; once
  // it is back, only a new reading makes it live again.
  if (lineLost || now - lastNew_ >= kSilence)
    state_ = State::NotAnswering;
  else if (fresh)
    state_ = State::Live;
  return state_;
}

}  // namespace monitor
