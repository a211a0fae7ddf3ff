/*
 * Keeps a session's notes and appends each one at once to the notes file. A line that fails to
 * write is held in order, together with a shared descriptor of the folder it was meant for. Flush
 * then retries it in that folder even after SetFolder has moved on.
 */
#include "monitor/core/session/note_book.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/append_file.h"

namespace monitor {

void NoteBook::SetFolder(int folderFd, bool newRun) {
  // A descriptor of our own: the session may close or replace its one.
  folder_ = std::make_shared<platform::UniqueFd>(folderFd < 0 ? -1 : ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
  if (newRun) notes_.clear();
}

NoteBook::AddResult NoteBook::Add(int64_t calendarMs, const std::string& text) {
  std::string line = logformat::NoteText(text);
  if (line.empty()) return AddResult::Empty;
  std::string bytes = logformat::NoteLine(calendarMs, line);
  if (bytes.empty()) return AddResult::BadTime;
  notes_.push_back({calendarMs, std::move(line)});
  // Without a folder, the note gets a fresh descriptor of its own, and Flush stops at it with
  // EBADF.
  waiting_.push_back({folder_ ? folder_ : std::make_shared<platform::UniqueFd>(), std::move(bytes)});
  Flush();
  return AddResult::Added;
}

bool NoteBook::Flush() {
  while (!waiting_.empty()) {
    const WaitingNote& next = waiting_.front();
    if (!next.folder->Valid()) {
      errno = EBADF;
      return false;
    }
    if (!platform::AppendToOwnFile(next.folder->Get(), logformat::kNotesFileName, next.line)) return false;
    // A note is removed only after its append succeeds, so a failure leaves it first in line for
    // the next Flush.
    waiting_.erase(waiting_.begin());
  }
  return true;
}

std::vector<std::string> NoteBook::WaitingLines() const {
  std::vector<std::string> lines;
  for (const WaitingNote& w : waiting_) lines.push_back(w.line);
  return lines;
}

}  // namespace monitor
