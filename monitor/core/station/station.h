#pragma once
#include <QObject>
#include <optional>
#include <string>

#include "monitor/core/acquisition/port_reader.h"
#include "monitor/core/feed/reading_feed.h"
#include "monitor/core/session/session_control.h"
#include "monitor/core/station/station_options.h"
#include "platform/user_prompts.h"

namespace monitor::station {

// A recording session of the monitor's session core without a window: the
// stored settings with the options laid over them, the two timers in the
// event loop, the prompts answered by StationPrompts, and every event of the
// session on stderr. Past data file "9999" it goes on in a new log folder
// beside the first (the same name and "-2", "-3", ...).
class Station final : public QObject, private SessionHost {
 public:
  // feed: where readings and the state go besides the log folder; may be null.
  Station(platform::UserPrompts& prompts, feed::ReadingFeed* feed);
  ~Station() override;

  // Starts a session; false, told on stderr, when none runs.
  bool Start(const StationOptions& options);
  // Ends the thread and makes the last save.
  void Stop();

  // Hands the readings that the last save could not write to the rescue
  // folder under $XDG_STATE_HOME/quorrel, its path on stderr.
  void RescueUnsavedReadings();

  // A note from the control input: the answer line for its sender.
  std::string AddNote(const std::string& text);

  bool Recording() const { return session_.m_recording; }
  SessionControl& Session() { return session_; }
  // The log folder the session writes into now.
  const std::string& Folder() const { return folder_; }

 private:
  // Whether the device is lost now; the feed's state follows it.
  bool DeviceLost() const;
  void WatchDevice();

  // SessionHost
  bool ExchangeData(bool) override { return true; }
  void EnableControl(int, bool) override {}
  std::optional<std::string> AskFileName() override { return std::nullopt; }
  void ShowTemperature(const std::string&) override {}
  void RepaintGraph() override {}
  void EndDialog() override {}
  bool ContinueInNextFolder() override;
  void Saved(const std::string& name, int32_t count) override;
  void ReadingsArrived(const ReadingBuffer& buffer, int32_t count) override;
  void TimerTicked(int id) override;

  feed::ReadingFeed* feed_;
  PortReader reader_;
  SessionControl session_;
  std::string firstFolder_;  // the folder given, without a trailing "/"
  std::string folder_;
  int nextSuffix_ = 2;
};

}  // namespace monitor::station
