#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Keeps fd when it is a regular file, now in blocking mode; else closes it.
int KeepRegular(int fd) {
  if (fd < 0) return -1;
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    const int error = statted ? EINVAL : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int OpenRegularFileForWriting(int folderFd, const std::string& name) {
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  // Without O_TRUNC first: a FIFO or device is checked before anything is done
  // to it. Emptied only once it is known to be a regular file.
  const int fd = KeepRegular(
      ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (fd < 0) {
    // A FIFO with no reader refuses a non-blocking writer with ENXIO.
    if (errno == ENXIO) errno = EINVAL;
    return -1;
  }
  // A second name for the file may lie outside the folder: it is not emptied.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_nlink > 1) {
    ::close(fd);
    errno = EMLINK;
    return -1;
  }
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int OpenRegularFileForReading(int folderFd, const std::string& name) {
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  return KeepRegular(::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

FileStart ReadFileStart(int folderFd, const std::string& name, size_t limit) {
  FileStart result;
  const int fd = OpenRegularFileForReading(folderFd, name);
  if (fd < 0) {
    result.status = errno == ENOENT ? FileStart::Status::Missing : FileStart::Status::Failed;
    return result;
  }
  // One byte past the limit tells a file of exactly limit bytes from a longer one.
  char chunk[65536];
  result.status = FileStart::Status::Read;
  for (;;) {
    const size_t room = limit + 1 - result.bytes.size();
    const ssize_t n = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.status = FileStart::Status::Failed;
      break;
    }
    if (n == 0) break;
    result.bytes.append(chunk, static_cast<size_t>(n));
    if (result.bytes.size() > limit) {
      result.bytes.resize(limit);
      result.cut = true;
      break;
    }
  }
  ::close(fd);
  return result;
}

}  // namespace platform
