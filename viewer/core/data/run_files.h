#pragma once
#include <string>
#include <vector>

#include "logformat/limits_file.h"
#include "logformat/notes_file.h"
#include "platform/text_translation.h"

namespace viewer {

// What a log folder holds beside its data files: the notes entered during
// the run and the alarm limits in force at its start. A folder without
// either file gives no notes and no limits.
struct RunFiles {
  std::vector<logformat::Note> notes;  // in time order
  // Lines of "notes" that are neither a note nor blank, and so not shown.
  int unreadNoteLines = 0;
  logformat::AlarmLimits limits;
};

// Larger files are read this far only: a notes file is typed by hand, a
// limits file holds two lines.
inline constexpr size_t kRunFileLimit = size_t{16} << 20;

// Reads "notes" and "limits" in the folder open as dirFd; only regular
// files are opened. growing: the folder is being written, and a last notes
// line without its line feed is left for a later read rather than counted
// as unreadable.
RunFiles ReadRunFiles(int dirFd, bool growing);

// The note text for the status bar when some lines of "notes" were not
// read; the count follows.
inline constexpr const char* kUnreadNotesText =
    QUORREL_TR_NOOP("viewer::RunFiles", "Строк файла заметок не прочитано: ");

}  // namespace viewer
