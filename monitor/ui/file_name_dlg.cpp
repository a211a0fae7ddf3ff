/*
 * Asks for a file name: the edit starts with m_fileName, and only OK copies the edited text back,
 * so a cancelled dialog leaves m_fileName as it was.
 */
#include "monitor/ui/file_name_dlg.h"

#include <QLineEdit>

#include "monitor/resource_ids.h"
#include "platform/qt/dialog_builder.h"

CFileNameDlg::CFileNameDlg(QWidget* owner) : QDialog(owner) {
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kFileNameDialog);
  nameEdit_ = controls.Get<QLineEdit>(kFileNameEdit);
  nameEdit_->setText(QString::fromStdString(m_fileName));
  nameEdit_->setFocus();
}

void CFileNameDlg::accept() {
  m_fileName = nameEdit_->text().toStdString();
  QDialog::accept();
}
