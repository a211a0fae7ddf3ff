#include "viewer/gui/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/qt/dialog_units.h"
#include "viewer/gui/app_icon.h"
#include "viewer/resources/resource_ids.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("id100"));
  setWindowTitle(QStringLiteral("About Solvanta"));
  setFont(platform::DialogFont());
  const platform::DialogUnits du(font());
  setFixedSize(du.Size(235, 55));

  auto* icon = new QLabel(this);
  icon->setPixmap(SolvantaIcon().pixmap(32, 32));
  icon->setGeometry(du.X(11), du.Y(17), 32, 32);

  auto* text = new QLabel(QStringLiteral("Solvanta Version " QUORREL_VERSION), this);
  text->setTextFormat(Qt::PlainText);
  du.Place(text, 40, 10, 119, 8);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("id%1").arg(display::IDOK));
  ok->setDefault(true);
  du.Place(ok, 178, 7, 50, 14);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
