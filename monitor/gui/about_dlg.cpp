#include "monitor/gui/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "monitor/gui/app_icon.h"
#include "monitor/resources/resource_ids.h"
#include "platform/qt/control_name.h"
#include "platform/qt/dialog_units.h"

namespace monitor {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(platform::ControlName(kAboutDialogId));
  setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(kProgramName));
  setFont(platform::DialogFont());
  const platform::DialogUnits du(font());
  setFixedSize(du.Size(235, 55));

  auto* icon = new QLabel(this);
  icon->setObjectName(platform::ControlName(kAboutIconId));
  du.Place(icon, 11, 17, 20, 20);
  icon->setPixmap(QuorrelIcon().pixmap(32, 32));
  icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* version = new QLabel(QStringLiteral("Quorrel Version " QUORREL_VERSION), this);
  du.Place(version, 40, 10, 119, 8);
  auto* purpose = new QLabel(QStringLiteral("Pyrometer temperature monitor"), this);
  du.Place(purpose, 40, 25, 119, 8);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(platform::ControlName(kOkButton));
  du.Place(ok, 178, 7, 50, 14);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace monitor
