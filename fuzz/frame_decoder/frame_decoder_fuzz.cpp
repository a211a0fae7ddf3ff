// The frame decoder over any byte stream: a reading comes out exactly when the
// last nine bytes are "#" and eight hexadecimal digits, with the temperature
// of the first four and the time given with the "#".
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "monitor/core/acquisition/frame_decoder.h"

namespace {

// A distinct local time for every byte position.
platform::SystemTime TimeOf(size_t i) {
  return platform::MakeSystemTime(2024, 1, 1 + static_cast<int>(i / 86'400'000 % 28),
                                  static_cast<int>(i / 3'600'000 % 24), static_cast<int>(i / 60'000 % 60),
                                  static_cast<int>(i / 1000 % 60), static_cast<int>(i % 1000));
}

int Hex(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool EndsAFrame(const uint8_t* data, size_t i) {
  if (i < 8 || data[i - 8] != '#') return false;
  for (size_t k = i - 7; k <= i; ++k) {
    if (Hex(data[k]) < 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  monitor::FrameDecoder decoder;
  platform::ManualClock clock;
  for (size_t i = 0; i < size; ++i) {
    clock.Set(TimeOf(i));
    const std::optional<Reading> reading = decoder.Feed(data[i], clock);
    FUZZ_CHECK(decoder.Position() >= 0 && decoder.Position() <= 8);
    FUZZ_CHECK(reading.has_value() == EndsAFrame(data, i));
    if (!reading) continue;
    int raw = 0;
    for (size_t k = i - 7; k <= i - 4; ++k) raw = raw * 16 + Hex(data[k]);
    FUZZ_CHECK(reading->temperature == (raw - 2732) * 0.1);
    FUZZ_CHECK(reading->time == TimeOf(i - 8));
    FUZZ_CHECK(decoder.Position() == 0);
  }
  return 0;
}
