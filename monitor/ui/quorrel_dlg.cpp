/*
 * The monitor's main window is built from its resource layout. It sends its buttons, OK, Cancel
 * and closing to the recording session, each through Command, and moves the saving path, comment
 * and temperature bounds between the controls and the session's members with DoDataExchange.
 * Initialisation waits for the first shown event: the stored settings are read, the refresh is
 * started, and then an optional MQTT feed is opened. The session is given the dialog itself, which
 * offers buttons to enable, a temperature and status lines to show, a file-name prompt and
 * EndDialog. The graph window reads the reader's shared buffer and the session's bounds through
 * the hooks built in GraphHooks.
 */
#include "monitor/ui/quorrel_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "monitor/feed/feed_payload.h"
#include "monitor/settings/settings_store.h"
#include "monitor/ui/about_dlg.h"
#include "monitor/ui/app_icon.h"
#include "monitor/ui/choose_fld.h"
#include "monitor/ui/file_name_dlg.h"
#include "monitor/ui/log_folder_selection.h"
#include "platform/dir_listing.h"
#include "platform/qt/command_guard.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/exchange.h"
#include "platform/session_record.h"

namespace {

// The comment box shows line breaks as LF; the member keeps them as CR LF.
std::string ToMemberLineBreaks(const QString& text) {
  QString copy = text;
  copy.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return copy.toStdString();
}

// Each CR LF pair becomes a single LF, so a comment stored with CR LF line ends shows as separate
// lines in the box.
QString ToControlLineBreaks(const std::string& text) {
  QString copy = QString::fromStdString(text);
  copy.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return copy;
}

}  // namespace

// m_session gets the reader and the dialog itself, and m_graphWnd gets hooks that capture this;
// those hooks read the members when they are called, not when they are built.
CQuorrelDlg::CQuorrelDlg(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_settingsDlg(prompts),
      m_reader(prompts),
      m_session(m_reader, *this, prompts),
      m_graphWnd(GraphHooks()),
      prompts_(prompts) {
  // The window's kind first: setting it later would lose the dialog font.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(QuorrelIcon());
  m_graphWnd.setWindowIcon(QuorrelIcon());
  // The controls come from the main dialog's resource layout and are looked up by id; buttons not
  // kept as members are only connected here.
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kMainDialog);

  auto* chooseFolder = controls.Get<QPushButton>(kChooseFolderButton);
  pathEdit_ = controls.Get<QLineEdit>(kSavingPathEdit);
  temperatureEdit_ = controls.Get<QLineEdit>(kTemperatureEdit);
  minEdit_ = controls.Get<QLineEdit>(kMinTEdit);
  maxEdit_ = controls.Get<QLineEdit>(kMaxTEdit);
  auto* showGraph = controls.Get<QPushButton>(kShowGraphButton);
  commentEdit_ = controls.Get<QPlainTextEdit>(kCommentEdit);
  deviceStatus_ = controls.Get<QLabel>(kDeviceStatusLabel);
  sessionStatus_ = controls.Get<QLabel>(kSessionStatusLabel);
  startButton_ = controls.Get<QPushButton>(kStartButton);
  stopButton_ = controls.Get<QPushButton>(kStopButton);
  auto* settingsButton = controls.Get<QPushButton>(kSettingsButton);
  cancelButton_ = controls.Get<QPushButton>(kCancelButton);
  auto* about = controls.Get<QPushButton>(kAboutCommand);
  connect(about, &QPushButton::clicked, this, [this] { OnAbout(); });

  connect(chooseFolder, &QPushButton::clicked, this, [this] { OnChooseFolder(); });
  connect(showGraph, &QPushButton::clicked, this, [this] { OnShowGraph(); });
  connect(stopButton_, &QPushButton::clicked, this, [this] { OnStop(); });
  connect(settingsButton, &QPushButton::clicked, this, [this] { OnSettings(); });
}

CQuorrelDlg::~CQuorrelDlg() {
  // An open feed is told the stopped status before it is finished, with five seconds passed as
  // Finish's limit; with no feed nothing is sent.
  if (feed_) {
    feed_->SetStatus(feed::kStatusStopped);
    feed_->Finish(std::chrono::seconds(5));
  }
}

template <typename Handler>
void CQuorrelDlg::Command(Handler&& handler) {
  // Every user command of this window goes through platform::RunCommand with the prompts and the
  // program's name.
  platform::RunCommand(prompts_, kProgramName, std::forward<Handler>(handler));
}

