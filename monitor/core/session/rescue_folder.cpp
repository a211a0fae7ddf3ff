/*
 * Writes unsaved readings into a fresh folder under the rescue root. RescueRoot picks the root,
 * MakeFolders creates it with its missing parents, MakeRescueFolder makes a new timestamped
 * subfolder, and a Recorder run fills it with data files numbered from 0000. Each failing step
 * stops with a message in the result, and readings written before a failure stay on the disk.
 */
#include "monitor/core/session/rescue_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "logformat/logformat.h"
#include "monitor/core/session/recorder.h"
#include "platform/local_clock.h"
#include "platform/unique_fd.h"
#include "platform/write_all.h"

namespace monitor {

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return {};
}

// Makes path and its missing parents, each new one 0700: the readings are
// the user's own.
bool MakeFolders(const std::string& path) {
  // Creates each prefix in turn: for "/a/b", slash starts at 2 and makes "/a", then becomes npos
  // and makes "/a/b". EEXIST is passed over, and the final stat checks that the whole path ended
  // up a folder and not a file.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "rescue-2026-12-17-054501", with "-2", "-3", ... when that is taken.
std::optional<std::string> MakeRescueFolder(const std::string& root, std::string& error) {
  const platform::SystemTime now = platform::Clock().Now();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "rescue-%04u-%02u-%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  // Tries up to 999 names. mkdir fails with EEXIST for a taken one, and any other error stops at
  // once.
  for (int n = 1; n < 1000; ++n) {
    std::string path = root + "/" + stamp;
    if (n > 1) {
      path += '-';  // not "-" + a temporary: GCC 12's -Wrestrict at -O3
      path += std::to_string(n);
    }
    if (::mkdir(path.c_str(), 0700) == 0) return path;
    if (errno != EEXIST) {
      error = path + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  error = root + ": no free folder name";
  return std::nullopt;
}

}  // namespace

std::string RescueRoot() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
    return std::string(state) + "/quorrel";
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/state/quorrel";
}

RescueResult RescueReadings(const ReadingBuffer& buffer, int32_t count, std::string_view comment) {
  RescueResult result;
  const std::string root = RescueRoot();
  if (root.empty()) {
    result.error = "no home folder for the rescue folder";
    return result;
  }
  if (!MakeFolders(root)) {
    result.error = root + ": " + std::strerror(errno);
    return result;
  }
  const std::optional<std::string> folder = MakeRescueFolder(root, result.error);
  if (!folder) return result;
  result.folder = *folder;
  const platform::UniqueFd folderFd(::open(folder->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd.Valid()) {
    result.error = *folder + ": " + std::strerror(errno);
    return result;
  }
  // Best effort: the readings matter, the comment only says what they are.
  (void)platform::WriteNewFile(folderFd.Get(), logformat::kCommentFileName, comment);

  int number = 0;
  const Recorder recorder(buffer);
  const Recorder::RunResult run = recorder.WriteRun(
      folderFd.Get(), count, std::nullopt,
      [&]() -> std::optional<std::string> {
        // Past the last numbered name, files go on as plain decimal numbers, so no reading is
        // refused a name.
        if (number > logformat::kMaxNumberedFile) return std::to_string(number);
        return logformat::DataFileName(number);
      },
      [&](int32_t) { ++number; });
  result.saved = run.saved;
  // With count 0 no file is written, and saved 0 equals count, so the rescue counts as complete.
  result.complete = run.saved == count;
  if (!result.complete) {
    result.error = *folder + "/" + logformat::DataFileName(number) + ": " + std::strerror(run.error);
  }
  return result;
}

}  // namespace monitor
