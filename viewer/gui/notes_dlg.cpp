/*
 * Shows a log's notes as one list line each, built by NoteListText, with the first row
 * preselected. OK, or activating a row (double click or Enter), goes through accept, which records
 * the current row in mSelected before closing.
 */
#include "viewer/gui/notes_dlg.h"

#include <QPushButton>
#include <cstdlib>

#include "platform/c_numbers.h"
#include "platform/calendar_time.h"
#include "platform/qt/dialog_builder.h"
#include "viewer/resources/resource_ids.h"

namespace display {

std::string NoteListText(const logformat::Note& note, int64_t startMs) {
  std::string local = "--:--:--";
  platform::SystemTime t{};
  // calendarMs is in milliseconds; BreakDownLocal takes seconds. A negative time, or a failed
  // breakdown, keeps the "--:--:--" placeholder.
  if (note.calendarMs >= 0 && platform::BreakDownLocal(note.calendarMs / 1000, t)) {
    local = platform::FormatC("%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
  }
  // Example: a note 312000 ms before startMs gives from = -312000 and seconds = 312, so the line
  // shows "(-0:05:12)".
  const int64_t from = note.calendarMs - startMs;
  const long long seconds = std::llabs(from) / 1000;
  return local +
         platform::FormatC("  (%s%lld:%02lld:%02lld)  ", from < 0 ? "-" : "", seconds / 3600,
                           seconds / 60 % 60, seconds % 60) +
         note.text;
}

}  // namespace display

CNotesDlg::CNotesDlg(const std::vector<logformat::Note>& notes, int64_t startMs, QWidget* parent)
    : QDialog(parent) {
  const platform::DialogControls controls = platform::BuildDialog(this, display::resources::kNotesDialog);
  mList = controls.Get<QListWidget>(display::IDC_NOTES_LIST);
  for (const logformat::Note& note : notes) {
    mList->addItem(QString::fromStdString(display::NoteListText(note, startMs)));
  }
  // With no notes there is no current row, so accept stores -1.
  if (mList->count() > 0) mList->setCurrentRow(0);
  connect(mList, &QListWidget::itemActivated, this, [this] { accept(); });
  mList->setFocus();
}

void CNotesDlg::accept() {
  // The rows were added in the order of notes, so the row number is the note's index.
  mSelected = mList->currentRow();
  QDialog::accept();
}
