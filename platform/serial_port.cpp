#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/custom_line_speed.h"
#include "platform/text_translation.h"

namespace platform {
namespace {

// Pause after a failed or hung-up read: short enough that a stop request is
// still seen well within the 500 ms read time-out.
constexpr long kErrorPauseNs = 100'000'000;
// The longest a read waits for the line; a stop request is seen within it.
constexpr int kReadTimeoutMs = 500;

std::optional<speed_t> LineSpeed(int baudRate) {
  switch (baudRate) {
    case 50:
      return B50;
    case 75:
      return B75;
    case 110:
      return B110;
    case 134:
      return B134;
    case 150:
      return B150;
    case 200:
      return B200;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 1800:
      return B1800;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
#ifdef B460800
    case 460800:
      return B460800;
#endif
#ifdef B500000
    case 500000:
      return B500000;
#endif
#ifdef B576000
    case 576000:
      return B576000;
#endif
#ifdef B921600
    case 921600:
      return B921600;
#endif
#ifdef B1000000
    case 1000000:
      return B1000000;
#endif
#ifdef B1152000
    case 1152000:
      return B1152000;
#endif
#ifdef B1500000
    case 1500000:
      return B1500000;
#endif
#ifdef B2000000
    case 2000000:
      return B2000000;
#endif
#ifdef B2500000
    case 2500000:
      return B2500000;
#endif
#ifdef B3000000
    case 3000000:
      return B3000000;
#endif
#ifdef B3500000
    case 3500000:
      return B3500000;
#endif
#ifdef B4000000
    case 4000000:
      return B4000000;
#endif
    default:
      return std::nullopt;
  }
}

int Retry(int (*call)(int, int, const termios*), int fd, int action, const termios* t) {
  int rc;
  do rc = call(fd, action, t);
  while (rc != 0 && errno == EINTR);
  return rc;
}

void PauseAfterError() {
  timespec pause{0, kErrorPauseNs};
  nanosleep(&pause, nullptr);
}

}  // namespace

bool IsLineSpeed(int baudRate) {
  return LineSpeed(baudRate).has_value() || (baudRate >= kMinLineSpeed && baudRate <= kMaxLineSpeed);
}

std::string SerialDevicePath(int portNumber, const std::string& chosen) {
  const std::string variable = "QUORREL_COM" + std::to_string(portNumber);
  if (const char* device = std::getenv(variable.c_str()); device != nullptr && *device != '\0') {
    return device;
  }
  if (!chosen.empty()) return chosen;
  return "/dev/ttyS" + std::to_string(static_cast<long long>(portNumber) - 1);
}

std::string SerialOpenReason(const std::string& device, int error) {
  std::string reason = device + ": " + std::strerror(error);
  if (error == EACCES || error == EPERM) {
    reason +=
        platform::Translate("platform::SerialPort",
                            "\nДобавьте пользователя в группу dialout (sudo usermod -a -G dialout $USER) и "
                            "войдите в систему заново.");
  } else if (error == EBUSY) {
    reason += platform::Translate("platform::SerialPort", "\nПорт занят другой программой.");
  }
  return reason;
}

SerialPort::~SerialPort() { Close(); }

void SerialPort::Close() {
  if (fd_.Valid()) {
    // The exclusive flag belongs to the terminal, not to this descriptor, and
    // on a pseudo-terminal the terminal outlives our close: give it back.
    (void)::ioctl(fd_.Get(), TIOCNXCL);
    fd_.Reset();
  }
}

SerialOpenStep SerialPort::Reopen() {
  if (device_.empty()) return SerialOpenStep::kOpen;
  return Open(device_, baudRate_);
}

SerialOpenStep SerialPort::Open(const std::string& device, int baudRate) {
  Close();
  lost_ = false;
  error_ = 0;
  device_ = device;
  baudRate_ = baudRate;
  // Non-blocking for good: the open does not wait for a carrier, and reads
  // wait in poll only, up to the time-out (Read).
  int opened;
  do opened = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  while (opened < 0 && errno == EINTR);
  if (opened < 0) {
    error_ = errno;
    return SerialOpenStep::kOpen;
  }

  UniqueFd port(opened);
  const int fd = port.Get();
  bool exclusive = false;
  auto fail = [&](SerialOpenStep step) {
    error_ = errno != 0 ? errno : EINVAL;
    if (exclusive) (void)::ioctl(fd, TIOCNXCL);
    port.Reset();
    return step;
  };

  errno = 0;
  termios line{};
  if (!::isatty(fd) || ::tcgetattr(fd, &line) != 0) return fail(SerialOpenStep::kBuildSettings);
  // Exclusive use: further opens of the device fail until we close it.
  if (::ioctl(fd, TIOCEXCL) != 0) return fail(SerialOpenStep::kOpen);
  exclusive = true;

  if (!IsLineSpeed(baudRate)) {
    errno = EINVAL;
    return fail(SerialOpenStep::kBuildSettings);
  }
  // Speeds without a Bnnn constant are set apart, after the other settings.
  const std::optional<speed_t> standard = LineSpeed(baudRate);
  const speed_t speed = standard.value_or(B38400);
  // Raw 8 data bits, no parity, 1 stop bit, no flow control, modem lines ignored.
  ::cfmakeraw(&line);
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  line.c_cflag |= CS8 | CLOCAL | CREAD;
  line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  line.c_cc[VMIN] = 1;
  line.c_cc[VTIME] = 0;
  if (::cfsetispeed(&line, speed) != 0 || ::cfsetospeed(&line, speed) != 0) {
    return fail(SerialOpenStep::kBuildSettings);
  }

  // tcsetattr succeeds when any part took effect; read back to be sure the speed did.
  termios applied{};
  if (Retry(::tcsetattr, fd, TCSANOW, &line) != 0 || ::tcgetattr(fd, &applied) != 0 ||
      ::cfgetispeed(&applied) != speed || ::cfgetospeed(&applied) != speed) {
    return fail(SerialOpenStep::kApplySettings);
  }
  if (!standard) {
    // Read back, so that the time-out step below keeps the speed's marker bits.
    if (!SetCustomLineSpeed(fd, baudRate) || ::tcgetattr(fd, &line) != 0) {
      return fail(SerialOpenStep::kApplySettings);
    }
  }
  // DTR and RTS are not used: drop them. Lines without modem control refuse; that is fine.
  int modemLines = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd, TIOCMBIC, &modemLines);

