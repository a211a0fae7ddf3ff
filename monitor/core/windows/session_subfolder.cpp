/*
 * Picks the next free session subfolder name for a day, and lists the folder entries it is picked
 * from. EntriesStartingWith reads a directory for names with the date prefix. ProposeSubfolder
 * scans those names for the highest letter and digit pair after the prefix and steps one past it.
 */
#include "monitor/core/windows/session_subfolder.h"

#include <dirent.h>

#include <cerrno>
#include <memory>

#include "platform/c_numbers.h"

namespace monitor {

std::string SessionDatePrefix(const platform::SystemTime& date) {
  return platform::FormatC("%02d%02d%02d", date.wYear % 100, date.wMonth, date.wDay);
}

SubfolderProposal ProposeSubfolder(const std::optional<std::vector<std::string>>& names,
                                   const platform::SystemTime& date) {
  if (!names) return {kSubfolderSearchFailed, false};
  const std::string prefix = SessionDatePrefix(date);
  bool any = false;
  // "A0" counts as taken as soon as any entry of the day exists.
  char letter = 'A';
  char digit = '0';
  for (const std::string& name : *names) {
    if (!name.starts_with(prefix)) continue;
    any = true;
    if (name.size() < 8) continue;
    // The six-character prefix is followed by the pair. A lower-case letter counts as its capital,
    // so a name ending "b3" counts as B3.
    const char l = name[6] >= 'a' && name[6] <= 'z' ? static_cast<char>(name[6] - 'a' + 'A') : name[6];
    const char d = name[7];
    if (l < 'A' || l > 'Z' || d < '0' || d > '9') continue;
    if (l > letter) {
      letter = l;
      digit = d;
    } else if (l == letter && d > digit) {
      digit = d;
    }
  }
  // An entry of the day with no valid pair still sets any, so the proposal then starts at A1
  // rather than A0.
  if (!any) return {prefix + "A0", true};
  if (letter == 'Z' && digit == '9') return {kNoSubfolderLeft, false};
  // The digit rolls into the next letter. For example, a highest pair of C9 gives D0 and C4 gives
  // C5, while Z9 was stopped just above.
  if (digit == '9') {
    digit = '0';
    ++letter;
  } else {
    ++digit;
  }
  return {prefix + letter + digit, true};
}

std::optional<std::vector<std::string>> EntriesStartingWith(const std::string& dir,
                                                            const std::string& prefix) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d) return std::nullopt;
  std::vector<std::string> names;
  for (;;) {
    // Cleared first, because readdir returns null both at the end and on an error; only errno
    // tells the two apart.
    errno = 0;
    const dirent* e = readdir(d.get());
    if (e == nullptr) {
      if (errno != 0) return std::nullopt;
      break;
    }
    std::string name = e->d_name;
    if (name.starts_with(prefix)) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace monitor
