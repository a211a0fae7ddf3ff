#pragma once
#include <cstdint>
#include <optional>

#include "logformat/reading.h"
#include "platform/local_clock.h"

namespace monitor {

// Turns the pyrometer's byte stream into readings. A frame is "#" and eight
// hexadecimal digits; the first four are the raw value, the temperature is
// (raw - 2732) * 0.1 degrees Celsius, stamped with the time the "#" arrived.
// Anything else breaks an open frame; between frames it is skipped. Keeps its
// state across calls, so a frame survives any silence between its bytes.
class FrameDecoder {
 public:
  // Takes one received byte; returns the reading when the byte completes a
  // frame. The clock is read only for "#", which keeps the local-time
  // conversion out of the per-byte path.
  std::optional<Reading> Feed(uint8_t byte, const platform::LocalClock& clock);

  // The calendar second of the last reading returned: its local time alone
  // occurs twice in the hour the clocks go back.
  platform::CalendarTime StampSeconds() const { return stampSeconds_; }
  // Index of the next digit to store, 1 to 8; 0 while no frame is open.
  int Position() const { return position_; }

  static double Temperature(unsigned raw) { return (static_cast<int>(raw) - 2732) * 0.1; }

 private:
  int position_ = 0;
  unsigned raw_ = 0;  // the first four digits, as they come
  platform::SystemTime stamp_{};
  platform::CalendarTime stampSeconds_ = 0;
};

}  // namespace monitor
