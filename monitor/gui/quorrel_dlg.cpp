/*
 * Binds the main dialog's controls to the session object. The constructor builds the controls from
 * the resource layout and wires each button to a handler, and each button handler runs inside
 * Command, so an exception becomes a message instead of ending the program. The first
 * non-spontaneous show runs the initialisation, which loads the stored settings, starts the
 * refresh timer and, when a broker is configured, the live feed. As SessionHost, the dialog lets
 * the session move data between controls and members, enable buttons, ask for a file name, show
 * readings, status and alarms, and end the dialog. The graph window reaches the session and the
 * reader only through the GraphOwner callbacks built here. The feed's status is refreshed after
 * each start, stop, alarm and refresh tick.
 */
#include "monitor/gui/quorrel_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QShowEvent>

#include "monitor/core/feed/feed_payload.h"
#include "monitor/core/settings/settings_store.h"
#include "monitor/core/windows/log_folder_selection.h"
#include "monitor/gui/about_dlg.h"
#include "monitor/gui/app_icon.h"
#include "monitor/gui/choose_fld.h"
#include "monitor/gui/file_name_dlg.h"
#include "platform/c_numbers.h"
#include "platform/command_guard.h"
#include "platform/dir_listing.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/exchange.h"
#include "platform/session_record.h"
#include "platform/text_translation.h"

