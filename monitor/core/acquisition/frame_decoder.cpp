/*
 * Decodes the pyrometer stream byte by byte: "#" opens and stamps a frame, its eighth hex digit
 * completes it, and any other byte drops an open frame.
 */
#include "monitor/core/acquisition/frame_decoder.h"

namespace monitor {

namespace {

// Value of a hexadecimal digit, or -1.
int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<Reading> FrameDecoder::Feed(uint8_t byte, const platform::LocalClock& clock) {
  // A "#" inside an open frame restarts it.
  if (byte == '#') {
    position_ = 1;
    raw_ = 0;
    const platform::Instant now = clock.NowInstant();
    stamp_ = now.local;
    stampSeconds_ = now.seconds;
    return std::nullopt;
  }
  const int digit = HexValue(byte);
  if (digit < 0) {
    position_ = 0;
    return std::nullopt;
  }
  if (position_ == 0) return std::nullopt;  // a digit between frames

  // Digits four to eight only count; "0ABC" gives raw 2748, so 1.6 °C.
  if (position_ <= 4) raw_ = raw_ * 16 + static_cast<unsigned>(digit);
  // The eighth digit brings position_ to 9 and completes the frame.
  if (++position_ < 9) return std::nullopt;

  position_ = 0;
  return Reading{stamp_, Temperature(raw_)};
}

}  // namespace monitor
