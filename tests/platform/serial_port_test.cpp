#include "platform/serial_port.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/custom_line_speed.h"
#include "tests/support/cpu_time.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pty.h"

namespace {

using platform::SerialOpenStep;
using platform::SerialPort;
using testing_support::CpuSeconds;
using testing_support::ScopedEnvVar;
using testing_support::TempDir;
using testing_support::TestPty;

TEST(SerialDevicePath, EnvironmentFirstThenTheChoiceThenTtyS) {
  {
    ScopedEnvVar com1("QUORREL_COM1", "/dev/ttyUSB0");
    ScopedEnvVar com2("QUORREL_COM2", "");
    EXPECT_EQ(platform::SerialDevicePath(1), "/dev/ttyUSB0");
    EXPECT_EQ(platform::SerialDevicePath(1, "/dev/ttyACM0"), "/dev/ttyUSB0");
    EXPECT_EQ(platform::SerialDevicePath(2), "/dev/ttyS1");  // empty counts as unset
    EXPECT_EQ(platform::SerialDevicePath(2, "/dev/ttyACM0"), "/dev/ttyACM0");
  }
  unsetenv("QUORREL_COM1");
  EXPECT_EQ(platform::SerialDevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(platform::SerialDevicePath(-2147483647 - 1), "/dev/ttyS-2147483649");
}

TEST(SerialPort, OpenFailuresNameTheStep) {
  TempDir dir;
  testing_support::WriteFileBytes(dir.Path("plain"), "#2D2A0000");
  TestPty pty;
  struct {
    std::string device;
    int baud;
    SerialOpenStep step;
  } cases[] = {
      {dir.Path("missing"), 9600, SerialOpenStep::kOpen},
      {dir.path(), 9600, SerialOpenStep::kOpen},  // a folder does not open read-write
      {dir.Path("plain"), 9600, SerialOpenStep::kBuildSettings},
      {"/dev/null", 9600, SerialOpenStep::kBuildSettings},
      {pty.SlavePath(), 49, SerialOpenStep::kBuildSettings},
      {pty.SlavePath(), 4000001, SerialOpenStep::kBuildSettings},
      {pty.SlavePath(), 0, SerialOpenStep::kBuildSettings},
      {pty.SlavePath(), -9600, SerialOpenStep::kBuildSettings},
  };
  for (const auto& c : cases) {
    SerialPort port;
    EXPECT_EQ(port.Open(c.device, c.baud), c.step) << c.device << " " << c.baud;
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST(SerialPort, ConfiguresRawEightNOneWithoutFlowControl) {
  for (int baud : {300, 9600, 115200, 921600}) {
    TestPty pty;
    SerialPort port;
    ASSERT_EQ(port.Open(pty.SlavePath(), baud), SerialOpenStep::kNone) << baud;
    // Root may open it again despite exclusive use; others check it below.
    const int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) GTEST_SKIP() << "cannot inspect the line settings as this user";
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 5);
    speed_t expected = baud == 300 ? B300 : baud == 9600 ? B9600 : baud == 115200 ? B115200 : B921600;
    EXPECT_EQ(cfgetispeed(&t), expected);
    EXPECT_EQ(cfgetospeed(&t), expected);
  }
}

// Every speed the settings dialog lists opens the line at that speed,
// those without a Bnnn constant (7200, 14400) included, and so does an
// unlisted one in range.
TEST(SerialPort, EveryListedSpeedOpens) {
  for (int baud :
       {300, 600, 1200, 1800, 2400, 4800, 7200, 9600, 14400, 19200, 38400, 57600, 115200, 250000}) {
    SCOPED_TRACE(baud);
    TestPty pty;
    SerialPort port;
    ASSERT_EQ(port.Open(pty.SlavePath(), baud), SerialOpenStep::kNone);
    pty.Write("#");
    uint8_t byte = 0;
    EXPECT_EQ(port.ReadByte(byte), 1);
    EXPECT_EQ(byte, '#');
    // Root may open it again despite exclusive use; others rely on Open's own read-back.
    const int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) continue;
    EXPECT_EQ(platform::ReadLineSpeed(fd), baud);
    termios t{};
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(t.c_cc[VTIME], 5);  // the time-out step kept the speed, and the speed the time-out
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  }
}

TEST(SerialPort, DiscardsOldInputAndReadsBytesUnchanged) {
  TestPty pty;
  pty.Write("stale");  // waiting before the port is opened
  SerialPort port;
  ASSERT_EQ(port.Open(pty.SlavePath(), 9600), SerialOpenStep::kNone);
  uint8_t byte = 0;
  EXPECT_EQ(port.ReadByte(byte), 0);  // silence: the stale bytes are gone

  const std::string sent = "#\r\n\x11\x13\xff\x03\x7f";  // no translation, no flow control
  pty.Write(sent);
  std::string got;
  for (int i = 0; i < 40 && got.size() < sent.size(); ++i) {
    if (port.ReadByte(byte) == 1) got += static_cast<char>(byte);
  }
  EXPECT_EQ(got, sent);

  // A read takes what has arrived, up to its capacity, and leaves the rest.
  const std::string burst = "#0DEC0000#0DF60000#0E";
  pty.Write(burst);
  uint8_t buffer[16];
  std::string taken;
  int largest = 0;
  for (int i = 0; i < 40 && taken.size() < burst.size(); ++i) {
    const int n = port.Read(buffer, sizeof buffer);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, static_cast<int>(sizeof buffer));
    largest = std::max(largest, n);
    taken.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
  }
  EXPECT_EQ(taken, burst);
  EXPECT_GT(largest, 1);
}

