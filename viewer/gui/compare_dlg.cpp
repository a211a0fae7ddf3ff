#include "viewer/gui/compare_dlg.h"

#include <QFile>

#include "platform/qt/dialog_builder.h"
#include "platform/qt/exchange.h"
#include "platform/text_translation.h"
#include "viewer/resources/resource_ids.h"

CCompareDlg::CCompareDlg(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  const platform::DialogControls controls = platform::BuildDialog(this, display::resources::kCompareDialog);
  folder_ = controls.Get<QLineEdit>(display::IDC_COMPARE_FOLDER);
  browse_ = controls.Get<QPushButton>(display::IDC_COMPARE_BROWSE);
  connect(browse_, &QPushButton::clicked, this, &CCompareDlg::Browse);
  atStart_ = controls.Get<QRadioButton>(display::IDC_ALIGN_START);
  atCrossing_ = controls.Get<QRadioButton>(display::IDC_ALIGN_CROSSING);
  temperature_ = controls.Get<QLineEdit>(display::IDC_ALIGN_TEMP);
  // Typing a temperature means aligning at it.
  connect(temperature_, &QLineEdit::textEdited, this, [this] { atCrossing_->setChecked(true); });
}

bool CCompareDlg::Exchange(bool toMembers) {
  platform::ExchangeText(folder_, mFolder, toMembers);
  if (!toMembers) {
    atStart_->setChecked(!mAtCrossing);
    atCrossing_->setChecked(mAtCrossing);
    return platform::ExchangeInt(temperature_, mAlignTemp, false, prompts_, display::kAppTitle);
  }
  // The temperature is only asked for when the crossing is chosen.
  if (atCrossing_->isChecked() &&
      !platform::ExchangeInt(temperature_, mAlignTemp, true, prompts_, display::kAppTitle)) {
    return false;
  }
  mAtCrossing = atCrossing_->isChecked();
  return true;
}

void CCompareDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Exchange(false);
  folder_->setFocus();
  folder_->selectAll();
}

void CCompareDlg::Browse() {
  platform::FileQuestion question;
  question.kind = platform::FileQuestion::Kind::Folder;
  question.caption = platform::TranslateResource(display::kCompareCaption);
  question.dialogName = "compareFolderDialog";
  question.directory = QFile::encodeName(folder_->text()).toStdString();
  const std::string chosen = prompts_.AskFilePath(question);
  if (!chosen.empty()) folder_->setText(QFile::decodeName(chosen.c_str()));
}

void CCompareDlg::accept() {
  if (!Exchange(true)) return;
  QDialog::accept();
}
