/*
 * Builds the file-name dialog from its resource layout with the edit focused; only OK copies the
 * edit's text into m_fileName, so a cancel leaves it as it was.
 */
#include "monitor/gui/file_name_dlg.h"

#include <QLineEdit>

#include "monitor/resources/resource_ids.h"
#include "platform/qt/dialog_builder.h"

namespace monitor {

CFileNameDlg::CFileNameDlg(QWidget* owner) : QDialog(owner) {
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kFileNameDialog);
  m_nameEdit = controls.Get<QLineEdit>(kFileNameEdit);
  m_nameEdit->setText(QString::fromStdString(m_fileName));
  m_nameEdit->setFocus();
}

void CFileNameDlg::accept() {
  m_fileName = m_nameEdit->text().toStdString();
  QDialog::accept();
}

}  // namespace monitor
