#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/core/acquisition/limit_watch.h"
#include "monitor/core/acquisition/device_watch.h"
#include "platform/system_time.h"

namespace monitor {

// What the main dialog's status lines show about the device and the session.
struct SessionStatus {
  DeviceWatch::State device = DeviceWatch::State::Idle;
  // Says that the pyrometer is not answering, naming the device and the time
  // of the last reading; empty while readings arrive and without a session.
  std::string deviceLine;
  // The log folder, the time since Start, the readings saved and the last
  // save's time and result; empty before the first session.
  std::string sessionLine;
  // A limit crossed and not yet left, while recording.
  limits::Alarm alarm = limits::Alarm::None;
  // Notes that could not be written yet and are tried again.
  size_t notesWaiting = 0;
};

// What the temperature box shows while the device does not answer.
inline constexpr const char* kNoReadingText = "—";

// The device line for a watch state. device is the device's path; last is the
// newest reading's stamp in this session, if any.
std::string DeviceLineText(DeviceWatch::State state, const std::string& device,
                           const std::optional<platform::SystemTime>& last);

struct SessionFigures {
  bool recording = false;
  std::string folder;
  int64_t elapsedSeconds = 0;
  uint64_t readingsSaved = 0;
  std::optional<platform::SystemTime> lastSave;
  bool lastSaveOk = true;
  std::string lastSaveError;  // the reason of a failed save, if known
};
std::string SessionLineText(const SessionFigures& figures);

}  // namespace monitor
