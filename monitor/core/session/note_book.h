#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logformat/notes_file.h"
#include "platform/unique_fd.h"

namespace monitor {

// The notes of a session: each one stamped when it was entered and appended
// at once to the "notes" file of its log folder (logformat/notes_file.h),
// apart from the data files and their saves. A note that cannot be written
// is kept in memory, in order, and tried again into the same folder at the
// next Flush; it is never dropped while the program runs.
class NoteBook {
 public:
  // The folder that notes added from now on go to (held by its own
  // descriptor, so a later folder change leaves waiting notes where they
  // belong). newRun: the notes shown so far belong to another run and go.
  void SetFolder(int folderFd, bool newRun);

  enum class AddResult {
    Added,    // kept; written, or waiting when Waiting() says so
    Empty,    // nothing left of the text once made one line
    BadTime,  // the moment has no local date-time (outside 1970 to 3000)
  };
  // Stamps nothing itself: calendarMs is the moment the note was entered.
  // The text is made one line (logformat::NoteText). Then writes what waits,
  // this note last.
  AddResult Add(int64_t calendarMs, const std::string& text);

  // Writes the waiting notes in order, stopping at the first that fails.
  // True when none waits any more; false with errno set otherwise.
  bool Flush();

  size_t Waiting() const { return waiting_.size(); }
  // The lines that could not be written yet, oldest first.
  std::vector<std::string> WaitingLines() const;
  // The notes of the run, written or waiting, in the order entered.
  const std::vector<logformat::Note>& Notes() const { return notes_; }

 private:
  struct WaitingNote {
    std::shared_ptr<platform::UniqueFd> folder;
    std::string line;
  };
  std::shared_ptr<platform::UniqueFd> folder_;
  std::vector<WaitingNote> waiting_;
  std::vector<logformat::Note> notes_;
};

}  // namespace monitor
