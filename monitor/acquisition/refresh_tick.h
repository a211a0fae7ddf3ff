#pragma once
#include <optional>
#include <string>

#include "monitor/acquisition/reading_buffer.h"
#include "platform/system_time.h"

// The buffer side of the one-second refresh tick, run under the lock:
// sets an unset last-saved marker to the oldest reading, returns the newest
// temperature as "%f" text for the current-temperature box (nullopt when the
// buffer is empty), and trims the buffer to 600 s and 6000 readings without
// ever dropping the marker's reading.
std::optional<std::string> RefreshBuffer(ReadingBuffer& buffer, const Reading*& lastSaved,
                                         const platform::SystemTime& now);

// Only the trimming step.
void TrimBuffer(ReadingBuffer& buffer, const Reading* lastSaved, const platform::SystemTime& now);
