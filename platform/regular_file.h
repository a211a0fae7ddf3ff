#pragma once
#include <cstddef>
#include <string>

// Opening files that another user may have prepared in a shared folder: only
// regular files are read or written, a symbolic link as the last path element
// is never followed, and opening never waits (a FIFO with no writer or
// reader, a device).
namespace platform {

// Opens name, relative to the folder held open as folderFd (AT_FDCWD: the
// current folder), for writing: created when missing (mode 0666 before the
// umask), emptied otherwise. -1 with errno set when it cannot be, ELOOP for a
// symbolic link in the way, EINVAL for anything that is not a regular file
// and EMLINK for a file with other hard links; such a file is left as it was.
int OpenRegularFileForWriting(int folderFd, const std::string& name);

// Opens name for reading, blocking reads as usual; -1 with errno set when it
// cannot be opened, ENOENT when missing, EINVAL when it is not a regular file.
// Symbolic links are followed: reading does not change the target.
int OpenRegularFileForReading(int folderFd, const std::string& name);

struct FileStart {
  enum class Status { Read, Missing, Failed };
  Status status = Status::Failed;
  std::string bytes;  // at most the limit's bytes from the start
  bool cut = false;   // the file holds more than the limit
};

// The first limit bytes of a regular file; Failed when it is not one or a
// read fails.
FileStart ReadFileStart(int folderFd, const std::string& name, size_t limit);

}  // namespace platform
