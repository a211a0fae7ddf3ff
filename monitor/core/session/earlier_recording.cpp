#include "monitor/core/session/earlier_recording.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "logformat/header_line.h"
#include "logformat/limits_file.h"
#include "logformat/logformat.h"
#include "logformat/notes_file.h"
#include "platform/c_numbers.h"
#include "platform/calendar_time.h"
#include "platform/scope_guard.h"
#include "platform/unique_fd.h"

namespace monitor {

namespace {

bool IsNumberedName(const std::string& name) {
  return name.size() == 4 && name.find_first_not_of("0123456789") == std::string::npos;
}

std::string Reason(int error) {
  std::string text = ": ";  // appended, not added: GCC 12's -Wrestrict at -O3
  text += std::strerror(error);
  return text;
}

// The names to move, sorted; nullopt (errno set) when the folder cannot be listed.
std::optional<std::vector<std::string>> RecordingFiles(int folderFd) {
  platform::UniqueFd folder(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* const listing = folder.Valid() ? ::fdopendir(folder.Get()) : nullptr;
  if (listing == nullptr) return std::nullopt;
  folder.Release();  // closed with the listing
  const platform::ScopeGuard closeListing([listing] { ::closedir(listing); });
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    // The run's notes and limits go with its data files: they would be read
    // as the new run's.
    if (IsNumberedName(name) || name == logformat::kCommentFileName || name == logformat::kNotesFileName ||
        name == logformat::kLimitsFileName)
      names.push_back(name);
  }
  if (errno != 0) return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string PreviousFolderName(const platform::SystemTime& t) {
  return platform::FormatC("%s%04u-%02u-%02u_%02u-%02u-%02u", kPreviousFolderPrefix, unsigned{t.wYear},
                           unsigned{t.wMonth}, unsigned{t.wDay}, unsigned{t.wHour}, unsigned{t.wMinute},
                           unsigned{t.wSecond});
}

std::optional<platform::SystemTime> EarlierRecordingStart(int folderFd) {
  const platform::UniqueFd file(
      ::openat(folderFd, logformat::kFirstDataFile, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!file.Valid() || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  char head[128] = {};
  const ssize_t n = ::read(file.Get(), head, sizeof head - 1);
  if (n > 0) {
    std::string_view line(head, static_cast<size_t>(n));
    line = line.substr(0, line.find_first_of("\r\n"));
    const std::optional<platform::SystemTime> start =
        logformat::ParseHeaderLine(logformat::TrimLeadingBlanks(line));
    if (start && start->wMonth >= 1 && start->wMonth <= 12 && start->wDay >= 1 && start->wDay <= 31 &&
        start->wHour < 24 && start->wMinute < 60 && start->wSecond < 61) {
      return start;
    }
  }
  // A header that cannot be read: when the file was last written.
  platform::SystemTime t{};
  if (!platform::BreakDownLocal(st.st_mtim.tv_sec, t)) return platform::SystemTime{};
  return t;
}

MoveAsideResult MoveEarlierRecording(int folderFd) {
  MoveAsideResult result;
  const std::optional<std::vector<std::string>> names = RecordingFiles(folderFd);
  if (!names) {
    // Built apart and moved in: GCC 12 takes "." + a temporary, or a literal
    // assigned here, for an overlapping copy at -O3 (-Wrestrict).
    std::string failure(1, '.');
    failure += Reason(errno);
    result.failure = std::move(failure);
    return result;
  }

  const std::string base =
      PreviousFolderName(EarlierRecordingStart(folderFd).value_or(platform::SystemTime{}));
  for (int attempt = 1;; ++attempt) {
    const std::string name = attempt == 1 ? base : base + platform::FormatC("-%d", attempt);
    if (::mkdirat(folderFd, name.c_str(), 0777) == 0) {
      result.subfolder = name;
      break;
    }
    if (errno != EEXIST || attempt >= 1000) {
      result.failure = name + Reason(errno);
      return result;
    }
  }

  std::vector<std::string> moved;
  for (const std::string& name : *names) {
    const std::string target = result.subfolder + "/" + name;
    // RENAME_NOREPLACE is not needed: the subfolder is new and empty.
    if (::renameat(folderFd, name.c_str(), folderFd, target.c_str()) == 0) {
      moved.push_back(name);
      continue;
    }
    if (errno == ENOENT) continue;  // gone meanwhile
    result.failure = name + Reason(errno);
    // Put back what moved, so that the folder is as it was.
    for (const std::string& back : moved) {
      ::renameat(folderFd, (result.subfolder + "/" + back).c_str(), folderFd, back.c_str());
    }
    ::unlinkat(folderFd, result.subfolder.c_str(), AT_REMOVEDIR);  // only when empty again
    return result;
  }
  return result;
}

}  // namespace monitor
