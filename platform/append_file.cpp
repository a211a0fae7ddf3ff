#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"
#include "platform/write_all.h"

namespace platform {
namespace {

bool Fail(int error) {
  errno = error;
  return false;
}

}  // namespace

bool AppendToOwnFile(int folderFd, const std::string& name, std::string_view bytes) {
  if (name.empty()) return Fail(ENOENT);
  // O_EXCL first, to know whether the folder's entry is new and must be synced.
  bool created = true;
  UniqueFd file(::openat(folderFd, name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!file.Valid()) {
    if (errno != EEXIST) return false;
    created = false;
    // Non-blocking, so that a FIFO at the name does not hold us up.
    file.Reset(::openat(folderFd, name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
      // A FIFO with no reader refuses a non-blocking writer with ENXIO.
      return Fail(errno == ENXIO ? EINVAL : errno);
    }
  }
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return Fail(EINVAL);
  if (st.st_nlink > 1) return Fail(EMLINK);
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);

  errno = 0;
  if (!WriteAll(file.Get(), bytes)) {
    const int error = errno != 0 ? errno : EIO;
    // What went in of these bytes goes again; the lines before stay. The
    // write's own error is the one told, whether or not the cut worked.
    if (::ftruncate(file.Get(), st.st_size) != 0) return Fail(error);
    return Fail(error);
  }
  if (::fdatasync(file.Get()) != 0) return false;
  if (created) {
    const UniqueFd folder(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid() && ::fsync(folder.Get()) != 0) return false;
  }
  return true;
}

}  // namespace platform
