/*
 * Runs the monitor's session core without a window. Start reads the stored settings, lays the
 * command-line options over them, checks the alarm limits, then starts refreshing and recording,
 * telling each step through Record. As the session's host it answers the window callbacks with
 * nothing, forwards readings and state to the optional feed, and moves the session into the next
 * free sibling folder when it asks for one. Stop does nothing once the session no longer records,
 * and the destructor calls it.
 */
#include "monitor/core/station/station.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "logformat/logformat.h"
#include "monitor/core/feed/feed_payload.h"
#include "monitor/resources/resource_ids.h"
#include "monitor/core/settings/alarm_settings.h"
#include "platform/calendar_time.h"
#include "platform/serial_port.h"
#include "platform/session_record.h"
#include "platform/write_all.h"

namespace monitor::station {
namespace {

void Record(const std::string& what) { platform::RecordEvent(kProgramName, what); }

// The comment's line breaks as the monitor keeps them, CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Example: "a\nb" becomes "a\r\nb".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

// session_ takes reader_, and reader_ is declared before session_, so it is built first.
Station::Station(platform::UserPrompts& prompts, feed::ReadingFeed* feed)
    : feed_(feed), reader_(prompts), session_(reader_, *this, prompts) {
  // The options must not change what the monitor stores.
  session_.m_storesSettings = false;
}

Station::~Station() { Stop(); }

bool Station::Start(const StationOptions& options) {
  session_.ReadSettingsFromRegistry();
  settings::MonitorSettings& s = session_.m_settings;
  if (options.speed) s.baudRate = *options.speed;
  if (options.interval) s.timeBetweenSaving = *options.interval;
  if (options.device) {
    // A stored port number outside 1..2 becomes 1, so the index into devicePaths is 0 or 1.
    if (s.portNumber < 1 || s.portNumber > 2) s.portNumber = 1;
    s.devicePaths[static_cast<size_t>(s.portNumber - 1)] = *options.device;
    // The device named on the command line wins over the one in the environment.
    ::unsetenv(("QUORREL_COM" + std::to_string(s.portNumber)).c_str());
  }
  if (options.folder) s.savingPath = *options.folder;
  logformat::AlarmLimits& limits = s.alarmLimits;
  // Both limits are parsed before CheckAlarmLimits judges them together; a parse failure stops
  // Start before anything runs.
  if ((options.highLimit && !settings::ParseLimitText(*options.highLimit, limits.high)) ||
      (options.lowLimit && !settings::ParseLimitText(*options.lowLimit, limits.low))) {
    Record("--high-limit, --low-limit: a number of °C, or empty for none");
    return false;
  }
  if (const std::string fault = settings::CheckAlarmLimits(limits); !fault.empty()) {
    Record("alarm limits: " + fault);
    return false;
  }
  session_.m_comment = WithCrLf(options.comment);
  // Checked after the options are laid over, so either --folder or the stored setting fills it.
  if (s.savingPath.empty()) {
    Record("no log folder: give --folder, or choose one in the monitor");
    return false;
  }
  firstFolder_ = s.savingPath;
  while (firstFolder_.size() > 1 && firstFolder_.back() == '/') firstFolder_.pop_back();
  folder_ = firstFolder_;
  // Reset on each Start, so the first move after it always tries "-2" first.
  nextSuffix_ = 2;

  // Refresh starts before the session; when no recording results, it is stopped again so nothing
  // keeps ticking.
  session_.StartRefresh();
  session_.Start();
  if (!session_.m_recording) {
    session_.StopRefresh();
    Record("no recording started");
    return false;
  }
  Record("recording into " + folder_ + " from " +
         platform::SerialDevicePath(s.portNumber, settings::DevicePathFor(s, s.portNumber)) + " at " +
         std::to_string(s.baudRate) + " bit/s, saving every " + std::to_string(s.timeBetweenSaving) + " s");
  if (limits.Any()) {
    Record("alarm limits: high " + (limits.high ? settings::LimitText(limits.high) + " °C" : "none") +
           ", low " + (limits.low ? settings::LimitText(limits.low) + " °C" : "none"));
  }
  if (feed_) feed_->SetStatus(feed::kStatusRecording);
  return true;
}

void Station::Stop() {
  // Nothing to save or report when no recording runs.
  if (!session_.m_recording) return;
  session_.Stop();
  session_.StopRefresh();
  Record("recording stopped");
  if (feed_) feed_->SetStatus(feed::kStatusStopped);
}

void Station::TimerTicked(int id) {
  // Only the refresh timer drives the feed's state; other timer ids are ignored here.
  if (id == kRefreshTimer) WatchDevice();
}

// The session's watch: the line lost, or no reading for a few seconds.
bool Station::DeviceLost() const {
  return reader_.LineLost() || session_.Status().device == DeviceWatch::State::NotAnswering;
}

void Station::WatchDevice() {
  if (!feed_) return;
  const limits::Alarm alarm = session_.CurrentAlarm();
  // The feed's state combines recording, device loss and the alarm; without a feed this is
  // skipped.
  feed_->SetStatus(feed::StatusOf(session_.m_recording, DeviceLost(),
                                  alarm == limits::Alarm::High  ? feed::AlarmState::High
                                  : alarm == limits::Alarm::Low ? feed::AlarmState::Low
                                                                : feed::AlarmState::None));
}

std::string Station::AddNote(const std::string& text) {
  // Each session outcome becomes the answer line that SendNote sorts: "ok" Written, "waiting: ..."
  // Waiting, "error: ..." Refused.
  switch (session_.AddNote(text)) {
    case SessionControl::NoteOutcome::Written:
      Record("note added to " + folder_ + "/notes");
      return "ok";
    case SessionControl::NoteOutcome::Waiting:
      return "waiting: the notes file cannot be written now; the note is kept and tried again every second";
    case SessionControl::NoteOutcome::Empty:
      return "error: an empty note";
    case SessionControl::NoteOutcome::NoSession:
      return "error: no recording runs";
    case SessionControl::NoteOutcome::BadTime:
      return "error: the clock gives no date-time for the note";
  }
  // Reached only for a value outside the listed outcomes.
  return "error";
}

bool Station::ContinueInNextFolder() {
  // A name taken by an earlier run is passed over, never written into.
  for (int tries = 0; tries < 1000; ++tries) {
    const std::string next = firstFolder_ + "-" + std::to_string(nextSuffix_);
    if (session_.ContinueInFolder(next)) {
      ++nextSuffix_;
      // Logged before folder_ changes, so the line names both the old folder and the new one.
      Record("data file \"9999\" written in " + folder_ + "; recording goes on in " + next);
      folder_ = next;
      return true;
    }
    if (errno != EEXIST) {
      Record("data file \"9999\" written in " + folder_ + ", and the next log folder " + next +
             " cannot be made: " + std::strerror(errno) + "; the readings are kept for the next save");
      return false;
    }
    ++nextSuffix_;
  }
  Record("no free name for the next log folder after " + folder_ +
         "; the readings are kept for the next save");
  return false;
}

void Station::Saved(const std::string& name, int32_t count) {
  Record("saved " + std::to_string(count) + " readings to " + folder_ + "/" + name);
}

void Station::ReadingsArrived(const ReadingBuffer& buffer, int32_t count) {
  if (!feed_) return;
  // From age count-1 down to 0: with count 3 the feed gets ages 2, 1, 0 in that order.
  for (int32_t age = count - 1; age >= 0; --age) feed_->Publish(*buffer.At(age), buffer.SecondsAt(age));
}

void Station::RescueUnsavedReadings() {
  // Nobody is asked from here on: the last save gives what it cannot write
  // to the rescue folder and records its path.
  session_.EndUnattended();
}

}  // namespace monitor::station
