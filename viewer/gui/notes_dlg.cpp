#include "viewer/gui/notes_dlg.h"

#include <QPushButton>
#include <cstdlib>

#include "platform/c_numbers.h"
#include "platform/calendar_time.h"
#include "platform/qt/dialog_units.h"
#include "platform/text_translation.h"
#include "viewer/resources/resource_ids.h"

namespace display {

std::string NoteListText(const logformat::Note& note, int64_t startMs) {
  std::string local = "--:--:--";
  platform::SystemTime t{};
  if (note.calendarMs >= 0 && platform::BreakDownLocal(note.calendarMs / 1000, t)) {
    local = platform::FormatC("%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
  }
  const int64_t from = note.calendarMs - startMs;
  const long long seconds = std::llabs(from) / 1000;
  return local +
         platform::FormatC("  (%s%lld:%02lld:%02lld)  ", from < 0 ? "-" : "", seconds / 3600,
                           seconds / 60 % 60, seconds % 60) +
         note.text;
}

}  // namespace display

namespace {
QString Id(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

CNotesDlg::CNotesDlg(const std::vector<logformat::Note>& notes, int64_t startMs, QWidget* parent)
    : QDialog(parent) {
  setObjectName(Id(display::IDD_NOTES));
  setWindowTitle(QString::fromStdString(platform::TranslateResource(display::kNotesCaption)));
  setFont(platform::DialogFont());
  const platform::DialogUnits du(font());
  setFixedSize(du.Size(320, 135));

  list_ = new QListWidget(this);
  list_->setObjectName(Id(display::IDC_NOTES_LIST));
  du.Place(list_, 7, 7, 250, 121);
  for (const logformat::Note& note : notes) {
    list_->addItem(QString::fromStdString(display::NoteListText(note, startMs)));
  }
  if (list_->count() > 0) list_->setCurrentRow(0);
  connect(list_, &QListWidget::itemActivated, this, [this] { accept(); });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(Id(display::IDOK));
  ok->setDefault(true);
  du.Place(ok, 263, 7, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CNotesDlg::accept);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(Id(display::IDCANCEL));
  cancel->setAutoDefault(false);
  du.Place(cancel, 263, 26, 50, 14);
  connect(cancel, &QPushButton::clicked, this, &CNotesDlg::reject);
  list_->setFocus();
}

void CNotesDlg::accept() {
  mSelected = list_->currentRow();
  QDialog::accept();
}
