/*
 * Builds the connection settings dialog in code, placing each control in dialog units, and edits a
 * copy of the monitor settings in value_. Edit corrects the settings, copies them into value_,
 * runs the dialog and copies value_ back only when it is accepted. showEvent fills the controls
 * from value_ each time the program shows the dialog, and accept reads them back through
 * DoDataExchange and the settings checks. The single device box serves both ports: shownDevices_
 * holds one text per port and shownPort_ says whose text the box holds, so ShowDeviceOf stores the
 * box's text before it switches.
 */
#include "monitor/settings/settings_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "monitor/settings/connection_settings.h"
#include "monitor/settings/settings_store.h"
#include "platform/c_numbers.h"
#include "platform/qt/command_guard.h"
#include "platform/qt/control_name.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/exchange.h"
#include "platform/serial_devices.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// toMembers copies the box's current text out; otherwise the value goes into the editable text, so
// a speed missing from the list still shows as typed.
void ExchangeComboText(QComboBox* combo, std::string& value, bool toMembers) {
  if (toMembers)
    value = combo->currentText().toStdString();
  else
    combo->setEditText(QString::fromStdString(value));
}

// Editable with NoInsert: any text can be typed, but Enter never adds it to the list.
QComboBox* MakeCombo(QWidget* parent, const QString& name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

}  // namespace

CSettingsDlg::CSettingsDlg(platform::UserPrompts& prompts) : prompts_(prompts) {
  setObjectName(platform::ControlName(kSettingsDialogId));
  setWindowTitle(Text("Настройки"));
  setFont(platform::DialogFont());
  platform::FrameGroupBoxTitles(this);
  // The units are taken from the dialog font set just above, so the placements follow that font.
  const platform::DialogUnits du(font());
  // The device row sits below the connection settings proper.
  setFixedSize(du.Size(294, 130));

  du.Place(new QGroupBox(Text("Соединение"), this), 7, 7, 171, 94);
  du.Place(new QGroupBox(Text("Порт"), this), 15, 17, 59, 74);

  com1_ = new QRadioButton(QStringLiteral("COM1"), this);
  com1_->setObjectName(platform::ControlName(kCom1Radio));
  du.Place(com1_, 27, 28, 36, 10);
  com2_ = new QRadioButton(QStringLiteral("COM2"), this);
  com2_->setObjectName(platform::ControlName(kCom2Radio));
  du.Place(com2_, 29, 66, 36, 10);

  // A little wider than first drawn, for our font.
  du.Place(new QLabel(Text("Скорость передачи"), this), 83, 13, 72, 8);
  baudCombo_ = MakeCombo(this, platform::ControlName(kBaudRateCombo));
  for (const char* rate : settings::kBaudRateList) baudCombo_->addItem(QString::fromLatin1(rate));
  // One unit lower than first drawn: the label above ends at 21.
  du.Place(baudCombo_, 84, 21, 80, 13);

  // Data bits and parity are fixed by the link; their boxes stay hidden.
  auto* dataBitsLabel = new QLabel(Text("Биты данных"), this);
  du.Place(dataBitsLabel, 83, 40, 45, 8);
  dataBitsCombo_ = MakeCombo(this, platform::ControlName(kDataBitsCombo));
  du.Place(dataBitsCombo_, 84, 48, 81, 13);
  auto* parityLabel = new QLabel(Text("Чётность"), this);
  du.Place(parityLabel, 82, 68, 33, 8);
  parityCombo_ = MakeCombo(this, platform::ControlName(kParityCombo));
  du.Place(parityCombo_, 82, 77, 84, 12);
  for (QWidget* hidden : {static_cast<QWidget*>(dataBitsLabel), static_cast<QWidget*>(dataBitsCombo_),
                          static_cast<QWidget*>(parityLabel), static_cast<QWidget*>(parityCombo_)}) {
    hidden->setVisible(false);
  }

  auto* intervalLabel = new QLabel(Text("Промежуток между сохранениями данных (сек)"), this);
  intervalLabel->setWordWrap(true);
  du.Place(intervalLabel, 193, 46, 74, 25);
  intervalEdit_ = new QLineEdit(this);
  intervalEdit_->setObjectName(platform::ControlName(kIntervalEdit));
  // Only digits can be typed, so no sign or point gets in; an empty field still passes the
  // validator.
  intervalEdit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), intervalEdit_));
  du.Place(intervalEdit_, 195, 73, 68, 12);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(platform::ControlName(kOkButton));
  ok->setDefault(true);
  du.Place(ok, 237, 7, 50, 14);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(platform::ControlName(kCancelButton));
  du.Place(cancel, 237, 28, 50, 14);

  auto* deviceLabel = new QLabel(Text("Устройство:"), this);
  du.Place(deviceLabel, 7, 112, 42, 8);
  deviceCombo_ = MakeCombo(this, QStringLiteral("devicePath"));
  deviceCombo_->setToolTip(
      Text("Последовательный порт для выбранного номера; пусто — /dev/ttyS0 или /dev/ttyS1"));
  deviceLabel->setBuddy(deviceCombo_);
  du.Place(deviceCombo_, 50, 110, 181, 13);
  auto* refresh = new QPushButton(Text("Обновить"), this);
  refresh->setObjectName(QStringLiteral("deviceRefresh"));
  // Not auto-default, so Enter in the dialog still reaches OK.
  refresh->setAutoDefault(false);
  du.Place(refresh, 237, 109, 50, 14);
  connect(refresh, &QPushButton::clicked, this, &CSettingsDlg::RefreshDevices);
  // Switching between the two radios emits toggled on com1_ either way, so this one connection
  // calls ShowDeviceOf once per switch with the newly chosen port.
  connect(com1_, &QRadioButton::toggled, this, [this](bool checked) { ShowDeviceOf(checked ? 1 : 2); });

  connect(ok, &QPushButton::clicked, this, &CSettingsDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CSettingsDlg::reject);
}

