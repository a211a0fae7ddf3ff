#include "viewer/gui/scale_dlg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/qt/dialog_builder.h"
#include "platform/qt/exchange.h"
#include "viewer/resources/resource_ids.h"

namespace {

// Lets only digits be typed into an edit; pasting and setting text are free.
class DigitsOnly final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      for (const QChar c : text) {
        if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

CScaleDlg::CScaleDlg(platform::UserPrompts& prompts, QWidget* parent) : QDialog(parent), mPrompts(prompts) {
  using namespace display;
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kScaleDialog);
  auto* ok = controls.Get<QPushButton>(IDOK);
  auto* cancel = controls.Get<QPushButton>(IDCANCEL);
  mHighEdit = controls.Get<QLineEdit>(IDC_TEMP_HIGH);
  mHighEdit->installEventFilter(new DigitsOnly(mHighEdit));
  mLowEdit = controls.Get<QLineEdit>(IDC_TEMP_LOW);
  // One exclusive group: the buttons share this parent and nothing else, so
  // Tab stops at the checked one and the arrow keys move between them.
  for (size_t i = 0; i < mRadios.size(); ++i) {
    mRadios[i] = controls.Get<QRadioButton>(IDC_SCALE_FIRST + static_cast<int>(i));
  }
  setTabOrder(ok, cancel);
  setTabOrder(cancel, mHighEdit);
  setTabOrder(mHighEdit, mLowEdit);
  QWidget* previous = mLowEdit;
  for (QRadioButton* button : mRadios) {
    setTabOrder(previous, button);
    previous = button;
  }
}

bool CScaleDlg::Exchange(bool toMembers) {
  return platform::ExchangeInt(mHighEdit, mTempHigh, toMembers, mPrompts, display::kAppTitle) &&
         platform::ExchangeInt(mLowEdit, mTempLow, toMembers, mPrompts, display::kAppTitle);
}

void CScaleDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every run starts with only the current scale's button selected.
  for (QRadioButton* button : mRadios) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
  if (mScaleIndex >= 0 && mScaleIndex < static_cast<int>(mRadios.size())) {
    mRadios[static_cast<size_t>(mScaleIndex)]->setChecked(true);
  }
  Exchange(false);
}

void CScaleDlg::accept() {
  if (!Exchange(true)) return;
  for (size_t i = 0; i < mRadios.size(); ++i) {
    if (mRadios[i]->isChecked()) mScaleIndex = static_cast<int>(i);
  }
  // The closing exchange, as every OK does it.
  if (!Exchange(true)) return;
  QDialog::accept();
}
