#pragma once
#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "monitor/core/acquisition/port_reader.h"
#include "monitor/core/feed/mqtt_feed.h"
#include "monitor/core/session/session_control.h"
#include "monitor/gui/graph_wnd.h"
#include "monitor/gui/settings_dlg.h"
#include "monitor/core/notify/desktop_notifier.h"
#include "platform/user_prompts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace monitor {

// The monitor's main dialog (102, "Quorrel"): log folder, comment, graph
// range, current temperature, and the buttons that start and stop a recording.
// The rules live in m_session; this class binds them to the controls, the two
// window timers and the dialogs.
class CQuorrelDlg : public QDialog, private SessionHost {
  Q_OBJECT

 public:
  explicit CQuorrelDlg(platform::UserPrompts& prompts, QWidget* parent = nullptr);
  ~CQuorrelDlg() override;

  // Moves the control contents into the members (or back), in the order folder,
  // comment, from, to; stops at a field that does not hold an integer.
  bool DoDataExchange(bool toMembers);

  // Start: the button and Enter.
  void accept() override;
  // Cancel, Esc and every other cancel request.
  void reject() override;

  // Start, as its button does: for Quorrel --start.
  void StartSession() { OnOK(); }

  // The note button and Ctrl+N: the note field's text as a note of the
  // session, stamped now; the field empties once the note is kept.
  void OnNote();

  // The connection settings dialog; it edits a copy of m_session.m_settings.
  CSettingsDlg m_settingsDlg;
  // The pyrometer's port, the buffer lock and the shared buffer.
  PortReader m_reader;
  // The dialog's state and session rules (the settings, comment, recording
  // state, file number, last-saved marker, period start, start-up folder, the
  // two timers).
  SessionControl m_session;
  // The live graph window, hidden until the show button.
  CGraphWnd m_graphWnd;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The about item "&About Quorrel..." (a window of its own has no system menu to extend here).
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Enter in the note field writes the note instead of pressing Start.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnInitDialog();
  void OnOK();  // Start
  void OnStop();
  void OnSettings();
  void OnChooseFolder();
  void OnShowGraph();
  void OnAbout();
  // Runs a handler; an exception that leaves it is reported and the program goes on.
  template <typename Handler>
  void Command(Handler&& handler);

  // The live graph window and the folder chooser hook in here.
  void ShowGraphWindow();
  void RunFolderChooser();
  GraphOwner GraphHooks();

  // SessionHost
  bool ExchangeData(bool toMembers) override { return DoDataExchange(toMembers); }
  // Start, Stop and Cancel: the buttons the session enables and disables.
  void EnableControl(int id, bool enabled) override;
  std::optional<std::string> AskFileName() override;
  void ShowTemperature(const std::string& text) override;
  void ShowStatus(const SessionStatus& status) override;
  void RepaintGraph() override;
  void EndDialog() override;
  void ReadingsArrived(const ReadingBuffer& buffer, int32_t count) override;
  void LimitCrossed(const limits::LimitEvent& event) override;
  void NotesChanged() override;
  void TimerTicked(int id) override;
  // The temperature box: greyed after Stop, red while an alarm limit is crossed.
  void StyleTemperatureBox(DeviceWatch::State device, limits::Alarm alarm);

  // The live feed, when the settings name a broker: started when the dialog
  // initialises; its state follows the session's at every refresh tick.
  void StartFeed();
  void UpdateFeedStatus();
  std::unique_ptr<feed::MqttFeed> m_feed;
  DesktopNotifier m_notifier;

  platform::UserPrompts& m_prompts;
  bool m_initialised = false;
  bool m_ending = false;

  QLineEdit* m_pathEdit = nullptr;
  QLineEdit* m_temperatureEdit = nullptr;
  QLineEdit* m_minEdit = nullptr;
  QLineEdit* m_maxEdit = nullptr;
  QPlainTextEdit* m_commentEdit = nullptr;
  QLabel* m_deviceStatus = nullptr;
  QLabel* m_sessionStatus = nullptr;
  DeviceWatch::State m_shownDevice = DeviceWatch::State::Idle;
  limits::Alarm m_shownAlarm = limits::Alarm::None;
  QLineEdit* m_noteEdit = nullptr;
  QPushButton* m_noteButton = nullptr;
  QPushButton* m_startButton = nullptr;
  QPushButton* m_stopButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
};

}  // namespace monitor
