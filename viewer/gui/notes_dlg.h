#pragma once
#include <QDialog>
#include <QListWidget>
#include <cstdint>
#include <vector>

#include "logformat/notes_file.h"

// View › Notes: the notes of the log in time order, each with its local
// time and its time from the log's start; OK (or a double click, or Enter)
// goes to the one selected.
class CNotesDlg : public QDialog {
  Q_OBJECT

 public:
  // startMs: the log's start in calendar milliseconds.
  CNotesDlg(const std::vector<logformat::Note>& notes, int64_t startMs, QWidget* parent = nullptr);

  // The note chosen with OK; -1 before.
  int mSelected = -1;
  QListWidget* List() const { return mList; }

 public slots:
  void accept() override;

 private:
  QListWidget* mList = nullptr;
};

namespace display {
// "14:12:21  (0:05:12)  text": the note's local time and its time from the
// log's start (negative before it).
std::string NoteListText(const logformat::Note& note, int64_t startMs);
}  // namespace display
