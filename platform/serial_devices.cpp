#include "platform/serial_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/unique_fd.h"

namespace platform {
namespace {

// The names in folder that start with prefix, sorted.
std::vector<std::string> Names(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name.starts_with(prefix)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// ttyS2 before ttyS10: the names of one prefix by the number after it.
void SortByNumber(std::vector<std::string>& names, size_t prefixLength) {
  auto number = [prefixLength](const std::string& name) {
    return std::strtoul(name.c_str() + prefixLength, nullptr, 10);
  };
  std::stable_sort(names.begin(), names.end(),
                   [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
}

// The kernel makes a ttyS node for every possible port; only those with a
// UART behind them answer. One in use by another program counts.
bool PortAnswers(const std::string& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) return errno == EBUSY;
  serial_struct info{};
  if (::ioctl(fd.Get(), TIOCGSERIAL, &info) == 0) return info.type != PORT_UNKNOWN;
  termios t{};
  return ::tcgetattr(fd.Get(), &t) == 0;
}

}  // namespace

std::vector<std::string> ListSerialDevices(const std::string& devRoot) {
  std::vector<std::string> devices;
  const std::string byId = devRoot + "/serial/by-id/";
  for (const std::string& name : Names(byId, "")) {
    if (Exists(byId + name)) devices.push_back(byId + name);
  }
  for (const char* prefix : {"ttyUSB", "ttyACM"}) {
    std::vector<std::string> names = Names(devRoot, prefix);
    SortByNumber(names, std::char_traits<char>::length(prefix));
    for (const std::string& name : names) {
      if (Exists(devRoot + "/" + name)) devices.push_back(devRoot + "/" + name);
    }
  }
  std::vector<std::string> ports = Names(devRoot, "ttyS");
  SortByNumber(ports, 4);
  for (const std::string& name : ports) {
    if (PortAnswers(devRoot + "/" + name)) devices.push_back(devRoot + "/" + name);
  }
  return devices;
}

}  // namespace platform