  // A one-byte read returns as soon as a byte is there, or after 500 ms of silence.
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 5;
  if (Retry(::tcsetattr, fd, TCSANOW, &line) != 0 || ::tcgetattr(fd, &applied) != 0 ||
      applied.c_cc[VMIN] != 0 || applied.c_cc[VTIME] != 5) {
    return fail(SerialOpenStep::kSetTimeouts);
  }

  (void)::tcflush(fd, TCIOFLUSH);
  fd_ = std::move(port);
  return SerialOpenStep::kNone;
}

int SerialPort::ReadByte(uint8_t& byte) { return Read(&byte, 1); }

int SerialPort::Read(uint8_t* buffer, size_t capacity) {
  if (!fd_.Valid()) {
    PauseAfterError();
    return 0;
  }
  // Waiting is poll's alone, bounded whatever the device does with the
  // terminal's read time-out (a pseudo-terminal's master side ignores it):
  // the descriptor stays non-blocking, so a read never waits.
  pollfd p{fd_.Get(), POLLIN, 0};
  const int ready = ::poll(&p, 1, kReadTimeoutMs);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return 0;
  if (ready > 0 && (p.revents & POLLIN) != 0) {
    const ssize_t n = ::read(fd_.Get(), buffer, capacity);
    if (n > 0) return static_cast<int>(n);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  }
  // A line that has hung up (a vanished USB adapter, the other end of a
  // pseudo-terminal closed) or fails: it stays that way for this
  // descriptor, and would otherwise be read again and again.
  if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL | POLLIN)) == 0) return 0;
  lost_ = true;
  PauseAfterError();
  return 0;
}

}  // namespace platform
