#include "tools/solvanta-cli/folder_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "logformat/logformat.h"
#include "platform/dir_listing.h"
#include "tools/solvanta-cli/progress_bar.h"
#include "viewer/data/text_file.h"

namespace solvanta_cli {
namespace {

// Returns to the directory current at construction when it goes.
class StartDirectory {
 public:
  StartDirectory() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~StartDirectory() {
    if (fd_ >= 0) {
      if (::fchdir(fd_) != 0) std::perror("solvanta-cli: cannot return to the start directory");
      ::close(fd_);
    }
  }
  StartDirectory(const StartDirectory&) = delete;
  StartDirectory& operator=(const StartDirectory&) = delete;

 private:
  int fd_;
};

std::string Joined(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

}  // namespace

FolderLoad LoadFolder(const std::string& path) {
  FolderLoad load;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), std::free);
  struct stat st {};
  if (!real || ::stat(real.get(), &st) != 0) {
    std::fprintf(stderr, "solvanta-cli: %s: %s\n", path.c_str(), std::strerror(errno));
    load.exitCode = kExitNoLog;
    return load;
  }
  if (!S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "solvanta-cli: %s: not a folder\n", path.c_str());
    load.exitCode = kExitNoLog;
    return load;
  }
  const std::string folder = real.get();
  if (!viewer::CanOpenForReading(Joined(folder, logformat::kFirstDataFile))) {
    std::fprintf(stderr, "solvanta-cli: %s: not a log folder (no data file \"%s\" to read)\n",
                 path.c_str(), logformat::kFirstDataFile);
    load.exitCode = kExitNoLog;
    return load;
  }

  // realpath gives an absolute path without a trailing "/", or "/" itself.
  const std::string_view whole = folder;
  const size_t slash = whole.rfind('/');
  const std::string parent(slash == 0 ? whole.substr(0, 1) : whole.substr(0, slash));
  // The root itself is loaded as "." from "/".
  const std::string name(slash + 1 < whole.size() ? whole.substr(slash + 1) : ".");

  StartDirectory back;
  if (!platform::SetCurrentDirectory(parent)) {
    std::fprintf(stderr, "solvanta-cli: %s: %s\n", parent.c_str(), std::strerror(errno));
    load.exitCode = kExitNoLog;
    return load;
  }
  // The loader's message is told on stderr with the file's name instead.
  platform::SilentPrompts prompts;
  ProgressBar bar;
  try {
    load.result = viewer::LoadLogFolder(name, load.doc, prompts, bar.Callback());
  } catch (const viewer::LogCalendarError& e) {
    bar.Finish();
    load.result.filesLoaded = e.filesLoaded();
    std::fprintf(stderr,
                 "solvanta-cli: %s: header date-time outside the calendar range (%s)\n",
                 Joined(path, e.file()).c_str(), e.what());
    load.exitCode = kExitCalendar;
    return load;
  }
  bar.Finish();
  switch (load.result.outcome) {
    case viewer::LoadResult::Outcome::Complete:
      break;
    case viewer::LoadResult::Outcome::FormatError:
      std::fprintf(stderr, "solvanta-cli: %s: %s\n", viewer::kFormatErrorText,
                   Joined(path, load.result.failedFile).c_str());
      load.exitCode = kExitFormat;
      break;
    case viewer::LoadResult::Outcome::NotEntered:
      std::fprintf(stderr, "solvanta-cli: %s: cannot enter the folder\n", path.c_str());
      load.exitCode = kExitNoLog;
      break;
  }
  return load;
}

}  // namespace solvanta_cli