bool CQuorrelDlg::DoDataExchange(bool toMembers) {
  // Path first, then the comment with its line breaks converted, then minT and maxT; && stops at
  // the first integer that is refused, so maxT is not exchanged when minT fails, and the result is
  // false.
  platform::ExchangeText(pathEdit_, m_session.m_settings.savingPath, toMembers);
  if (toMembers)
    m_session.m_comment = ToMemberLineBreaks(commentEdit_->toPlainText());
  else
    commentEdit_->setPlainText(ToControlLineBreaks(m_session.m_comment));
  return platform::ExchangeInt(minEdit_, m_session.m_settings.minT, toMembers, prompts_, kProgramName) &&
         platform::ExchangeInt(maxEdit_, m_session.m_settings.maxT, toMembers, prompts_, kProgramName);
}

void CQuorrelDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show caused by the program runs initialisation; spontaneous shows from the
  // window system, such as a restore, do not. The flag is set before the command, so
  // initialisation runs at most once even when it fails.
  if (!initialised_ && !event->spontaneous()) {
    initialised_ = true;
    Command([this] { OnInitDialog(); });
  }
}

void CQuorrelDlg::OnInitDialog() {
  // Puts the members' starting values into the controls.
  DoDataExchange(false);
  m_session.m_startDir = platform::CurrentDirectory();
  m_session.ReadSettingsFromRegistry();
  m_session.StartRefresh();
  // Again, now that the stored settings have replaced those values.
  DoDataExchange(false);
  StartFeed();
}

void CQuorrelDlg::StartFeed() {
  const settings::StoredFeed stored = settings::ReadFeedSettings();
  // No stored URL means no feed: feed_ stays empty, and UpdateFeedStatus and ReadingsArrived then
  // do nothing.
  if (stored.url.empty()) return;
  std::string error;
  feed_ = feed::MqttFeed::Create({stored.url, stored.caFile, stored.credentialsFile}, error);
  // On failure the error is both recorded as an event and shown, and the program goes on without a
  // feed.
  if (!feed_) {
    platform::RecordEvent(kProgramName, "feed: " + error);
    prompts_.ShowMessage("MQTT: " + error, kErrorCaption, platform::MessageIcon::Error);
    return;
  }
  UpdateFeedStatus();
}

void CQuorrelDlg::UpdateFeedStatus() {
  // The status combines whether the session is recording with whether the reader has lost its
  // line.
  if (feed_) feed_->SetStatus(feed::StatusOf(m_session.m_recording, m_reader.LineLost()));
}

