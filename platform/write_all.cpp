/*
 * Loops writes until every byte reaches a descriptor, and writes whole files by passing them to
 * ReplaceFile with the own-file rule.
 */
#include "platform/write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/replace_file.h"

namespace platform {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Any other error, and a write that takes zero bytes, returns false, so the loop cannot spin
    // without progress.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteNewFile(int folderFd, const std::string& name, std::string_view bytes) {
  return ReplaceFile(folderFd, name, bytes, TargetRule::OwnFile);
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
  return WriteNewFile(AT_FDCWD, path, bytes);
}

}  // namespace platform
