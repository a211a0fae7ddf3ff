/*
 * Edits a copy of the monitor settings. Edit corrects the settings for showing, copies them into
 * m_value and runs the dialog; only an accepted dialog writes m_value back. Each non-spontaneous
 * show refills the controls from m_value. One device box serves both ports: m_shownDevices holds
 * each port's path and m_shownPort the port whose path the box shows, and ShowDeviceOf saves the
 * box's text into the old port's slot before switching. accept checks speed and port, interval and
 * alarm limits in turn and closes only when all pass.
 */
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

// Reads the typed or chosen text, so a value missing from the list still comes through.
void ExchangeComboText(QComboBox* combo, std::string& value, bool toMembers) {
  if (toMembers)
    value = combo->currentText().toStdString();
  else
    combo->setEditText(QString::fromStdString(value));
}

}  // namespace

CSettingsDlg::CSettingsDlg(platform::UserPrompts& prompts) : m_prompts(prompts) {
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kSettingsDialog);
  m_com1 = controls.Get<QRadioButton>(kCom1Radio);
  m_com2 = controls.Get<QRadioButton>(kCom2Radio);
  m_baudCombo = controls.Get<QComboBox>(kBaudRateCombo);
  // The speed list is filled once; a show only sets the edit text.
  for (const char* rate : settings::kBaudRateList) m_baudCombo->addItem(QString::fromLatin1(rate));
  m_dataBitsCombo = controls.Get<QComboBox>(kDataBitsCombo);
  m_parityCombo = controls.Get<QComboBox>(kParityCombo);
  m_intervalEdit = controls.Get<QLineEdit>(kIntervalEdit);
  m_deviceCombo = controls.Get<QComboBox>(kDeviceCombo);
  auto* refresh = controls.Get<QPushButton>(kDeviceRefreshButton);
  connect(refresh, &QPushButton::clicked, this, &CSettingsDlg::RefreshDevices);

  m_alarmHighEdit = controls.Get<QLineEdit>(kAlarmHighEdit);
  m_alarmLowEdit = controls.Get<QLineEdit>(kAlarmLowEdit);
  // Checking COM2 unchecks COM1, so one toggle covers both directions: false means port 2.
  connect(m_com1, &QRadioButton::toggled, this, [this](bool checked) { ShowDeviceOf(checked ? 1 : 2); });
}

int CSettingsDlg::Edit(settings::MonitorSettings& settings) {
  // The caller's settings receive the corrected copy even when the dialog is cancelled.
  settings = settings::CorrectedForShowing(settings);
  m_value = settings;
  const int result = exec();
  if (result == QDialog::Accepted) settings = m_value;
  return result;
}

bool CSettingsDlg::DoDataExchange(bool toMembers) {
  ExchangeComboText(m_baudCombo, m_baudText, toMembers);
  // A bad interval stops the exchange, leaving data bits and parity unexchanged. The speed text
  // has already been read.
  if (!platform::ExchangeInt(m_intervalEdit, m_value.timeBetweenSaving, toMembers, m_prompts, kProgramName)) {
    return false;
  }
  ExchangeComboText(m_dataBitsCombo, m_dataBitsText, toMembers);
  ExchangeComboText(m_parityCombo, m_parityText, toMembers);
  return true;
}

void CSettingsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  platform::RunCommand(m_prompts, kProgramName, [this] {
    m_value = settings::CorrectedForShowing(m_value);
    m_baudText = platform::FormatC("%d", m_value.baudRate);
    m_shownPort = 0;  // the box's old text belongs to no port
    (m_value.portNumber == 1 ? m_com1 : m_com2)->setChecked(true);
    m_shownDevices = m_value.devicePaths;
    // The port is set only after the paths are copied, so the next switch saves into this show's
    // list. Port 1 uses index 0, port 2 index 1.
    m_shownPort = m_value.portNumber;
    // Refreshing keeps the box's text, which is then replaced with the shown port's path.
    RefreshDevices();
    m_deviceCombo->setEditText(QString::fromStdString(m_shownDevices[static_cast<size_t>(m_shownPort - 1)]));
    m_alarmHighEdit->setText(QString::fromStdString(settings::LimitText(m_value.alarmLimits.high)));
    m_alarmLowEdit->setText(QString::fromStdString(settings::LimitText(m_value.alarmLimits.low)));
    DoDataExchange(false);
  });
}

void CSettingsDlg::accept() {
  platform::RunCommand(m_prompts, kProgramName, [this] {
    // The interval is taken only when the dialog closes with it.
    const int interval = m_value.timeBetweenSaving;
    DoDataExchange(true);  // a bad interval is reported; the speed is checked all the same
    // A refused speed or interval keeps the dialog open with its message.
    if (settings::AcceptSpeedAndPort(m_value, m_baudText, m_com2->isChecked(), m_prompts) &&
        DoDataExchange(true)) {
      const int typed = m_value.timeBetweenSaving;
      // With an old value of 10 and 30 typed, m_value goes back to 10 and AcceptInterval decides
      // on 30.
      m_value.timeBetweenSaving = interval;
      if (settings::AcceptInterval(m_value, typed, m_prompts) && TakeAlarmLimits()) {
        ShowDeviceOf(m_value.portNumber);  // takes the box's text for the port shown
        m_value.devicePaths = m_shownDevices;
        QDialog::accept();
      }
      return;
    }
    // On a refused speed or interval, m_value keeps its previous interval.
    m_value.timeBetweenSaving = interval;
  });
}

bool CSettingsDlg::TakeAlarmLimits() {
  logformat::AlarmLimits typed;
  for (auto [edit, limit] :
       {std::pair{m_alarmHighEdit, &typed.high}, std::pair{m_alarmLowEdit, &typed.low}}) {
    // The high limit is checked before the low one; the first that fails gets the focus, with its
    // text selected.
    if (!settings::ParseLimitText(edit->text().toStdString(), *limit)) {
      m_prompts.ShowMessage(platform::TranslateResource(kAlarmLimitNumberText), kProgramName,
                            platform::MessageIcon::Exclamation);
      edit->setFocus();
      edit->selectAll();
      return false;
    }
  }
  const std::string fault = settings::CheckAlarmLimits(typed);
  if (!fault.empty()) {
    m_prompts.ShowMessage(fault, kProgramName, platform::MessageIcon::Exclamation);
    m_alarmHighEdit->setFocus();
    m_alarmHighEdit->selectAll();
    return false;
  }
  // m_value changes only when both limits parse and pass the combined check.
  m_value.alarmLimits = typed;
  return true;
}

void CSettingsDlg::ShowDeviceOf(int portNumber) {
  // Port 0 marks the box as belonging to no port yet, as during showEvent, so nothing is saved.
  if (m_shownPort == 0) return;
  // The path is stored trimmed. portNumber must be 1 or 2, since it indexes the list.
  m_shownDevices[static_cast<size_t>(m_shownPort - 1)] = m_deviceCombo->currentText().trimmed().toStdString();
  m_shownPort = portNumber;
  m_deviceCombo->setEditText(QString::fromStdString(m_shownDevices[static_cast<size_t>(m_shownPort - 1)]));
}

void CSettingsDlg::RefreshDevices() {
  const QString typed = m_deviceCombo->currentText();
  m_deviceCombo->clear();
  for (const std::string& device : platform::ListSerialDevices(m_deviceRoot)) {
    m_deviceCombo->addItem(QString::fromStdString(device));
  }
  // clear also empties the edit text, so the typed path is put back after refilling.
  m_deviceCombo->setEditText(typed);
}

}  // namespace monitor
