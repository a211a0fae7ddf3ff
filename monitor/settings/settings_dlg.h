#pragma once
#include <QDialog>

#include "monitor/settings/connection_settings.h"
#include "platform/user_prompts.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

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
};
