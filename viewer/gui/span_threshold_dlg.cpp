#include "viewer/gui/span_threshold_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/qt/dialog_units.h"
#include "platform/qt/exchange.h"
#include "platform/text_translation.h"
#include "viewer/resources/resource_ids.h"

namespace {
QString Id(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

CSpanThresholdDlg::CSpanThresholdDlg(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  setObjectName(Id(display::IDD_SPAN_THRESHOLD));
  setWindowTitle(QString::fromStdString(platform::TranslateResource(display::kSpanThresholdCaption)));
  setFont(platform::DialogFont());
  const platform::DialogUnits du(font());
  setFixedSize(du.Size(200, 44));

  auto* label =
      new QLabel(QString::fromStdString(platform::TranslateResource(display::kSpanThresholdLabel)), this);
  du.Place(label, 7, 7, 130, 8);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(Id(display::IDC_SPAN_THRESHOLD));
  label->setBuddy(edit_);
  du.Place(edit_, 7, 20, 60, 14);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(Id(display::IDOK));
  ok->setDefault(true);
  du.Place(ok, 143, 7, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CSpanThresholdDlg::accept);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(Id(display::IDCANCEL));
  cancel->setAutoDefault(false);
  du.Place(cancel, 143, 24, 50, 14);
  connect(cancel, &QPushButton::clicked, this, &CSpanThresholdDlg::reject);
}

bool CSpanThresholdDlg::Exchange(bool toMembers) {
  if (!toMembers) {
    edit_->setText(mThreshold ? QString::number(*mThreshold) : QString());
    return true;
  }
  if (edit_->text().trimmed().isEmpty()) {
    mThreshold.reset();
    return true;
  }
  int value = mThreshold.value_or(0);
  if (!platform::ExchangeInt(edit_, value, true, prompts_, display::kAppTitle)) return false;
  mThreshold = value;
  return true;
}

void CSpanThresholdDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Exchange(false);
  edit_->setFocus();
  edit_->selectAll();
}

void CSpanThresholdDlg::accept() {
  if (!Exchange(true)) return;
  QDialog::accept();
}
