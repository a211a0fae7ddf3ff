#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"

namespace platform {
namespace {

// Keeps fd when it is a regular file, now in blocking mode; else closes it.
int KeepRegular(UniqueFd fd) {
  if (!fd.Valid()) return -1;
  struct stat st {};
  const bool statted = ::fstat(fd.Get(), &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    if (statted) errno = EINVAL;
    return -1;
  }
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd.Release();
}

}  // namespace

int OpenRegularFileForWriting(int folderFd, const std::string& name) {
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  // Without O_TRUNC first: a FIFO or device is checked before anything is done
  // to it. Emptied only once it is known to be a regular file.
  UniqueFd fd(KeepRegular(UniqueFd(
      ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666))));
  if (!fd.Valid()) {
    // A FIFO with no reader refuses a non-blocking writer with ENXIO.
    if (errno == ENXIO) errno = EINVAL;
    return -1;
  }
  // A second name for the file may lie outside the folder: it is not emptied.
  struct stat st {};
  if (::fstat(fd.Get(), &st) == 0 && st.st_nlink > 1) {
    errno = EMLINK;
    return -1;
  }
  if (::ftruncate(fd.Get(), 0) != 0) return -1;
  return fd.Release();
}

int OpenRegularFileForReading(int folderFd, const std::string& name) {
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  return KeepRegular(UniqueFd(::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)));
}

FileStart ReadFileStart(int folderFd, const std::string& name, size_t limit) {
  FileStart result;
  const UniqueFd fd(OpenRegularFileForReading(folderFd, name));
  if (!fd.Valid()) {
    result.status = errno == ENOENT ? FileStart::Status::Missing : FileStart::Status::Failed;
    return result;
  }
  // One byte past the limit tells a file of exactly limit bytes from a longer one.
  char chunk[65536];
  result.status = FileStart::Status::Read;
  for (;;) {
    const size_t room = limit + 1 - result.bytes.size();
    const ssize_t n = ::read(fd.Get(), chunk, room < sizeof chunk ? room : sizeof chunk);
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
  return result;
}

}  // namespace platform
