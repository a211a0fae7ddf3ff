#pragma once
#include <optional>
#include <string>

#include "monitor/core/acquisition/reading_buffer.h"
#include "platform/system_time.h"

namespace monitor {

// The buffer side of the one-second refresh tick, run under the lock:
// returns the newest temperature as "%f" text for the current-temperature box
// (nullopt when the buffer is empty), and trims the buffer to 600 s and 6000
// readings without ever dropping an unsaved reading or the marker's.
std::optional<std::string> RefreshBuffer(ReadingBuffer& buffer, const Reading* lastSaved,
                                         const platform::SystemTime& now);

// Only the trimming step. A null marker means that no reading in the buffer
// has been written yet: nothing is dropped.
void TrimBuffer(ReadingBuffer& buffer, const Reading* lastSaved, const platform::SystemTime& now);

}  // namespace monitor