int CSettingsDlg::Edit(settings::MonitorSettings& settings) {
  settings = settings::CorrectedForShowing(settings);
  value_ = settings;
  const int result = exec();
  // On cancel the edited copy is dropped; settings keeps only the correction made before exec.
  if (result == QDialog::Accepted) settings = value_;
  return result;
}

bool CSettingsDlg::DoDataExchange(bool toMembers) {
  ExchangeComboText(baudCombo_, m_baudText, toMembers);
  // When the interval fails, the two hidden boxes are not exchanged.
  if (!platform::ExchangeInt(intervalEdit_, value_.timeBetweenSaving, toMembers, prompts_, kProgramName)) {
    return false;
  }
  ExchangeComboText(dataBitsCombo_, m_dataBitsText, toMembers);
  ExchangeComboText(parityCombo_, m_parityText, toMembers);
  return true;
}

void CSettingsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shows that come from the window system, such as a restore, leave the typed values alone.
  if (event->spontaneous()) return;
  platform::RunCommand(prompts_, kProgramName, [this] {
    value_ = settings::CorrectedForShowing(value_);
    m_baudText = platform::FormatC("%d", value_.baudRate);
    // setChecked on the next line may emit toggled and call ShowDeviceOf; with shownPort_ 0 it
    // returns at once instead of filing the text left from the last opening under a port.
    shownPort_ = 0;  // the box's old text belongs to no port
    (value_.portNumber == 1 ? com1_ : com2_)->setChecked(true);
    shownDevices_ = value_.devicePaths;
    shownPort_ = value_.portNumber;
    RefreshDevices();
    // RefreshDevices kept the old box text; this replaces it with the stored path of the port now
    // shown.
    deviceCombo_->setEditText(QString::fromStdString(shownDevices_[static_cast<size_t>(shownPort_ - 1)]));
    DoDataExchange(false);
  });
}

void CSettingsDlg::accept() {
  platform::RunCommand(prompts_, kProgramName, [this] {
    // The interval is taken only when the dialog closes with it.
    const int interval = value_.timeBetweenSaving;
    DoDataExchange(true);  // a bad interval is reported; the speed is checked all the same
    // A refused speed or interval keeps the dialog open with its message.
    if (settings::AcceptSpeedAndPort(value_, m_baudText, com2_->isChecked(), prompts_) &&
        DoDataExchange(true)) {
      // AcceptInterval receives the typed number while value_ holds the old interval again.
      const int typed = value_.timeBetweenSaving;
      value_.timeBetweenSaving = interval;
      if (settings::AcceptInterval(value_, typed, prompts_)) {
        // Called with the port already shown, it only files the box's text under that port.
        ShowDeviceOf(value_.portNumber);  // takes the box's text for the port shown
        value_.devicePaths = shownDevices_;
        QDialog::accept();
      }
      return;
    }
    value_.timeBetweenSaving = interval;
  });
}

void CSettingsDlg::ShowDeviceOf(int portNumber) {
  if (shownPort_ == 0) return;
  // trimmed: a box holding only spaces is stored as empty, which the tooltip gives as the default
  // device.
  shownDevices_[static_cast<size_t>(shownPort_ - 1)] = deviceCombo_->currentText().trimmed().toStdString();
  shownPort_ = portNumber;
  deviceCombo_->setEditText(QString::fromStdString(shownDevices_[static_cast<size_t>(shownPort_ - 1)]));
}

void CSettingsDlg::RefreshDevices() {
  const QString typed = deviceCombo_->currentText();
  // clear also empties the edit text, hence the copy taken above.
  deviceCombo_->clear();
  for (const std::string& device : platform::ListSerialDevices(deviceRoot_)) {
    deviceCombo_->addItem(QString::fromStdString(device));
  }
  deviceCombo_->setEditText(typed);
}
