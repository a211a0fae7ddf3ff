#pragma once
#include <QDialog>
#include <string>

class QLineEdit;

namespace monitor {

// The file-name dialog (132) a save shows once the numbered names "0000" to
// "9999" are used up: the typed name, on OK, is where the readings go.
class CFileNameDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFileNameDlg(QWidget* owner);

  // The typed name, taken over from edit 1027 when the dialog ends with OK.
  std::string m_fileName;

  void accept() override;

 private:
  QLineEdit* m_nameEdit = nullptr;
};

}  // namespace monitor
