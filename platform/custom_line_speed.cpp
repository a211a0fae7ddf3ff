// Kept apart from the code that uses <termios.h>: the kernel's termios2
// header cannot be included together with the C library's.
#include "platform/custom_line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

bool SetCustomLineSpeed(int fd, int baudRate) {
  if (baudRate <= 0) return false;
  termios2 line{};
  if (::ioctl(fd, TCGETS2, &line) != 0) return false;
  line.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  line.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  line.c_ispeed = static_cast<speed_t>(baudRate);
  line.c_ospeed = static_cast<speed_t>(baudRate);
  int rc;
  do rc = ::ioctl(fd, TCSETS2, &line);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) return false;
  termios2 applied{};
  if (::ioctl(fd, TCGETS2, &applied) != 0) return false;
  const auto near = [baudRate](speed_t got) {
    return std::llabs(static_cast<long long>(got) - baudRate) * 50 <= baudRate;
  };
  return near(applied.c_ospeed) && near(applied.c_ispeed);
}

int ReadLineSpeed(int fd) {
  termios2 line{};
  if (::ioctl(fd, TCGETS2, &line) != 0) return -1;
  return static_cast<int>(line.c_ospeed);
}

}  // namespace platform