TEST(SerialPort, SilentLineReturnsWithinTheTimeOut) {
  TestPty pty;
  SerialPort port;
  ASSERT_EQ(port.Open(pty.SlavePath(), 9600), SerialOpenStep::kNone);
  uint8_t byte = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.ReadByte(byte), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SerialPort, HungUpLineDoesNotSpin) {
  TestPty pty;
  SerialPort port;
  ASSERT_EQ(port.Open(pty.SlavePath(), 9600), SerialOpenStep::kNone);
  pty.CloseMaster();  // the device is gone

  const double cpuBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  int reads = 0;
  uint8_t byte = 0;
  while (std::chrono::steady_clock::now() < until) {
    EXPECT_EQ(port.ReadByte(byte), 0);
    ++reads;
  }
  // A busy loop would burn the whole second; pausing costs next to nothing.
  EXPECT_LT(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore, 0.3) << reads << " reads";
  // The pause is short, so a reader polling a stop flag still sees it quickly.
  EXPECT_GE(reads, 3);
}

TEST(SerialPort, LostLineIsToldAndTheSameNameOpensAgainAtTheSameSpeed) {
  TempDir dir;
  const std::string link = dir.Path("ttyUSB0");
  auto first = std::make_unique<TestPty>();
  testing_support::PointLink(link, first->SlavePath());
  SerialPort port;
  EXPECT_EQ(port.Reopen(), SerialOpenStep::kOpen);  // nothing to open again yet
  ASSERT_EQ(port.Open(link, 115200), SerialOpenStep::kNone);
  uint8_t byte = 0;
  EXPECT_EQ(port.ReadByte(byte), 0);
  EXPECT_FALSE(port.LineLost()) << "silence is not a lost line";

  // Pulled out, and back under the same name as a new device.
  TestPty second;
  testing_support::PointLink(link, second.SlavePath());
  first.reset();
  for (int i = 0; i < 3 && !port.LineLost(); ++i) EXPECT_EQ(port.ReadByte(byte), 0);
  EXPECT_TRUE(port.LineLost());

  second.TouchSlave();
  ASSERT_EQ(port.Reopen(), SerialOpenStep::kNone);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_FALSE(port.LineLost());
  EXPECT_FALSE(second.SlaveClosed()) << "the new device is the one open";
  second.Write("Z");
  EXPECT_EQ(port.ReadByte(byte), 1);
  EXPECT_EQ(byte, 'Z');
  const int fd = ::open(second.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {  // root only: exclusive use keeps others out
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B115200));
    EXPECT_EQ(t.c_cc[VTIME], 5);
  }

  // Gone for good: the attempt fails quietly and leaves the port closed.
  ::unlink(link.c_str());
  EXPECT_EQ(port.Reopen(), SerialOpenStep::kOpen);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(second.SlaveClosed());
}

TEST(SerialPort, ClosedPortReadsNothing) {
  SerialPort port;
  uint8_t byte = 0;
  EXPECT_EQ(port.ReadByte(byte), 0);
}

// Opens path as uid 65534 in a child process; returns its errno, 0 on success.
int OpenAsNobody(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0) {
      _exit(200);
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    _exit(fd >= 0 ? 0 : (errno < 200 ? errno : 199));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

TEST(SerialPort, ExclusiveUse) {
  TestPty pty;
  SerialPort port;
  if (geteuid() != 0) {
    ASSERT_EQ(port.Open(pty.SlavePath(), 9600), SerialOpenStep::kNone);
    SerialPort second;
    EXPECT_EQ(second.Open(pty.SlavePath(), 9600), SerialOpenStep::kOpen);
    return;
  }
  // Root ignores exclusive use, so an unprivileged process tries the second open.
  ASSERT_EQ(chmod(pty.SlavePath().c_str(), 0666), 0);
  const int before = OpenAsNobody(pty.SlavePath());
  if (before == 200) GTEST_SKIP() << "cannot switch to uid 65534";
  ASSERT_EQ(before, 0) << "the device should be open to anyone before we take it";
  // A set-up that fails half-way leaves the device free as well.
  ASSERT_EQ(port.Open(pty.SlavePath(), 4000001), SerialOpenStep::kBuildSettings);
  ASSERT_EQ(OpenAsNobody(pty.SlavePath()), 0);

  ASSERT_EQ(port.Open(pty.SlavePath(), 9600), SerialOpenStep::kNone);
  EXPECT_EQ(OpenAsNobody(pty.SlavePath()), EBUSY);
  port.Close();
  EXPECT_EQ(OpenAsNobody(pty.SlavePath()), 0);
}

}  // namespace
