#include "viewer/gui/compare_dlg.h"

#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>

#include "platform/qt/dialog_units.h"
#include "platform/qt/exchange.h"
#include "platform/text_translation.h"
#include "viewer/resources/resource_ids.h"

namespace {
QString Id(int id) { return QStringLiteral("id%1").arg(id); }
// A text of the viewer's resources in the user's language.
QString Text(const char* text) { return QString::fromStdString(platform::TranslateResource(text)); }
}  // namespace

CCompareDlg::CCompareDlg(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  setObjectName(Id(display::IDD_COMPARE));
  setWindowTitle(Text(display::kCompareCaption));
  setFont(platform::DialogFont());
  platform::FrameGroupBoxTitles(this);
  const platform::DialogUnits du(font());
  setFixedSize(du.Size(246, 100));

  auto* box = new QGroupBox(Text(display::kCompareAlignBox), this);
  du.Place(box, 7, 38, 176, 55);

  auto* label = new QLabel(Text(display::kCompareFolderLabel), this);
  du.Place(label, 7, 7, 176, 8);
  folder_ = new QLineEdit(this);
  folder_->setObjectName(Id(display::IDC_COMPARE_FOLDER));
  label->setBuddy(folder_);
  du.Place(folder_, 7, 18, 176, 14);
  browse_ = new QPushButton(Text(display::kCompareBrowseText), this);
  browse_->setObjectName(Id(display::IDC_COMPARE_BROWSE));
  browse_->setAutoDefault(false);
  du.Place(browse_, 189, 18, 50, 14);
  connect(browse_, &QPushButton::clicked, this, &CCompareDlg::Browse);

  atStart_ = new QRadioButton(Text(display::kAlignStartText), this);
  atStart_->setObjectName(Id(display::IDC_ALIGN_START));
  du.Place(atStart_, 14, 52, 120, 10);
  atCrossing_ = new QRadioButton(Text(display::kAlignCrossingText), this);
  atCrossing_->setObjectName(Id(display::IDC_ALIGN_CROSSING));
  du.Place(atCrossing_, 14, 70, 125, 10);
  temperature_ = new QLineEdit(this);
  temperature_->setObjectName(Id(display::IDC_ALIGN_TEMP));
  du.Place(temperature_, 141, 68, 36, 14);
  // Typing a temperature means aligning at it.
  connect(temperature_, &QLineEdit::textEdited, this, [this] { atCrossing_->setChecked(true); });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(Id(display::IDOK));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  du.Place(ok, 189, 60, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CCompareDlg::accept);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(Id(display::IDCANCEL));
  cancel->setAutoDefault(false);
  du.Place(cancel, 189, 79, 50, 14);
  connect(cancel, &QPushButton::clicked, this, &CCompareDlg::reject);

  setTabOrder(folder_, browse_);
  setTabOrder(browse_, atStart_);
  setTabOrder(atStart_, atCrossing_);
  setTabOrder(atCrossing_, temperature_);
  setTabOrder(temperature_, ok);
  setTabOrder(ok, cancel);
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
  const QString start = folder_->text().isEmpty() ? QString() : folder_->text();
  const QString chosen = QFileDialog::getExistingDirectory(this, Text(display::kCompareCaption), start);
  if (!chosen.isEmpty()) folder_->setText(chosen);
}

void CCompareDlg::accept() {
  if (!Exchange(true)) return;
  QDialog::accept();
}
