#pragma once
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logformat/reading.h"
#include "monitor/core/acquisition/limit_watch.h"
#include "monitor/core/session/note_book.h"
#include "monitor/core/acquisition/device_watch.h"
#include "monitor/core/acquisition/port_reader.h"
#include "monitor/core/session/recorder.h"
#include "monitor/core/session/session_status.h"
#include "monitor/core/settings/monitor_settings.h"
#include "monitor/core/settings/settings_store.h"
#include "monitor/resources/resource_ids.h"
#include "platform/local_clock.h"
#include "platform/system_time.h"
#include "platform/unique_fd.h"
#include "platform/user_prompts.h"

namespace monitor {

// What the session rules need from the main dialog around them.
class SessionHost {
 public:
  virtual ~SessionHost() = default;
  // The dialog's data exchange (folder, comment, graph range) in its order;
  // false when an integer field failed (its prompt has been shown).
  virtual bool ExchangeData(bool toMembers) = 0;
  virtual void EnableControl(int id, bool enabled) = 0;
  // The file-name dialog for saves after "9999": the typed name on OK,
  // nullopt when it ends any other way.
  virtual std::optional<std::string> AskFileName() = 0;
  // The current-temperature box (1026).
  virtual void ShowTemperature(const std::string& text) = 0;
  // The status lines under the controls, and how the temperature box looks
  // (greyed once the session has stopped). Given at every refresh tick.
  virtual void ShowStatus(const SessionStatus& status) { (void)status; }
  // Has the live graph repaint with its background erased.
  virtual void RepaintGraph() = 0;
  // Ends the dialog, and with it the program.
  virtual void EndDialog() = 0;
  // The session's timer id has run its tick.
  virtual void TimerTicked(int id) { (void)id; }

  // The numbered names of the log folder are used up ("9999" written). A
  // host that carries on in another folder calls ContinueInFolder and
  // returns true; false leaves the name to AskFileName.
  virtual bool ContinueInNextFolder() { return false; }
  // A save wrote count readings into the data file name.
  virtual void Saved(const std::string& name, int32_t count) {
    (void)name;
    (void)count;
  }
  // The count newest readings of the shared buffer arrived since the last
  // call; each reading comes once. Called with the buffer lock held, from the
  // refresh tick and before the last save's buffer is cleared: it must not
  // wait for anything.
  virtual void ReadingsArrived(const ReadingBuffer& buffer, int32_t count) {
    (void)buffer;
    (void)count;
  }
  // A limit was crossed or left (limit_watch.h); already on stderr. Called
  // without the buffer lock.
  virtual void LimitCrossed(const limits::LimitEvent& event) { (void)event; }
  // A note was added: the live graph shows it.
  virtual void NotesChanged() {}
};

// The main dialog's state and the rules that start, stop and close a
// recording session, run its two timers, save the readings and keep its
// settings. This class owns both timers (the host only hears of their ticks),
// moves the last-saved marker, picks a data file's name and asks the
// questions on those paths; the Recorder writes the file it is given. The
// dialog holds one for its whole life and binds its controls to the members
// here. The timers need the thread's Qt event loop.
class SessionControl {
 public:
  SessionControl(PortReader& reader, SessionHost& host, platform::UserPrompts& prompts);

  // "OK(Start)": the questions, then the port and the reader thread, and only
  // then any change to the log folder (created, an earlier recording moved
  // aside, dirinfo). A Start that cannot record leaves the folder as it was.
  void Start();
  // "Stop": ends the thread, saves the rest, clears the buffer.
  void Stop();
  // The window's close request: the stop steps, the controls taken over,
  // conf.cnfg, then Cancel.
  void Close();
  // Cancel: the settings to the registry, then the dialog ends.
  void Cancel();
  // A cancel request from the keyboard: ignored while recording, since the
  // reader thread must not outlive the dialog; Cancel otherwise.
  void CancelRequest();
  void OnTimer(int id);
  // The refresh timer: runs from the dialog's initialisation to its end;
  // painting the graph stops and restarts it. Starting restarts a running one.
  void StartRefresh();
  void StopRefresh();
  // A timer's period while it runs; nullopt while it does not.
  std::optional<int> TimerPeriod(int id) const;
  // The periodic save: writes the readings newer than the last-saved marker
  // (every reading, while the marker is null) into the next data file of the
  // session's log folder. A save with nothing new writes no file; a file that
  // fails keeps its number. True when nothing needs reporting: written,
  // nothing to write, or the file-name dialog cancelled. False when the file
  // could not be created or a write to it failed; the readings then stay for
  // the next save, which tries the same name again.
  bool SaveReadings();
  // From now on nobody is asked (the program ends on a signal): a save after
  // "9999" takes the next free name, and readings that the last save cannot
  // write go to the rescue folder (rescue_folder.h), its path on stderr.
  void EndUnattended();
  // The folder button's first steps: the controls taken over, numbering
  // restarts at the next Start, and the path loses trailing blanks and its
  // session subfolder. The folder selection then enters it for the chooser.
  void BeginFolderChoice();
  // Moves the running session into another log folder, made here, with
  // its own dirinfo; numbering starts again at "0000". False, with errno,
  // when the folder cannot be made or opened; the session stays where it was.
  bool ContinueInFolder(const std::string& path);

