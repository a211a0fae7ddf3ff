#include "monitor/gui/file_name_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "monitor/resources/resource_ids.h"
#include "platform/qt/control_name.h"
#include "platform/qt/dialog_units.h"

namespace monitor {

CFileNameDlg::CFileNameDlg(QWidget* owner) : QDialog(owner) {
  setObjectName(platform::ControlName(kFileNameDialogId));
  setWindowTitle(QStringLiteral("Dialog"));
  setFont(platform::DialogFont());
  const platform::DialogUnits du(font());
  setFixedSize(du.Size(186, 95));

  auto* explanation = new QLabel(
      QString::fromUtf8("Не могу создать очередной файл, так как количество записанных файлов "
                        "превышает 10000. Если вы не хотите потерять данные, необходимо ввести имя "
                        "файла для сохранения и нажать Ok. "),
      this);
  explanation->setWordWrap(true);
  explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Ends where the label below begins (first drawn one unit into it).
  du.Place(explanation, 7, 7, 117, 58);
  du.Place(new QLabel(QString::fromUtf8("Имя файла"), this), 7, 65, 39, 8);

  m_nameEdit = new QLineEdit(this);
  m_nameEdit->setObjectName(platform::ControlName(kFileNameEdit));
  m_nameEdit->setText(QString::fromStdString(m_fileName));
  du.Place(m_nameEdit, 7, 76, 172, 12);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(platform::ControlName(kOkButton));
  ok->setDefault(true);
  du.Place(ok, 129, 7, 50, 14);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(platform::ControlName(kCancelButton));
  du.Place(cancel, 129, 24, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CFileNameDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CFileNameDlg::reject);
  m_nameEdit->setFocus();
}

void CFileNameDlg::accept() {
  m_fileName = m_nameEdit->text().toStdString();
  QDialog::accept();
}

}  // namespace monitor
