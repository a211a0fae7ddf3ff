#pragma once
#include <QDialog>
#include <array>
#include <string>

#include "logformat/limits_file.h"
#include "monitor/core/settings/connection_settings.h"
#include "platform/user_prompts.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace monitor {

// The connection settings dialog (129, "Настройки"): serial speed, COM port and
// the interval between saves. Its members are where those three settings live
// for the whole run; showing it corrects them, OK takes the controls over.
class CSettingsDlg : public QDialog, public ConnectionSettings {
  Q_OBJECT

 public:
  explicit CSettingsDlg(platform::UserPrompts& prompts);

  // Moves the control contents into the members (or back); false when the
  // interval is not an integer (the prompt has been shown).
  bool DoDataExchange(bool toMembers);

  // OK: the speed and port checks, then the members taken over and the dialog ended.
  void accept() override;

  // Lists the serial devices present again, keeping the text in the device box.
  void RefreshDevices();
  // Where the alarm limits live (the main dialog's session); until bound,
  // in the dialog itself. OK takes the two fields over when they hold.
  void BindAlarmLimits(logformat::AlarmLimits& limits) { alarmLimits_ = &limits; }
  const logformat::AlarmLimits& AlarmLimits() const { return *alarmLimits_; }

  // Where the device list looks; /dev unless a test says otherwise.
  void SetDeviceRoot(const std::string& root) { deviceRoot_ = root; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  platform::UserPrompts& prompts_;
  QRadioButton* com1_ = nullptr;
  QRadioButton* com2_ = nullptr;
  QComboBox* baudCombo_ = nullptr;
  QComboBox* dataBitsCombo_ = nullptr;
  QComboBox* parityCombo_ = nullptr;
  QLineEdit* intervalEdit_ = nullptr;
  QComboBox* deviceCombo_ = nullptr;
  QLineEdit* alarmHighEdit_ = nullptr;
  QLineEdit* alarmLowEdit_ = nullptr;
  logformat::AlarmLimits ownAlarmLimits_;
  logformat::AlarmLimits* alarmLimits_ = &ownAlarmLimits_;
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
