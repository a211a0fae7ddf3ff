#include "monitor/gui/settings_dlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <utility>

#include "monitor/core/settings/alarm_settings.h"
#include "monitor/core/settings/connection_settings.h"
#include "monitor/core/settings/settings_store.h"
#include "platform/c_numbers.h"
#include "platform/command_guard.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/exchange.h"
#include "platform/serial_devices.h"
#include "platform/text_translation.h"

namespace monitor {

namespace {

void ExchangeComboText(QComboBox* combo, std::string& value, bool toMembers) {
  if (toMembers)
    value = combo->currentText().toStdString();
  else
    combo->setEditText(QString::fromStdString(value));
}

}  // namespace

CSettingsDlg::CSettingsDlg(platform::UserPrompts& prompts) : prompts_(prompts) {
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kSettingsDialog);
  com1_ = controls.Get<QRadioButton>(kCom1Radio);
  com2_ = controls.Get<QRadioButton>(kCom2Radio);
  baudCombo_ = controls.Get<QComboBox>(kBaudRateCombo);
  for (const char* rate : settings::kBaudRateList) baudCombo_->addItem(QString::fromLatin1(rate));
  dataBitsCombo_ = controls.Get<QComboBox>(kDataBitsCombo);
  parityCombo_ = controls.Get<QComboBox>(kParityCombo);
  intervalEdit_ = controls.Get<QLineEdit>(kIntervalEdit);
  deviceCombo_ = controls.Get<QComboBox>(kDeviceCombo);
  auto* refresh = controls.Get<QPushButton>(kDeviceRefreshButton);
  connect(refresh, &QPushButton::clicked, this, &CSettingsDlg::RefreshDevices);

  alarmHighEdit_ = controls.Get<QLineEdit>(kAlarmHighEdit);
  alarmLowEdit_ = controls.Get<QLineEdit>(kAlarmLowEdit);
  connect(com1_, &QRadioButton::toggled, this, [this](bool checked) { ShowDeviceOf(checked ? 1 : 2); });
}

int CSettingsDlg::Edit(settings::MonitorSettings& settings) {
  settings = settings::CorrectedForShowing(settings);
  value_ = settings;
  const int result = exec();
  if (result == QDialog::Accepted) settings = value_;
  return result;
}

bool CSettingsDlg::DoDataExchange(bool toMembers) {
  ExchangeComboText(baudCombo_, m_baudText, toMembers);
  if (!platform::ExchangeInt(intervalEdit_, value_.timeBetweenSaving, toMembers, prompts_, kProgramName)) {
    return false;
  }
  ExchangeComboText(dataBitsCombo_, m_dataBitsText, toMembers);
  ExchangeComboText(parityCombo_, m_parityText, toMembers);
  return true;
}

void CSettingsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  platform::RunCommand(prompts_, kProgramName, [this] {
    value_ = settings::CorrectedForShowing(value_);
    m_baudText = platform::FormatC("%d", value_.baudRate);
    shownPort_ = 0;  // the box's old text belongs to no port
    (value_.portNumber == 1 ? com1_ : com2_)->setChecked(true);
    shownDevices_ = value_.devicePaths;
    shownPort_ = value_.portNumber;
    RefreshDevices();
    deviceCombo_->setEditText(QString::fromStdString(shownDevices_[static_cast<size_t>(shownPort_ - 1)]));
    alarmHighEdit_->setText(QString::fromStdString(settings::LimitText(value_.alarmLimits.high)));
    alarmLowEdit_->setText(QString::fromStdString(settings::LimitText(value_.alarmLimits.low)));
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
      const int typed = value_.timeBetweenSaving;
      value_.timeBetweenSaving = interval;
      if (settings::AcceptInterval(value_, typed, prompts_) && TakeAlarmLimits()) {
        ShowDeviceOf(value_.portNumber);  // takes the box's text for the port shown
        value_.devicePaths = shownDevices_;
        QDialog::accept();
      }
      return;
    }
    value_.timeBetweenSaving = interval;
  });
}

bool CSettingsDlg::TakeAlarmLimits() {
  logformat::AlarmLimits typed;
  for (auto [edit, limit] : {std::pair{alarmHighEdit_, &typed.high}, std::pair{alarmLowEdit_, &typed.low}}) {
    if (!settings::ParseLimitText(edit->text().toStdString(), *limit)) {
      prompts_.ShowMessage(platform::TranslateResource(kAlarmLimitNumberText), kProgramName,
                           platform::MessageIcon::Exclamation);
      edit->setFocus();
      edit->selectAll();
      return false;
    }
  }
  const std::string fault = settings::CheckAlarmLimits(typed);
  if (!fault.empty()) {
    prompts_.ShowMessage(fault, kProgramName, platform::MessageIcon::Exclamation);
    alarmHighEdit_->setFocus();
    alarmHighEdit_->selectAll();
    return false;
  }
  value_.alarmLimits = typed;
  return true;
}

void CSettingsDlg::ShowDeviceOf(int portNumber) {
  if (shownPort_ == 0) return;
  shownDevices_[static_cast<size_t>(shownPort_ - 1)] = deviceCombo_->currentText().trimmed().toStdString();
  shownPort_ = portNumber;
  deviceCombo_->setEditText(QString::fromStdString(shownDevices_[static_cast<size_t>(shownPort_ - 1)]));
}

void CSettingsDlg::RefreshDevices() {
  const QString typed = deviceCombo_->currentText();
  deviceCombo_->clear();
  for (const std::string& device : platform::ListSerialDevices(deviceRoot_)) {
    deviceCombo_->addItem(QString::fromStdString(device));
  }
  deviceCombo_->setEditText(typed);
}

}  // namespace monitor
