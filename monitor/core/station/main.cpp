// quorrel-record: the monitor's recording session without a window.
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "monitor/core/feed/mqtt_feed.h"
#include "monitor/core/settings/settings_store.h"
#include "monitor/core/station/station.h"
#include "monitor/core/station/station_options.h"
#include "monitor/core/station/station_prompts.h"
#include "monitor/core/station/stop_on_signals.h"
#include "monitor/resources/resource_ids.h"
#include "monitor/core/station/note_control.h"
#include "platform/cmdline/command_line.h"
#include "platform/session_record.h"

namespace monitor {

namespace {

// How long the feed may take at the end to send what is queued.
constexpr std::chrono::seconds kFeedFinish{5};

}  // namespace

int Main(int argc, char* argv[]) {
  station::StopOnSignals::Install();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(station::kRecorderName));

  const station::CommandLine line = station::ParseCommandLine(QCoreApplication::arguments());
  // Help and version go to stdout with exit 0, and a usage error goes to stderr with kExitUsage. A
  // note is handed to a recorder that is already running. Only Run goes on to record.
  switch (line.outcome) {
    case station::CommandLine::Outcome::Help:
    case station::CommandLine::Outcome::Version:
      std::fputs(line.text.c_str(), stdout);
      return 0;
    case station::CommandLine::Outcome::UsageError:
      std::fputs(line.text.c_str(), stderr);
      return platform::kExitUsage;
    case station::CommandLine::Outcome::Note: {
      // The note travels through the running recorder's control socket. The exit status is 0 when
      // written, 2 when waiting, and 1 when refused or when no recorder answers.
      const station::NoteReply reply = station::SendNote(station::ControlSocketPath(), line.text);
      std::fprintf(stderr, "%s: %s\n", station::kRecorderName, reply.text.c_str());
      switch (reply.outcome) {
        case station::NoteReply::Outcome::Written:
          return 0;
        case station::NoteReply::Outcome::Waiting:
          return 2;  // kept by the recorder, not on the disk yet
        case station::NoteReply::Outcome::Refused:
        case station::NoteReply::Outcome::NoRecorder:
          break;
      }
      return 1;
    }
    case station::CommandLine::Outcome::Run:
      break;
  }
  const station::StationOptions& options = line.options;

  // The feed: each part from the options, else as the monitor stores it.
  const settings::StoredFeed stored = settings::ReadFeedSettings();
  // Each of the three parts falls back to its stored value on its own, so an option giving only
  // the URL still takes the stored CA file and credentials.
  const feed::FeedSettings feedSettings{options.mqttUrl.value_or(stored.url),
                                        options.mqttCa.value_or(stored.caFile),
                                        options.mqttCredentials.value_or(stored.credentialsFile)};
  std::unique_ptr<feed::MqttFeed> feed;
  // An empty URL means no feed, and the recorder gets a null pointer. A feed that cannot be
  // created ends the program before recording starts.
  if (!feedSettings.url.empty()) {
    std::string error;
    feed = feed::MqttFeed::Create(feedSettings, error);
    if (!feed) {
      platform::RecordEvent(kProgramName, "feed: " + error);
      return 1;
    }
  }

  station::StationPrompts prompts;
  // feed is declared before recorder, so it is destroyed after it, and the raw pointer stays valid
  // for the recorder's whole life.
  station::Station recorder(prompts, feed.get());
  // Set only once the recorder exists, because the callback calls into it.
  prompts.SetRescue([&recorder] { recorder.RescueUnsavedReadings(); });
  if (!recorder.Start(options)) {
    if (feed) feed->Finish(kFeedFinish);
    return 1;
  }
  // Notes from `quorrel-record --note`; the recording goes on without them
  // when the socket cannot be had.
  station::NoteControl notes([&recorder](const std::string& text) { return recorder.AddNote(text); });
  // Each of the three outcomes only records an event; recording goes ahead in every case.
  if (const std::string path = station::ControlSocketPath(); path.empty()) {
    platform::RecordEvent(kProgramName,
                          "notes: XDG_RUNTIME_DIR is not set; --note cannot reach this recorder");
  } else if (std::string error; !notes.Listen(path, error)) {
    platform::RecordEvent(kProgramName,
                          "notes: " + path + ": " + error + "; --note cannot reach this recorder");
  } else {
    platform::RecordEvent(kProgramName, "notes: quorrel-record --note TEXT adds one (" + path + ")");
  }
  // On a stop signal, the recording stops before the event loop is told to quit.
  station::StopOnSignals stop([&] {
    recorder.Stop();
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  // Reached however the event loop ended, so Stop is called here as well as in the signal handler.
  // Only after that does the feed get kFeedFinish to send what is queued.
  recorder.Stop();
  if (feed) feed->Finish(kFeedFinish);
  return 0;
}

}  // namespace monitor

int main(int argc, char* argv[]) { return monitor::Main(argc, argv); }
