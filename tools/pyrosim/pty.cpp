/*
 * Opens a pseudo-terminal pair for the simulator, writes to its master with a bounded wait, and
 * keeps a symbolic link pointing at the slave. Open closes any earlier pair first and stores the
 * new master and slave path only after the slave is in raw mode, so a failed Open leaves the
 * master closed. WriteAll depends on the master being non-blocking. PointLink never replaces
 * anything but a symbolic link, and RemoveLinkTo removes one only when it still points at the
 * given target.
 */
#include "tools/pyrosim/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pyrosim {

bool PseudoTerminal::Open(std::string& error) {
  Close();
  platform::UniqueFd master(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!master.Valid()) {
    error = std::string("posix_openpt: ") + std::strerror(errno);
    return false;
  }
  char name[128];
  // The slave cannot be opened until grantpt and unlockpt succeed; ptsname_r then writes the
  // slave's path into name.
  if (grantpt(master.Get()) != 0 || unlockpt(master.Get()) != 0 ||
      ptsname_r(master.Get(), name, sizeof name) != 0) {
    error = std::string("pseudo-terminal set-up: ") + std::strerror(errno);
    return false;
  }
  // Raw mode on the slave side; the setting stays after this descriptor closes.
  const platform::UniqueFd slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  termios mode{};
  if (!slave.Valid() || tcgetattr(slave.Get(), &mode) != 0) {
    error = std::string("opening ") + name + ": " + std::strerror(errno);
    return false;
  }
  cfmakeraw(&mode);
  tcsetattr(slave.Get(), TCSANOW, &mode);
  master_ = std::move(master);
  slavePath_ = name;
  return true;
}

void PseudoTerminal::Close() { master_.Reset(); }

bool PseudoTerminal::WriteAll(std::string_view bytes, int timeoutMs) {
  if (!master_.Valid()) return false;
  while (!bytes.empty()) {
    // The master is non-blocking, so a full line returns EAGAIN here instead of hanging. Short
    // writes drop what went out and loop, and a zero or EAGAIN falls through to poll.
    const ssize_t n = ::write(master_.Get(), bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd p{master_.Get(), POLLOUT, 0};
    // A timeout or a poll error returns false, and some bytes may already have gone out.
    if (::poll(&p, 1, timeoutMs) <= 0 || (p.revents & POLLOUT) == 0) return false;
  }
  return true;
}

bool PointLink(const std::string& link, const std::string& target, std::string& error) {
  struct stat st {};
  if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    error = link + " exists and is not a symbolic link";
    return false;
  }
  // The new link is made under a temporary name and renamed over link, so anyone resolving link
  // sees either the old target or the new one, never no link. The pid keeps two simulators from
  // sharing a temporary name.
  const std::string temporary = link + ".new." + std::to_string(::getpid());
  ::unlink(temporary.c_str());
  if (::symlink(target.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), link.c_str()) != 0) {
    error = "cannot make the link " + link + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

void RemoveLinkTo(const std::string& link, const std::string& target) {
  char buffer[4096];
  // readlink writes no terminating null, and a result that fills the whole buffer may be cut
  // short, so only a target that fits is compared.
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  if (n > 0 && static_cast<size_t>(n) < sizeof buffer &&
      std::string(buffer, static_cast<size_t>(n)) == target) {
    ::unlink(link.c_str());
  }
}

}  // namespace pyrosim
