#pragma once
#include <QStringList>
#include <optional>
#include <string>

#include "monitor/core/feed/mqtt_feed.h"

// The command line of quorrel-record. QtCore only: it is read before anything else.
namespace monitor::station {

inline constexpr const char* kRecorderName = "quorrel-record";

// An option not given (or given empty) takes the monitor's stored setting.
struct StationOptions {
  std::optional<std::string> device;
  std::optional<int> speed;
  std::optional<int> interval;  // seconds between saves
  std::optional<std::string> folder;
  std::string comment;  // the folder's dirinfo; line breaks as LF
  // Each part of the feed not given takes the monitor's stored value.
  std::optional<std::string> mqttUrl;
  std::optional<std::string> mqttCa;
  std::optional<std::string> mqttCredentials;
  // Alarm limits in °C over the stored ones; "" given: no such limit.
  std::optional<std::string> highLimit;
  std::optional<std::string> lowLimit;
};

struct CommandLine {
  // Note: hand text to the recorder that runs (note_control.h) and end.
  enum class Outcome { Run, Help, Version, UsageError, Note };
  Outcome outcome = Outcome::Run;
  StationOptions options;
  // Help or version text for stdout; for a usage error the reason and the
  // usage, for stderr; the note's text for Note.
  std::string text;
};

// Reads the arguments (the program's name first); options take their value
// as "--speed 9600" or "--speed=9600".
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace monitor::station
