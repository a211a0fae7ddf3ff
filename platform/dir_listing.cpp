/*
 * Lists folders and roots in the bracketed entry format and strips the brackets back off, with
 * thin wrappers over the current directory and the home folder that the folder browsing code moves
 * through.
 */
#include "platform/dir_listing.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

std::vector<std::string> ListSubfolders(const std::string& dir) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  // An unreadable folder gives an empty list, without even "[..]".
  if (!d) return {};
  while (const dirent* e = readdir(d.get())) {
    const std::string name = e->d_name;
    // The dot test also drops the "." and ".." entries readdir returns; "[..]" is added back
    // below.
    if (name.empty() || name[0] == '.') continue;
    const std::string path = dir + (dir.ends_with('/') ? "" : "/") + name;
    struct stat st {};
    // stat follows symbolic links, so a link to a folder is listed as a folder.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = strcasecmp(a.c_str(), b.c_str());
    // Names equal but for case fall back to byte order, so "Logs" sorts before "logs" every time.
    return c != 0 ? c < 0 : a < b;
  });
  std::vector<std::string> out;
  if (dir != "/") out.push_back("[..]");
  for (const auto& n : names) out.push_back("[" + n + "]");
  return out;
}

std::vector<std::string> ListRoots() {
  std::vector<std::string> out{"[-/-]"};
  const std::string home = HomeFolder();
  if (!home.empty() && home != "/") out.push_back("[-" + home + "-]");
  return out;
}

std::string TrimFolderEntry(std::string entry) {
  entry.erase(0, entry.find_first_not_of('['));
  while (!entry.empty() && entry.back() == ']') entry.pop_back();
  return entry;
}

std::string TrimDriveEntry(std::string entry) {
  entry.erase(0, std::min(entry.find_first_not_of('['), entry.size()));
  // "[-/-]" goes to "-/-]" here, then loses "]" and "-" from its end to leave "/".
  entry.erase(0, std::min(entry.find_first_not_of('-'), entry.size()));
  while (!entry.empty() && entry.back() == ']') entry.pop_back();
  while (!entry.empty() && entry.back() == '-') entry.pop_back();
  return entry;
}

std::string CurrentDirectory() {
  std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), free);
  return cwd ? std::string(cwd.get()) : std::string();
}

bool SetCurrentDirectory(const std::string& dir) { return !dir.empty() && chdir(dir.c_str()) == 0; }

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

}  // namespace platform
