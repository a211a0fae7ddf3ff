/*
 * Loads a log folder through the viewer's session and reports each problem on stderr as one line
 * naming the path. It returns the document, the load result and an exit code. A calendar error
 * thrown by Open and every folder look other than LogFolder end the load early. After that, the
 * load outcome picks the exit code, and on a complete load TellUnreadFiles names any numbered data
 * files above the one where the scan stopped. The progress bar is finished before these messages,
 * so they do not share its line.
 */
#include "tools/solvanta-cli/folder_load.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "logformat/logformat.h"
#include "platform/regular_file.h"
#include "platform/unique_fd.h"
#include "tools/solvanta-cli/progress_bar.h"
#include "tools/solvanta-cli/unread_files.h"
#include "viewer/core/session/viewer_session.h"

namespace solvanta_cli {
namespace {

std::string Joined(const std::string& folder, const std::string& name) {
  std::string path = folder;
  // A slash is added only when missing, so "a" and "a/" joined with "b" both give "a/b".
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

// The scan ends silently at the first numbered file that cannot be opened
// or has no date in its first line; numbered files above it are not read.
// Says so when there are any.
void TellUnreadFiles(const std::string& path, const std::string& folder, int end) {
  // end is the number of files loaded, so the data file numbered end is the first one the scan did
  // not take.
  const std::vector<int> unread = NumberedFilesAbove(folder, end);
  if (unread.empty()) return;
  const std::string last = logformat::DataFileName(end);
  std::string why;
  // The file is opened again only to learn why it ended the scan; errno is read right after a
  // failed open.
  const platform::UniqueFd fd(platform::OpenRegularFileForReading(AT_FDCWD, Joined(folder, last)));
  if (!fd.Valid()) {
    // ENOENT and EINVAL get plain words; any other errno is shown through strerror.
    why = errno == ENOENT ? "missing" : errno == EINVAL ? "not a regular file" : std::strerror(errno);
  } else {
    // An empty file does not end the scan; one that opens ends it only so.
    why = "no date in its first line";
  }
  std::fprintf(stderr, "solvanta-cli: %s: the scan ended at \"%s\" (%s); numbered files not read: %s\n",
               path.c_str(), last.c_str(), why.c_str(), NameRanges(unread).c_str());
}

}  // namespace

FolderLoad LoadFolder(const std::string& path) {
  FolderLoad load;
  // The loader's message is told on stderr with the file's name instead.
  platform::SilentPrompts prompts;
  ProgressBar bar;
  viewer::ViewerSession session(load.doc);
  viewer::ViewerSession::OpenResult opened;
  try {
    // On a calendar error, the bar is cleared before the message, and the count of files loaded
    // before the failing one is kept.
    opened = session.Open(path, prompts, bar.Callback());
  } catch (const viewer::LogCalendarError& e) {
    bar.Finish();
    load.result.filesLoaded = e.filesLoaded();
    std::fprintf(stderr, "solvanta-cli: %s: header date-time outside the calendar range (%s)\n",
                 Joined(path, e.file()).c_str(), e.what());
    load.exitCode = kExitCalendar;
    return load;
  }
  using Kind = viewer::LogFolderLook::Kind;
  // Each kind other than LogFolder returns kExitNoLog before load.result is filled in, so the
  // result keeps its default.
  switch (opened.look.kind) {
    case Kind::LogFolder:
      break;
    case Kind::Missing:
      std::fprintf(stderr, "solvanta-cli: %s: %s\n", path.c_str(), std::strerror(opened.look.error));
      load.exitCode = kExitNoLog;
      return load;
    case Kind::NotAFolder:
      std::fprintf(stderr, "solvanta-cli: %s: not a folder\n", path.c_str());
      load.exitCode = kExitNoLog;
      return load;
    case Kind::NoAccess:
      std::fprintf(stderr, "solvanta-cli: %s: permission denied\n", path.c_str());
      load.exitCode = kExitNoLog;
      return load;
    case Kind::NoDataFile:
      std::fprintf(stderr, "solvanta-cli: %s: not a log folder (no data file \"%s\" to read)\n", path.c_str(),
                   logformat::kFirstDataFile);
      load.exitCode = kExitNoLog;
      return load;
  }
  load.result = opened.load;
  const std::string& folder = opened.look.folder;
  bar.Finish();
  // Told, not fatal: the notes that could be read are used.
  if (const int unread = load.doc.m_runFiles.unreadNoteLines; unread > 0) {
    std::fprintf(stderr, "solvanta-cli: %s: %d line%s not read (not a time with its offset and a tab)\n",
                 Joined(path, logformat::kNotesFileName).c_str(), unread, unread == 1 ? "" : "s");
  }
  // A complete load keeps kExitOk. For the other outcomes the readings already loaded stay in doc,
  // and only the exit code changes.
  switch (load.result.outcome) {
    case viewer::LoadResult::Outcome::Complete:
      TellUnreadFiles(path, folder, load.result.filesLoaded);
      break;
    case viewer::LoadResult::Outcome::FormatError:
      std::fprintf(stderr, "solvanta-cli: %s: %s\n", viewer::kFormatErrorText,
                   Joined(path, load.result.failedFile).c_str());
      load.exitCode = kExitFormat;
      break;
    case viewer::LoadResult::Outcome::OutOfMemory:
      // The size of the file that did not fit is printed as unsigned long long, so it fits the
      // %llu conversion.
      std::fprintf(
          stderr,
          "solvanta-cli: %s: too large for the memory left (%llu bytes); the readings before it are used\n",
          Joined(path, load.result.failedFile).c_str(),
          static_cast<unsigned long long>(load.result.failedFileBytes));
      load.exitCode = kExitOutput;
      break;
    case viewer::LoadResult::Outcome::NotEntered:
      std::fprintf(stderr, "solvanta-cli: %s: cannot enter the folder\n", path.c_str());
      load.exitCode = kExitNoLog;
      break;
  }
  return load;
}

}  // namespace solvanta_cli
