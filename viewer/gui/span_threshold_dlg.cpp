#include "viewer/gui/span_threshold_dlg.h"

#include <QLineEdit>

#include "platform/qt/dialog_builder.h"
#include "platform/qt/exchange.h"
#include "platform/text_translation.h"
#include "viewer/resources/resource_ids.h"

CSpanThresholdDlg::CSpanThresholdDlg(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  const platform::DialogControls controls =
      platform::BuildDialog(this, display::resources::kSpanThresholdDialog);
  edit_ = controls.Get<QLineEdit>(display::IDC_SPAN_THRESHOLD);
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
