/*
 * Binds the Compare dialog's controls from its resource layout and moves values between them and
 * the public members. showEvent loads the fields from the members, accept writes them back and
 * closes only when that succeeds, and Browse fills the folder field from a folder question asked
 * through the prompts given at construction.
 */
#include "viewer/gui/compare_dlg.h"

#include <QFile>

#include "platform/qt/dialog_builder.h"
#include "platform/qt/exchange.h"
#include "platform/text_translation.h"
#include "viewer/resources/resource_ids.h"

CCompareDlg::CCompareDlg(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), mPrompts(prompts) {
  const platform::DialogControls controls = platform::BuildDialog(this, display::resources::kCompareDialog);
  mFolderEdit = controls.Get<QLineEdit>(display::IDC_COMPARE_FOLDER);
  mBrowseButton = controls.Get<QPushButton>(display::IDC_COMPARE_BROWSE);
  connect(mBrowseButton, &QPushButton::clicked, this, &CCompareDlg::Browse);
  mStartButton = controls.Get<QRadioButton>(display::IDC_ALIGN_START);
  mCrossingButton = controls.Get<QRadioButton>(display::IDC_ALIGN_CROSSING);
  mTemperatureEdit = controls.Get<QLineEdit>(display::IDC_ALIGN_TEMP);
  // Typing a temperature means aligning at it.
  connect(mTemperatureEdit, &QLineEdit::textEdited, this, [this] { mCrossingButton->setChecked(true); });
}

bool CCompareDlg::Exchange(bool toMembers) {
  platform::ExchangeText(mFolderEdit, mFolder, toMembers);
  // Towards the fields, both radio buttons follow mAtCrossing and the temperature is written out;
  // ExchangeInt's result is what this returns.
  if (!toMembers) {
    mStartButton->setChecked(!mAtCrossing);
    mCrossingButton->setChecked(mAtCrossing);
    return platform::ExchangeInt(mTemperatureEdit, mAlignTemp, false, mPrompts, display::kAppTitle);
  }
  // The temperature is only asked for when the crossing is chosen.
  if (mCrossingButton->isChecked() &&
      !platform::ExchangeInt(mTemperatureEdit, mAlignTemp, true, mPrompts, display::kAppTitle)) {
    return false;
  }
  // Set only once the temperature, when asked for, has been read; mFolder was already written
  // above even when this step is not reached.
  mAtCrossing = mCrossingButton->isChecked();
  return true;
}

void CCompareDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing starts from the members, so the dialog reopens with the last accepted answer, and
  // the folder text is selected so typing replaces it.
  Exchange(false);
  mFolderEdit->setFocus();
  mFolderEdit->selectAll();
}

void CCompareDlg::Browse() {
  platform::FileQuestion question;
  question.kind = platform::FileQuestion::Kind::Folder;
  question.caption = platform::TranslateResource(display::kCompareCaption);
  question.dialogName = "compareFolderDialog";
  // The field's text goes to the question in the file system's encoding and the answer is decoded
  // back; an empty answer leaves the field as it was.
  question.directory = QFile::encodeName(mFolderEdit->text()).toStdString();
  const std::string chosen = mPrompts.AskFilePath(question);
  if (!chosen.empty()) mFolderEdit->setText(QFile::decodeName(chosen.c_str()));
}

void CCompareDlg::accept() {
  // A failed exchange keeps the dialog open.
  if (!Exchange(true)) return;
  QDialog::accept();
}