namespace monitor {

namespace {

// A text of the monitor's resources in the user's language.
QString Text(const char* text) { return QString::fromStdString(platform::TranslateResource(text)); }

// The temperature box's ground while an alarm limit is crossed.
constexpr QColor kAlarmBoxColor{204, 0, 0};

// The comment box shows line breaks as LF; the member keeps them as CR LF.
std::string ToMemberLineBreaks(const QString& text) {
  // Each LF becomes CR LF, so "a\nb" is kept as "a\r\nb"; ToControlLineBreaks turns it back for
  // the box.
  QString copy = text;
  copy.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return copy.toStdString();
}

QString ToControlLineBreaks(const std::string& text) {
  QString copy = QString::fromStdString(text);
  copy.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return copy;
}

}  // namespace

// m_session receives the reader and this dialog as its host while the later members are still
// being built. GraphHooks only captures this, so the graph window's callbacks touch the session
// and the reader only when they are called, after construction.
CQuorrelDlg::CQuorrelDlg(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_settingsDlg(prompts),
      m_reader(prompts),
      m_session(m_reader, *this, prompts),
      m_graphWnd(GraphHooks()),
      m_prompts(prompts) {
  // The window's kind first: setting it later would lose the dialog font.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(QuorrelIcon());
  // The graph window is a separate top-level window, so it needs its own icon.
  m_graphWnd.setWindowIcon(QuorrelIcon());
  // Each Get below looks up a control by its id, and the handlers keep the pointers for the
  // dialog's lifetime.
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kMainDialog);

  auto* chooseFolder = controls.Get<QPushButton>(kChooseFolderButton);
  m_pathEdit = controls.Get<QLineEdit>(kSavingPathEdit);
  m_temperatureEdit = controls.Get<QLineEdit>(kTemperatureEdit);
  m_minEdit = controls.Get<QLineEdit>(kMinTEdit);
  m_maxEdit = controls.Get<QLineEdit>(kMaxTEdit);
  auto* showGraph = controls.Get<QPushButton>(kShowGraphButton);
  m_commentEdit = controls.Get<QPlainTextEdit>(kCommentEdit);
  m_deviceStatus = controls.Get<QLabel>(kDeviceStatusLabel);
  m_sessionStatus = controls.Get<QLabel>(kSessionStatusLabel);
  m_noteEdit = controls.Get<QLineEdit>(kNoteEdit);
  // Lets eventFilter catch Enter in the note field before the dialog treats it as Start.
  m_noteEdit->installEventFilter(this);
  m_noteButton = controls.Get<QPushButton>(kNoteButton);
  connect(m_noteButton, &QPushButton::clicked, this, [this] { OnNote(); });
  // Ctrl+N writes what the field holds, or takes the cursor there when it is empty.
  auto* noteKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
  connect(noteKey, &QShortcut::activated, this, [this] {
    // With no recording running, Ctrl+N only moves the cursor to the field and leaves its text in
    // place.
    if (m_noteEdit->text().trimmed().isEmpty() || !m_session.m_recording)
      m_noteEdit->setFocus(Qt::ShortcutFocusReason);
    else
      OnNote();
  });
  m_startButton = controls.Get<QPushButton>(kStartButton);
  m_stopButton = controls.Get<QPushButton>(kStopButton);
  auto* settingsButton = controls.Get<QPushButton>(kSettingsButton);
  m_cancelButton = controls.Get<QPushButton>(kCancelButton);
  auto* about = controls.Get<QPushButton>(kAboutCommand);
  connect(about, &QPushButton::clicked, this, [this] { OnAbout(); });

  connect(chooseFolder, &QPushButton::clicked, this, [this] { OnChooseFolder(); });
  connect(showGraph, &QPushButton::clicked, this, [this] { OnShowGraph(); });
  connect(m_stopButton, &QPushButton::clicked, this, [this] { OnStop(); });
  connect(settingsButton, &QPushButton::clicked, this, [this] { OnSettings(); });
}

// Before the members go, the feed is set to stopped and given at most five seconds to finish. With
// no feed configured, there is nothing to do.
CQuorrelDlg::~CQuorrelDlg() {
  if (m_feed) {
    m_feed->SetStatus(feed::kStatusStopped);
    m_feed->Finish(std::chrono::seconds(5));
  }
}

// Every user command passes through here, so a failure is reported through m_prompts and the
// dialog keeps running.
template <typename Handler>
void CQuorrelDlg::Command(Handler&& handler) {
  platform::RunCommand(m_prompts, kProgramName, std::forward<Handler>(handler));
}

// The folder and the comment are always exchanged. The result reflects only the two range fields,
// and && skips the maximum once the minimum fails: with "abc" in the from field, the result is
// false and maxT is not touched.
bool CQuorrelDlg::DoDataExchange(bool toMembers) {
  platform::ExchangeText(m_pathEdit, m_session.m_settings.savingPath, toMembers);
  if (toMembers)
    m_session.m_comment = ToMemberLineBreaks(m_commentEdit->toPlainText());
  else
    m_commentEdit->setPlainText(ToControlLineBreaks(m_session.m_comment));
  return platform::ExchangeInt(m_minEdit, m_session.m_settings.minT, toMembers, m_prompts, kProgramName) &&
         platform::ExchangeInt(m_maxEdit, m_session.m_settings.maxT, toMembers, m_prompts, kProgramName);
}

void CQuorrelDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows, such as a restore by the window system, are skipped. m_initialised is set
  // before the command runs, so a failing initialisation is not retried at the next show.
  if (!m_initialised && !event->spontaneous()) {
    m_initialised = true;
    Command([this] { OnInitDialog(); });
  }
}

void CQuorrelDlg::OnInitDialog() {
  // The first exchange puts the member defaults in the controls. The second, after the stored
  // settings are read, shows the stored values. The feed starts last, so its first status already
  // reflects those settings.
  DoDataExchange(false);
  m_session.m_startDir = platform::CurrentDirectory();
  m_session.ReadSettingsFromRegistry();
  m_session.StartRefresh();
  DoDataExchange(false);
  StartFeed();
}

void CQuorrelDlg::StartFeed() {
  const settings::StoredFeed stored = settings::ReadFeedSettings();
  // An empty broker address means no feed at all.
  if (stored.url.empty()) return;
  std::string error;
  m_feed = feed::MqttFeed::Create({stored.url, stored.caFile, stored.credentialsFile}, error);
  // On failure, m_feed stays null, so UpdateFeedStatus and ReadingsArrived do nothing for the rest
  // of the run.
  if (!m_feed) {
    platform::RecordEvent(kProgramName, "feed: " + error);
    m_prompts.ShowMessage("MQTT: " + error, platform::TranslateResource(kErrorCaption),
                          platform::MessageIcon::Error);
    return;
  }
  UpdateFeedStatus();
}

