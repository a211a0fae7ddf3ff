#pragma once
#include <QDialog>
#include <array>
#include <string>

#include "monitor/core/settings/monitor_settings.h"
#include "platform/user_prompts.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace monitor {

// The connection settings dialog (129, "Настройки"): serial speed, COM port,
// the interval between saves, the device of each port and the alarm limits,
// edited on a copy of the settings.
class CSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSettingsDlg(platform::UserPrompts& prompts);

  // Runs the dialog on a copy of settings and puts the copy back on OK. The
  // corrections of showing (CorrectedForShowing) go into settings at once,
  // so they stay when the dialog is cancelled. Returns the dialog's result.
  int Edit(settings::MonitorSettings& settings);
  // The copy being edited; what OK left in it.
  const settings::MonitorSettings& Value() const { return value_; }

  // Moves the control contents into the members (or back); false when the
  // interval is not an integer (the prompt has been shown).
  bool DoDataExchange(bool toMembers);

  // OK: the speed and port checks, then the members taken over and the dialog ended.
  void accept() override;

  // Lists the serial devices present again, keeping the text in the device box.
  void RefreshDevices();

  // Where the device list looks; /dev unless a test says otherwise.
  void SetDeviceRoot(const std::string& root) { deviceRoot_ = root; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  platform::UserPrompts& prompts_;
  settings::MonitorSettings value_;
  // Texts of the speed box and of the two hidden boxes, which are exchanged
  // and never used.
  std::string m_baudText = "9600";
  std::string m_dataBitsText;
  std::string m_parityText;
  QRadioButton* com1_ = nullptr;
  QRadioButton* com2_ = nullptr;
  QComboBox* baudCombo_ = nullptr;
  QComboBox* dataBitsCombo_ = nullptr;
  QComboBox* parityCombo_ = nullptr;
  QLineEdit* intervalEdit_ = nullptr;
  QComboBox* deviceCombo_ = nullptr;
  QLineEdit* alarmHighEdit_ = nullptr;
  QLineEdit* alarmLowEdit_ = nullptr;
  // The two fields as limits; false, with the message shown, when they do not hold.
  bool TakeAlarmLimits();
  // The device box's text for port 1 and port 2 while the dialog is open;
  // taken into the members only by OK.
  std::array<std::string, 2> shownDevices_;
  int shownPort_ = 1;
  std::string deviceRoot_ = "/dev";

  void ShowDeviceOf(int portNumber);
};

}  // namespace monitor
