/*
 * Turns a byte stream into readings: a '#' starts a frame and stamps it with the time it arrived,
 * then eight hex digits complete it. Any other byte abandons the frame, and digits outside a frame
 * are ignored.
 */
#include "monitor/acquisition/frame_decoder.h"

namespace {

// Value of a hexadecimal digit, or -1.
int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<Reading> FrameDecoder::Feed(uint8_t byte, const platform::SystemTime& now) {
  if (byte == '#') {
    position_ = 1;
    stamp_ = now;
    return std::nullopt;
  }
  const int digit = HexValue(byte);
  if (digit < 0) {
    position_ = 0;
    return std::nullopt;
  }
  if (position_ == 0) return std::nullopt;  // a digit between frames

  digits_[static_cast<size_t>(position_)] = static_cast<uint8_t>(digit);
  if (++position_ < 9) return std::nullopt;

  position_ = 0;
  unsigned raw = 0;
  // Only the first four digits make the raw value, most significant first: "00FF" gives
  // ((0·16+0)·16+15)·16+15 = 255.
  for (size_t i = 1; i <= 4; ++i) raw = raw * 16 + digits_[i];
  return Reading{stamp_, Temperature(raw)};
}