  // The show button's checks of the graph range: the controls taken over, the
  // bounds swapped when reversed, a warning for equal bounds. True when the
  // graph may be shown (the members have gone back to the controls).
  bool PrepareGraphRange();

  enum class NoteOutcome {
    Written,    // on the disk
    Waiting,    // kept; its failure has been told, and it is tried again at every refresh tick
    Empty,      // nothing to write
    NoSession,  // no recording runs
    BadTime,    // the clock gives no date-time for the note
  };
  // A note entered now: stamped with the current time and appended to the
  // notes file of the session's log folder at once.
  NoteOutcome AddNote(const std::string& text);
  // The notes of the session, written or waiting, in the order entered.
  const std::vector<logformat::Note>& Notes() const { return m_notes.Notes(); }
  // The alarm limits the running (or last) session watches, from its Start.
  const logformat::AlarmLimits& SessionLimits() const { return m_limits.Limits(); }
  limits::Alarm CurrentAlarm() const { return m_limits.Current(); }

  void ReadSettingsFromRegistry();
  void WriteSettingsToRegistry();
  bool WriteSettingsFile();

  // The status lines as the last refresh tick left them.
  SessionStatus Status() const;
  // The pyrometer's state as the last refresh tick saw it.
  DeviceWatch::State DeviceState() const { return m_watch.Current(); }

  // The current folder when the dialog initialised; conf.cnfg goes there.
  std::string m_startDir;
  bool m_recording = false;
  // A session was started since the folder was last chosen: Start keeps the
  // numbering and skips the earlier-session question.
  bool m_startedOnce = false;
  bool m_graphShown = false;
  // Start stores the settings in the registry and Stop in conf.cnfg. Off for
  // a program whose settings come from its command line (the headless
  // recorder), which must not change what the monitor stores.
  bool m_storesSettings = true;
  // The settings: the main dialog binds savingPath, minT and maxT to its
  // edits 1003, 1024 and 1025; the settings dialog replaces the value on OK.
  settings::MonitorSettings m_settings;
  // The folder comment (edit 1005), line breaks as CR LF; UTF-8.
  std::string m_comment;
  // Number of the next numbered data file.
  int32_t m_fileNumber = 0;
  // The newest reading already written, or null while none of the buffer's
  // readings has been written.
  const Reading* m_lastSaved = nullptr;
  // The period start written into the next file's header; milliseconds 0.
  platform::SystemTime m_periodStart{};

 private:
  enum class SaveOutcome { Saved, Declined, Failed };
  // SaveReadings with the user's Cancel of the file-name dialog told apart.
  SaveOutcome Save();
  // A name past the numbered ones that nothing in the log folder holds.
  std::string FreeName() const;
  // The unsaved readings into a rescue folder.
  void Rescue();
  // Readings newer than the marker.
  int32_t UnsavedCount() const;
  // The one place that starts and stops the save timer; the interval setting
  // is read at every arming.
  void SetSaveTimer(bool armed);
  // A timer's tick, guarded like a command, then told to the host.
  void Tick(int id);
  // Empties the shared buffer, and with it the marker that pointed into it.
  void ClearBuffer();
  void RefreshTick();
  // Hands the readings that arrived since the last call to the host.
  void TapArrivals();
  void TimedSave();
  // The last save of a session, after the reader thread has ended.
  void LastSave();
  void WriteComment(int folderFd);
  // The limits file of the session's log folder, whole or absent.
  void WriteLimits(int folderFd);
  // Tries the notes that wait; tells the first failure and the recovery.
  void FlushNotes();
  // The notes that could not be written by the end go to stderr, whole.
  void RecordWaitingNotes();
  // The limit events the readings handed over since the last call gave.
  void DeliverLimitEvents();
  // Ends a reader thread that Start began when a later step of Start fails.
  void AbandonStart();
  // The session ended: the status lines say so and keep its figures.
  void EndStatus();

  bool m_unattended = false;
  // A last save runs (its question may be open); a close request meanwhile
  // waits for its end.
  bool m_inLastSave = false;
  bool m_closeAfterSave = false;
  // The failed save's file and reason, the message's second line.
  std::string m_failure;
  // A failed timed save's message is open.
  bool m_saveMessageOpen = false;
  // A save failed and none has succeeded since: the next good one is recorded.
  bool m_saveFailing = false;
  // Records a failed save, and the first good one after failures, on stderr.
  void RecordSave(bool saved);
  PortReader& m_reader;
  SessionHost& m_host;
  platform::UserPrompts& m_prompts;
  Recorder m_recorder;
  // The session's log folder, held open from Start: data files go there even
  // when another folder is chosen during the session. Invalid before the
  // first Start: such saves find nothing to write.
  platform::UniqueFd m_folder;
  // The newest reading handed to the host's ReadingsArrived, or null.
  const Reading* m_lastTapped = nullptr;

  NoteBook m_notes;
  // A note failed and none has been written since.
  bool m_notesFailing = false;
  bool m_noteMessageOpen = false;
  limits::LimitWatch m_limits;
  std::vector<limits::LimitEvent> m_limitEvents;

  DeviceWatch m_watch;
  // What the status lines say about the session.
  SessionFigures m_figures;
  platform::Instant m_sessionStart{};
  std::string m_device;
  QTimer m_refreshTimer;
  QTimer m_saveTimer;
};

}  // namespace monitor