void CQuorrelDlg::ReadingsArrived(const ReadingBuffer& buffer, int32_t count) {
  if (!feed_) return;
  // Runs from age count - 1 down to 0: with a count of 3, the readings at ages 2, 1 and 0 are
  // published in that order, each with its own seconds.
  for (int32_t age = count - 1; age >= 0; --age) feed_->Publish(*buffer.At(age), buffer.SecondsAt(age));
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

// OK does not close the window: accept starts the session instead of ending the dialog.
void CQuorrelDlg::accept() { OnOK(); }

// Escape and Cancel do not close the window either; they only pass a cancel request to the
// session.
void CQuorrelDlg::reject() {
  Command([this] { m_session.CancelRequest(); });
}

void CQuorrelDlg::closeEvent(QCloseEvent* event) {
  if (ending_) {  // the dialog ends: the closing steps ran already, or Cancel needs none
    event->accept();
    return;
  }
  // The session's Close may end the dialog through EndDialog, which sets ending_; then the close
  // goes on, otherwise the event is ignored and the window stays open.
  Command([this] { m_session.Close(); });
  if (ending_)
    event->accept();
  else
    event->ignore();
}

void CQuorrelDlg::OnSettings() {
  Command([this] {
    // The settings file is written only when the settings dialog returns Accepted.
    if (m_settingsDlg.Edit(m_session.m_settings) == QDialog::Accepted) m_session.WriteSettingsFile();
  });
}

void CQuorrelDlg::OnChooseFolder() {
  Command([this] {
    m_session.BeginFolderChoice();
    EnterChooserStart(m_session.m_settings.savingPath);
    // Shows the members in the controls, then reads the controls back into the members before the
    // chooser runs.
    DoDataExchange(false);
    DoDataExchange(true);
    RunFolderChooser();
  });
}

void CQuorrelDlg::OnShowGraph() {
  Command([this] {
    // The graph window opens only when the session reports a range to show.
    if (m_session.PrepareGraphRange()) ShowGraphWindow();
  });
}

void CQuorrelDlg::TimerTicked(int id) {
  // Only the refresh timer updates the feed's status; other timer ids are passed over here.
  if (id == kRefreshTimer) UpdateFeedStatus();
}

void CQuorrelDlg::OnAbout() {
  Command([this] {
    CAboutDlg about(this);
    about.exec();
  });
}

void CQuorrelDlg::contextMenuEvent(QContextMenuEvent* event) {
  // The context menu has one entry, the same About command as the button.
  QMenu menu(this);
  menu.addSeparator();
  menu.addAction(QStringLiteral("&About Quorrel..."), this, [this] { OnAbout(); });
  menu.exec(event->globalPos());
}

void CQuorrelDlg::ShowGraphWindow() {
  // The window is shown, raised above the others and painted at once; the closed hook clears
  // m_graphShown again.
  m_graphWnd.show();
  m_graphWnd.raise();
  m_graphWnd.repaint();
  m_session.m_graphShown = true;
}

void CQuorrelDlg::RunFolderChooser() {
  // ChooseLogFolder drives the choice through these hooks. They exchange the controls, run the
  // chooser dialog, whose outcome carries acceptance, the subfolder and its name, and write the
  // registry settings.
  LogFolderHooks hooks;
  hooks.exchange = [this](bool toMembers) { DoDataExchange(toMembers); };
  hooks.runChooser = [this] {
    CChooseFld chooser(prompts_);
    const bool accepted = chooser.exec() == QDialog::Accepted;
    return ChooserOutcome{accepted, chooser.Browser().m_subfolder, chooser.Browser().m_subfolderName};
  };
  hooks.writeRegistry = [this] { m_session.WriteSettingsToRegistry(); };
  ChooseLogFolder(m_session.m_settings.savingPath, hooks, prompts_);
}

void CQuorrelDlg::RepaintGraph() { m_graphWnd.update(); }

GraphOwner CQuorrelDlg::GraphHooks() {
  GraphOwner owner;
  // Each hook reads the members when it is called, so the graph always sees the current bounds.
  // Lock and unlock bracket use of the reader's shared buffer, and the graph can pause and resume
  // the session's refresh.
  owner.view = [this] {
    graph::GraphView view;
    view.minT = m_session.m_settings.minT;
    view.maxT = m_session.m_settings.maxT;
    // Only the milliseconds of the period's start are passed on.
    view.periodStartMs = m_session.m_periodStart.wMilliseconds;
    return view;
  };
  owner.lock = [this] { m_reader.Lock(); };
  owner.unlock = [this] { m_reader.Unlock(); };
  owner.buffer = [this]() -> const ReadingBuffer& { return m_reader.Shared(); };
  owner.pauseRefresh = [this] { m_session.StopRefresh(); };
  owner.resumeRefresh = [this] { m_session.StartRefresh(); };
  owner.closed = [this] { m_session.m_graphShown = false; };
  return owner;
}

void CQuorrelDlg::EnableControl(int id, bool enabled) {
  // Only the start, stop and cancel buttons are known here; any other id finds no control and
  // changes nothing.
  QWidget* control = id == kStartButton    ? startButton_
                     : id == kStopButton   ? stopButton_
                     : id == kCancelButton ? cancelButton_
                                           : nullptr;
  if (control != nullptr) control->setEnabled(enabled);
}

std::optional<std::string> CQuorrelDlg::AskFileName() {
  CFileNameDlg dialog(this);
  // Gives nullopt when the dialog is not accepted; an accepted empty edit gives an empty string.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.m_fileName;
}

void CQuorrelDlg::ShowTemperature(const std::string& text) {
  temperatureEdit_->setText(QString::fromStdString(text));
}

namespace {

// A line too long for its label ends in "…"; the whole text is its tool tip
// and its accessible description.
void SetLine(QLabel* label, const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  // The text is elided in the middle to the label's current width, so both the start and the end
  // of a long line stay visible.
  label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
  label->setToolTip(text);
  label->setAccessibleDescription(text);
}

}  // namespace

void CQuorrelDlg::ShowStatus(const SessionStatus& status) {
  SetLine(deviceStatus_, status.deviceLine);
  SetLine(sessionStatus_, status.sessionLine);
  // Restyled only when the state changes, not at every tick.
  if (status.device == shownDevice_) return;
  shownDevice_ = status.device;
  // The temperature box's own palette is copied, so only its text colour changes.
  QPalette palette = temperatureEdit_->palette();
  // Dark red while the device does not answer; an empty style sheet brings back the normal look.
  deviceStatus_->setStyleSheet(
      status.device == DeviceWatch::State::NotAnswering ? QStringLiteral("color: #b00000") : QString());
  // After Stop the box keeps the last reading, greyed: no longer a live value.
  const bool stopped = status.device == DeviceWatch::State::Stopped;
  const QPalette standard = QApplication::palette(temperatureEdit_);
  QColor grey = standard.color(QPalette::Disabled, QPalette::Text);
  // Some styles give disabled text the same colour as active text; a fixed mid grey is used then,
  // so the stopped state still shows.
  if (grey == standard.color(QPalette::Active, QPalette::Text)) grey = QColor(128, 128, 128);
  palette.setColor(QPalette::Text, stopped ? grey : standard.color(QPalette::Active, QPalette::Text));
  temperatureEdit_->setPalette(palette);
}

void CQuorrelDlg::EndDialog() {
  // Set before done, so closeEvent, which checks the flag after running Close, lets the close go
  // ahead.
  ending_ = true;
  done(QDialog::Rejected);
}
