#include "viewer/core/data/run_files.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "viewer/core/data/text_file.h"

namespace viewer {
namespace {

// The file's content up to kRunFileLimit; false when it cannot be opened.
bool ReadAt(int dirFd, const char* name, std::string& out) {
  out.clear();
  InputFile file;
  if (!file.OpenAt(dirFd, name)) return false;
  char block[65536];
  while (out.size() < kRunFileLimit) {
    const ssize_t n = ::read(file.fd(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(block, static_cast<size_t>(n));
  }
  if (out.size() > kRunFileLimit) out.resize(kRunFileLimit);
  return true;
}

}  // namespace

RunFiles ReadRunFiles(int dirFd, bool growing) {
  RunFiles run;
  std::string content;
  if (ReadAt(dirFd, logformat::kNotesFileName, content)) {
    std::string_view text = content;
    // A line still being written (or cut by the size limit) is not a bad line.
    const bool cut = content.size() >= kRunFileLimit;
    if ((growing || cut) && !text.empty() && text.back() != '\n') {
      const size_t end = text.rfind('\n');
      text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    }
    logformat::NotesRead read = logformat::ParseNotes(text);
    run.notes = std::move(read.notes);
    run.unreadNoteLines = read.unreadLines;
  }
  if (ReadAt(dirFd, logformat::kLimitsFileName, content)) run.limits = logformat::ParseLimitsFile(content);
  return run;
}

}  // namespace viewer
