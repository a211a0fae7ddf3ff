// The monitor as a whole program in a child process: killed at random moments,
// refused its port by another owner, and limited in file size.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>

#include <chrono>
#include <random>
#include <regex>
#include <thread>

#include "platform/c_numbers.h"
#include "tests/faults/monitor_world.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/test_pty.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

const std::string kSaveFailed = "message: Не удалось сохранить данные";

// Every line a killed monitor had written is whole, the folder loads in the
// viewer, and its readings are an unbroken run of what the pyrometer sent.
TEST(KilledMonitor, EveryWrittenLineIsWholeAndLoads) {
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, 2500);
  TempDir dir;
  int withReadings = 0;
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(seed));
    const MonitorWorld world(dir.Path(std::to_string(run)));
    PyrosimProcess sim({"--rate", "50", "--log", world.root + "/sent"});
    auto monitor = world.Run(sim.Device());
    ASSERT_TRUE(monitor->WaitForOutput("recording\n", 30000)) << monitor->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    monitor->Signal(SIGKILL);
    const int status = monitor->Wait(20000);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    sim.Stop();

    EXPECT_EQ(monitor->Output(), "recording\n");
    const std::vector<LoggedReading> logged = ExpectWholeLinesThatLoad(world.Log());
    ExpectRunOfSentFrames(logged, ReadPyrosimLog(world.root + "/sent"));
    withReadings += logged.empty() ? 0 : 1;
  }
  // Most kills come after the first save.
  EXPECT_GE(withReadings, 5);
}

bool CanDropPrivileges() { return ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0; }

std::vector<std::string> AsNobody() {
  return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

// A port held by another program cannot be taken: the monitor says so and
// starts no session; nothing but the comment file is written.
TEST(BusyPort, MonitorRefusedThePortStartsNoSession) {
  if (!CanDropPrivileges()) GTEST_SKIP() << "needs root and setpriv to run as an ordinary user";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const MonitorWorld world(dir.Path("world"));
  for (const auto& e : std::filesystem::recursive_directory_iterator(world.root)) {
    std::filesystem::permissions(e.path(), std::filesystem::perms::all);
  }
  std::filesystem::permissions(world.root, std::filesystem::perms::all);
  TestPty pty;
  ::chmod(pty.SlavePath().c_str(), 0666);
  const int holder = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::ioctl(holder, TIOCEXCL), 0);

  auto monitor = world.Run(pty.SlavePath(), AsNobody());
  const int status = monitor->Wait(60000);
  // A pseudo-terminal keeps its exclusive mode after the close: give it back.
  ::ioctl(holder, TIOCNXCL);
  ::close(holder);
  ASSERT_TRUE(WIFEXITED(status)) << monitor->Output();
  EXPECT_EQ(WEXITSTATUS(status), 3) << monitor->Output();
  EXPECT_NE(monitor->Output().find("message: Не удалось открыть порт!\n"), std::string::npos)
      << monitor->Output();
  EXPECT_EQ(monitor->Output().find("recording"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(world.Log() + "/dirinfo"));
  EXPECT_TRUE(DataFileNames(world.Log()).empty());

  // Once the other program lets go, the same user's monitor gets the port.
  monitor = world.Run(pty.SlavePath(), AsNobody());
  EXPECT_TRUE(monitor->WaitForOutput("recording\n", 30000)) << monitor->Output();
  monitor->Signal(SIGTERM);
  const int closed = monitor->Wait(30000);
  EXPECT_TRUE(WIFEXITED(closed) && WEXITSTATUS(closed) == 0) << monitor->Output();
}

// Files are limited to a few hundred bytes while a session runs, with
// SIGXFSZ ignored: a save cut short is reported, its file is written again
// at the next save, and once the limit is lifted nothing is missing.
TEST(FileSizeLimit, ShortWriteIsReportedAndWrittenAgain) {
  TempDir dir;
  const MonitorWorld world(dir.Path("world"));
  TestPty pty;
  auto monitor = world.Run(pty.SlavePath(), {}, {SIGXFSZ});
  ASSERT_TRUE(monitor->WaitForOutput("recording\n", 30000)) << monitor->Output();

  // A first reading, saved before the limit comes.
  pty.Write("#00010000");
  std::this_thread::sleep_for(1500ms);
  constexpr rlim_t kLimit = 300;
  rlimit limit{kLimit, RLIM_INFINITY};
  ASSERT_EQ(::prlimit(monitor->Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
  // About 1300 bytes in all: whatever the saves take of them, one passes the limit.
  constexpr unsigned kFrames = 100;
  std::string frames;
  std::vector<std::string> expected{TemperatureText(1)};
  for (unsigned raw = 0x2000; raw < 0x2000 + kFrames; ++raw) {
    frames += platform::FormatC("#%04X0000", raw);
    expected.push_back(TemperatureText(raw));
  }
  pty.Write(frames);
  ASSERT_TRUE(monitor->WaitForOutput(kSaveFailed, 30000)) << monitor->Output();
  limit = {RLIM_INFINITY, RLIM_INFINITY};
  ASSERT_EQ(::prlimit(monitor->Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
  std::this_thread::sleep_for(2500ms);
  monitor->Signal(SIGTERM);  // the close box: the last save, then the end
  const int status = monitor->Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor->Output();

  // A cut file keeps its number and is written again, whole, once the limit is gone.
  ExpectNoEmptyFileAndNoGap(world.Log());
  std::vector<std::string> got;
  for (const LoggedReading& r : ExpectWholeLinesThatLoad(world.Log())) got.push_back(r.temperature);
  EXPECT_EQ(got, expected);
  EXPECT_NE(monitor->Output().find(kSaveFailed), std::string::npos);
  // The session's record on stderr: the failure with its reason, then the recovery.
  const std::regex failed(
      "(^|\n)\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Quorrel: could not save the readings to data "
      "file \\d{4}: [^;\n]+; they are kept for the next save\n");
  const std::regex again("\\d\\d:\\d\\d:\\d\\d Quorrel: readings saved again\n");
  EXPECT_TRUE(std::regex_search(monitor->Output(), failed)) << monitor->Output();
  EXPECT_TRUE(std::regex_search(monitor->Output(), again)) << monitor->Output();
  EXPECT_LT(monitor->Output().find("could not save"), monitor->Output().find("saved again"));
}

}  // namespace
}  // namespace testing_support
