/*
 * Edits the optional integer threshold the span figures use. showEvent fills the field from
 * mThreshold each time the dialog opens, and accept writes it back, closing only when the field is
 * empty, which clears the threshold, or holds an integer.
 */
#include "viewer/gui/span_threshold_dlg.h"

#include <QLineEdit>

#include "platform/qt/dialog_builder.h"
#include "platform/qt/exchange.h"
#include "platform/text_translation.h"
#include "viewer/resources/resource_ids.h"

CSpanThresholdDlg::CSpanThresholdDlg(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), mPrompts(prompts) {
  const platform::DialogControls controls =
      platform::BuildDialog(this, display::resources::kSpanThresholdDialog);
  mEdit = controls.Get<QLineEdit>(display::IDC_SPAN_THRESHOLD);
}

bool CSpanThresholdDlg::Exchange(bool toMembers) {
  if (!toMembers) {
    mEdit->setText(mThreshold ? QString::number(*mThreshold) : QString());
    return true;
  }
  // A field of only spaces counts as empty.
  if (mEdit->text().trimmed().isEmpty()) {
    mThreshold.reset();
    return true;
  }
  // mThreshold is assigned only after ExchangeInt succeeds, so a rejected entry leaves it
  // unchanged and accept keeps the dialog open.
  int value = mThreshold.value_or(0);
  if (!platform::ExchangeInt(mEdit, value, true, mPrompts, display::kAppTitle)) return false;
  mThreshold = value;
  return true;
}

void CSpanThresholdDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Exchange(false);
  mEdit->setFocus();
  mEdit->selectAll();
}

void CSpanThresholdDlg::accept() {
  if (!Exchange(true)) return;
  QDialog::accept();
}
