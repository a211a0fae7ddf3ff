#pragma once
#include <string>

#include "monitor/acquisition/port_reader.h"
#include "monitor/acquisition/recorder.h"
#include "monitor/settings/connection_settings.h"
#include "monitor/settings/settings_store.h"
#include "platform/user_prompts.h"

// What the session rules need from the main dialog around them.
class SessionHost : public RecorderHost {
 public:
  // The dialog's data exchange (folder, comment, graph range) in its order;
  // false when an integer field failed (its prompt has been shown).
  virtual bool ExchangeData(bool toMembers) = 0;
  virtual void EnableControl(int id, bool enabled) = 0;
  // The current-temperature box (1026).
  virtual void ShowTemperature(const std::string& text) = 0;
  // Has the live graph repaint with its background erased.
  virtual void RepaintGraph() = 0;
  // Ends the dialog, and with it the program.
  virtual void EndDialog() = 0;
};

// Control ids the session enables and disables.
inline constexpr int kStartButton = 1;
inline constexpr int kCancelButton = 2;
inline constexpr int kStopButton = 1029;

inline constexpr const char* kSaveFailedText = "Не удалось сохранить данные";
// The last save of a session failed: Retry saves again, Cancel drops the readings.
inline constexpr const char* kLastSaveFailedText =
    "Не удалось сохранить данные. Повторить попытку? "
    "При отмене несохранённые показания будут потеряны.";

// The main dialog's state and the rules that start, stop and close a
// recording session, dispatch its two timers and keep its settings. The dialog
// holds one for its whole life and binds its controls to the members here.
class SessionControl {
 public:
  SessionControl(PortReader& reader, ConnectionSettings& connection, SessionHost& host,
                 platform::UserPrompts& prompts);

  // "OK(Start)": folder checks, dirinfo, port, thread. Stops at the first
  // step that fails; the steps before it keep their effects.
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
  // The folder button's steps before the chooser runs: numbering restarts at
  // the next Start, and the path loses blanks and its session subfolder and
  // becomes the current folder (the home folder when it cannot).
  void BeginFolderChoice();

  // The show button's checks of the graph range: the controls taken over, the
  // bounds swapped when reversed, a warning for equal bounds. True when the
  // graph may be shown (the members have gone back to the controls).
  bool PrepareGraphRange();

  void ReadSettingsFromRegistry();
  void WriteSettingsToRegistry();
  bool WriteSettingsFile();
  settings::SettingsRefs Settings();

  // The current folder when the dialog initialised; conf.cnfg goes there.
  std::string m_startDir;
  bool m_recording = false;
  // A session was started since the folder was last chosen: Start keeps the
  // numbering and skips the earlier-session question.
  bool m_startedOnce = false;
  bool m_graphShown = false;
  // Settings held by the main dialog, bound to its edits 1003, 1024, 1025.
  std::string m_savingPath;
  int m_minT = 0;
  int m_maxT = 0;
  // The folder comment (edit 1005), line breaks as CR LF; UTF-8.
  std::string m_comment;
  // m_fileNumber, m_lastSaved, m_periodStart.
  Recorder m_recorder;

 private:
  void RefreshTick();
  void TimedSave();
  // The last save of a session, after the reader thread has ended.
  void LastSave();
  void WriteComment();

  // A failed timed save's message is open.
  bool saveMessageOpen_ = false;
  // A save failed and none has succeeded since: the next good one is recorded.
  bool saveFailing_ = false;
  // Records a failed save, and the first good one after failures, on stderr.
  void RecordSave(bool saved);
  PortReader& reader_;
  ConnectionSettings& connection_;
  SessionHost& host_;
  platform::UserPrompts& prompts_;
};