void CQuorrelDlg::UpdateFeedStatus() {
  if (!m_feed) return;
  // Any alarm value other than High or Low is sent as None.
  const limits::Alarm alarm = m_session.Status().alarm;
  m_feed->SetStatus(feed::StatusOf(m_session.m_recording, m_reader.LineLost(),
                                   alarm == limits::Alarm::High  ? feed::AlarmState::High
                                   : alarm == limits::Alarm::Low ? feed::AlarmState::Low
                                                                 : feed::AlarmState::None));
}

void CQuorrelDlg::OnNote() {
  Command([this] {
    switch (m_session.AddNote(m_noteEdit->text().toStdString())) {
      case SessionControl::NoteOutcome::Written:
      case SessionControl::NoteOutcome::Waiting:  // kept in memory, its failure told
      case SessionControl::NoteOutcome::Empty:
        m_noteEdit->clear();
        break;
      // With no session or a bad time, the typed text stays in the field so that it is not lost.
      case SessionControl::NoteOutcome::NoSession:
      case SessionControl::NoteOutcome::BadTime:
        break;
    }
  });
}

bool CQuorrelDlg::eventFilter(QObject* watched, QEvent* event) {
  // Return and Enter are always consumed here, so the dialog's default Start button never fires
  // from the note field. They write the note only while recording.
  if (watched == m_noteEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (m_session.m_recording) OnNote();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CQuorrelDlg::NotesChanged() {
  // A hidden window is not repainted; it picks up the current notes at its next paint, since view
  // reads Notes() each time.
  if (m_session.m_graphShown) m_graphWnd.update();
}

void CQuorrelDlg::LimitCrossed(const limits::LimitEvent& event) {
  // The temperature gets one decimal and the limit up to ten significant digits: 1250.37 against
  // 1200 reads "1250.4" and "1200". The cleared text takes only the temperature.
  const std::string t = platform::FormatC("%.1f", event.temperature);
  const std::string limit = platform::FormatC("%.10g", event.limit);
  QString body;
  if (event.alarm == limits::Alarm::High)
    body = QString::fromStdString(
        platform::FormatC(platform::TranslateFormat(platform::kResourceContext, kAlarmHighText).c_str(),
                          t.c_str(), limit.c_str()));
  else if (event.alarm == limits::Alarm::Low)
    body = QString::fromStdString(
        platform::FormatC(platform::TranslateFormat(platform::kResourceContext, kAlarmLowText).c_str(),
                          t.c_str(), limit.c_str()));
  else
    body = QString::fromStdString(platform::FormatC(
        platform::TranslateFormat(platform::kResourceContext, kAlarmClearedText).c_str(), t.c_str()));
  const bool alarm = event.alarm != limits::Alarm::None;
  // The bell only for a crossing; the return within the limits is news, no alarm.
  if (alarm) QApplication::beep();
  m_notifier.Notify(Text(kAlarmTitleText), body, alarm);
  // The tool tip and the accessible description carry the alarm text only while a limit is
  // crossed.
  m_temperatureEdit->setToolTip(alarm ? body : QString());
  m_temperatureEdit->setAccessibleDescription(alarm ? body : QString());
  // The device state is passed as already shown, so only the alarm colouring can change. The alarm
  // is read from the session, not from the event.
  StyleTemperatureBox(m_shownDevice, m_session.Status().alarm);
  UpdateFeedStatus();
}

void CQuorrelDlg::ReadingsArrived(const ReadingBuffer& buffer, int32_t count) {
  if (!m_feed) return;
  // Ages run from count - 1 down to 0: with count 3, the readings at ages 2, 1 and 0 are published
  // in that order.
  for (int32_t age = count - 1; age >= 0; --age) m_feed->Publish(*buffer.At(age), buffer.SecondsAt(age));
}

void CQuorrelDlg::OnOK() {
  Command([this] {
    m_session.Start();
    UpdateFeedStatus();
  });
}

void CQuorrelDlg::OnStop() {
  Command([this] {
    m_session.Stop();
    UpdateFeedStatus();
  });
}

// QDialog::accept is never called, so Start and Enter leave the dialog open.
void CQuorrelDlg::accept() { OnOK(); }

void CQuorrelDlg::reject() {
  // Cancel does not close the dialog here. The dialog ends only when the session calls EndDialog.
  Command([this] { m_session.CancelRequest(); });
}

void CQuorrelDlg::closeEvent(QCloseEvent* event) {
  if (m_ending) {  // the dialog ends: the closing steps ran already, or Cancel needs none
    event->accept();
    return;
  }
  // The session's closing steps may call EndDialog, which sets m_ending. Otherwise the close is
  // ignored and the window stays open.
  Command([this] { m_session.Close(); });
  if (m_ending)
    event->accept();
  else
    event->ignore();
}

void CQuorrelDlg::OnSettings() {
  Command([this] {
    // The settings file is written only when the settings dialog ends with OK.
    if (m_settingsDlg.Edit(m_session.m_settings) == QDialog::Accepted) m_session.WriteSettingsFile();
  });
}

void CQuorrelDlg::OnChooseFolder() {
  Command([this] {
    m_session.BeginFolderChoice();
    EnterChooserStart(m_session.m_settings.savingPath);
    // The members go to the controls and straight back, so the members hold what the controls show
    // before the chooser runs.
    DoDataExchange(false);
    DoDataExchange(true);
    RunFolderChooser();
  });
}

void CQuorrelDlg::OnShowGraph() {
  Command([this] {
    // The window is shown only when the session accepts the range in the from and to fields.
    if (m_session.PrepareGraphRange()) ShowGraphWindow();
  });
}

void CQuorrelDlg::TimerTicked(int id) {
  // Only the refresh timer updates the feed's status.
  if (id == kRefreshTimer) UpdateFeedStatus();
}

void CQuorrelDlg::OnAbout() {
  Command([this] {
    CAboutDlg about(this);
    about.exec();
  });
}

void CQuorrelDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addSeparator();
  menu.addAction(QStringLiteral("&About Quorrel..."), this, [this] { OnAbout(); });
  // exec blocks until the menu closes, so the local menu outlives the chosen action.
  menu.exec(event->globalPos());
}

void CQuorrelDlg::ShowGraphWindow() {
  // raise brings an already open window to the front. repaint draws at once rather than queuing an
  // update. m_graphShown is cleared again by the owner's closed callback.
  m_graphWnd.show();
  m_graphWnd.raise();
  m_graphWnd.repaint();
  m_session.m_graphShown = true;
}

void CQuorrelDlg::RunFolderChooser() {
  // These hooks let ChooseLogFolder exchange the controls, run the chooser and store the settings
  // without knowing this dialog. runChooser reports whether OK was pressed, with the chosen
  // subfolder and its name.
  LogFolderHooks hooks;
  hooks.exchange = [this](bool toMembers) { DoDataExchange(toMembers); };
  hooks.runChooser = [this] {
    CChooseFld chooser(m_prompts);
    const bool accepted = chooser.exec() == QDialog::Accepted;
    return ChooserOutcome{accepted, chooser.Browser().m_subfolder, chooser.Browser().m_subfolderName};
  };
  hooks.writeRegistry = [this] { m_session.WriteSettingsToRegistry(); };
  ChooseLogFolder(m_session.m_settings.savingPath, hooks, m_prompts);
}

void CQuorrelDlg::RepaintGraph() { m_graphWnd.update(); }

GraphOwner CQuorrelDlg::GraphHooks() {
  GraphOwner owner;
  // Built afresh at each paint, so range, notes and limits changed after showing appear at the
  // next repaint. periodStartMs takes only the milliseconds part of the period start.
  owner.view = [this] {
    graph::GraphView view;
    view.minT = m_session.m_settings.minT;
    view.maxT = m_session.m_settings.maxT;
    view.periodStartMs = m_session.m_periodStart.wMilliseconds;
    view.notes = m_session.Notes();
    view.limits = m_session.SessionLimits();
    return view;
  };
  // The graph window holds this lock only while it samples the shared buffer.
  owner.lock = [this] { m_reader.Lock(); };
  owner.unlock = [this] { m_reader.Unlock(); };
  owner.buffer = [this]() -> const ReadingBuffer& { return m_reader.Shared(); };
  owner.pauseRefresh = [this] { m_session.StopRefresh(); };
  owner.resumeRefresh = [this] { m_session.StartRefresh(); };
  owner.closed = [this] { m_session.m_graphShown = false; };
  return owner;
}

void CQuorrelDlg::EnableControl(int id, bool enabled) {
  // Ids other than Start, Stop and Cancel enable nothing directly.
  QWidget* control = id == kStartButton    ? m_startButton
                     : id == kStopButton   ? m_stopButton
                     : id == kCancelButton ? m_cancelButton
                                           : nullptr;
  if (control != nullptr) control->setEnabled(enabled);
  // Notes go with the session: the note button follows Stop.
  if (id == kStopButton) m_noteButton->setEnabled(enabled);
}

std::optional<std::string> CQuorrelDlg::AskFileName() {
  CFileNameDlg dialog(this);
  // A cancel returns nullopt, which the caller tells apart from an empty typed name.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.m_fileName;
}

void CQuorrelDlg::ShowTemperature(const std::string& text) {
  m_temperatureEdit->setText(QString::fromStdString(text));
}

namespace {

// A line too long for its label ends in "…"; the whole text is its tool tip
// and its accessible description.
void SetLine(QLabel* label, const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  // The elision uses the label's width at this call. A later resize keeps the shortened text until
  // the next status update.
  label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
  label->setToolTip(text);
  label->setAccessibleDescription(text);
}

}  // namespace

void CQuorrelDlg::ShowStatus(const SessionStatus& status) {
  SetLine(m_deviceStatus, status.deviceLine);
  SetLine(m_sessionStatus, status.sessionLine);
  // The device state and alarm go to the cached styling, which changes nothing when both match
  // what is already shown.
  StyleTemperatureBox(status.device, status.alarm);
}

void CQuorrelDlg::StyleTemperatureBox(DeviceWatch::State device, limits::Alarm alarm) {
  // Restyled only when the state changes, not at every tick.
  if (device == m_shownDevice && alarm == m_shownAlarm) return;
  if (device != m_shownDevice) {
    // Only the device status label turns dark red, and only while the device does not answer.
    m_deviceStatus->setStyleSheet(
        device == DeviceWatch::State::NotAnswering ? QStringLiteral("color: #b00000") : QString());
  }
  m_shownDevice = device;
  m_shownAlarm = alarm;
  if (alarm == limits::Alarm::None) {
    // The alarm tool tip is cleared here once no limit is crossed.
    m_temperatureEdit->setToolTip(QString());
    m_temperatureEdit->setAccessibleDescription(QString());
  }
  QPalette palette = m_temperatureEdit->palette();
  // After Stop the box keeps the last reading, greyed: no longer a live value.
  const bool stopped = device == DeviceWatch::State::Stopped;
  const QPalette standard = QApplication::palette(m_temperatureEdit);
  QColor grey = standard.color(QPalette::Disabled, QPalette::Text);
  // Some styles draw disabled text in the active colour; then a fixed mid grey keeps the stopped
  // reading visibly greyed.
  if (grey == standard.color(QPalette::Active, QPalette::Text)) grey = QColor(128, 128, 128);
  // A crossed alarm limit: white on red, read at a glance across the room.
  if (alarm != limits::Alarm::None) {
    // An alarm takes precedence over the greying after Stop.
    palette.setColor(QPalette::Base, kAlarmBoxColor);
    palette.setColor(QPalette::Text, Qt::white);
  } else {
    palette.setColor(QPalette::Base, standard.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Text, stopped ? grey : standard.color(QPalette::Active, QPalette::Text));
  }
  m_temperatureEdit->setPalette(palette);
}

void CQuorrelDlg::EndDialog() {
  // m_ending is set first, so any close event that done causes passes closeEvent unchanged.
  // finished then quits the application through main's connection.
  m_ending = true;
  done(QDialog::Rejected);
}

}  // namespace monitor
