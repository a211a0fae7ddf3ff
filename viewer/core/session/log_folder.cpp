/*
 * Classifies a path in three steps: it resolves the path with realpath, checks that the result is
 * a directory, and then tries to open the first data file inside it. At each failing step it
 * records errno and, after resolution, the resolved folder.
 */
#include "viewer/core/session/log_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "logformat/logformat.h"
#include "platform/regular_file.h"
#include "platform/unique_fd.h"

namespace viewer {

LogFolderLook LookAtLogFolder(const std::string& path) {
  LogFolderLook look;
  // realpath allocates its result with malloc, so std::free releases it. An empty path skips the
  // call and is reported as ENOENT.
  std::unique_ptr<char, decltype(&std::free)> real(path.empty() ? nullptr : ::realpath(path.c_str(), nullptr),
                                                   std::free);
  struct stat st {};
  if (!real || ::stat(real.get(), &st) != 0) {
    look.error = path.empty() ? ENOENT : errno;
    return look;
  }
  look.folder = real.get();
  if (!S_ISDIR(st.st_mode)) {
    look.kind = LogFolderLook::Kind::NotAFolder;
    return look;
  }
  std::string first = look.folder;
  // This avoids a doubled slash when the resolved folder is "/".
  if (!first.ends_with('/')) first += '/';
  first += logformat::kFirstDataFile;
  const platform::UniqueFd fd(platform::OpenRegularFileForReading(AT_FDCWD, first));
  if (!fd.Valid()) {
    look.error = errno;
    // errno is read right after the failed open. EACCES means NoAccess and any other error means
    // NoDataFile; a path that failed to resolve keeps Kind::Missing.
    look.kind = errno == EACCES ? LogFolderLook::Kind::NoAccess : LogFolderLook::Kind::NoDataFile;
    return look;
  }
  look.kind = LogFolderLook::Kind::LogFolder;
  return look;
}

}  // namespace viewer
