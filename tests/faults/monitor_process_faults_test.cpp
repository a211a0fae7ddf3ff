// The monitor as a whole program in a child process: killed at random moments,
// refused its port by another owner, and limited in file size.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "platform/c_numbers.h"
#include "tests/faults/monitor_world.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/record_lines.h"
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
  // A Start that cannot record changes nothing in the folder.
  EXPECT_FALSE(std::filesystem::exists(world.Log() + "/dirinfo"));
  EXPECT_TRUE(DataFileNames(world.Log()).empty());

  // Once the other program lets go, the same user's monitor gets the port.
  monitor = world.Run(pty.SlavePath(), AsNobody());
  EXPECT_TRUE(monitor->WaitForOutput("recording\n", 30000)) << monitor->Output();
  monitor->Signal(SIGTERM);
  const int closed = monitor->Wait(30000);
  EXPECT_TRUE(WIFEXITED(closed) && WEXITSTATUS(closed) == 0) << monitor->Output();
}

// Files are limited to a few hundred bytes while a session runs, with
// SIGXFSZ ignored: a save whose file does not fit tries again with half its
// readings, so the saves go on in smaller files, whole, and nothing is
// missing or reported.
TEST(FileSizeLimit, SavesGoOnInSmallerFiles) {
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
  // About 1300 bytes in all: more than one file may hold.
  constexpr unsigned kFrames = 100;
  std::string frames;
  std::vector<std::string> expected{TemperatureText(1)};
  for (unsigned raw = 0x2000; raw < 0x2000 + kFrames; ++raw) {
    frames += platform::FormatC("#%04X0000", raw);
    expected.push_back(TemperatureText(raw));
  }
  pty.Write(frames);
  const auto fileCount = [&] { return DataFileNames(world.Log()).size(); };
  for (int waited = 0; fileCount() < 5 && waited < 300; ++waited) std::this_thread::sleep_for(100ms);
  ASSERT_GE(fileCount(), 5u) << monitor->Output();
  limit = {RLIM_INFINITY, RLIM_INFINITY};
  ASSERT_EQ(::prlimit(monitor->Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
  monitor->Signal(SIGTERM);  // the close box: the last save, then the end
  const int status = monitor->Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor->Output();

  ExpectNoEmptyFileAndNoGap(world.Log());
  for (const std::string& name : DataFileNames(world.Log()))
    EXPECT_LE(std::filesystem::file_size(world.Log() + "/" + name), kLimit) << name;
  std::vector<std::string> got;
  for (const LoggedReading& r : ExpectWholeLinesThatLoad(world.Log())) got.push_back(r.temperature);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(monitor->Output().find(kSaveFailed), std::string::npos) << monitor->Output();
}

// Polls the condition until it holds; false after timeoutMs.
template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The world's registry file with another save interval.
void SetSaveInterval(const MonitorWorld& world, int seconds) {
  WriteFileBytes(world.root + "/config/Quorrel/Quorrel.reg",
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n\"BaudRate\"=dword:00002580\n"
                 "\"PortNumber\"=dword:00000001\n" +
                     platform::FormatC("\"TimeBetweenSaving\"=dword:%08x\n", seconds) + "\"SavingPath\"=\"" +
                     world.Log() + "\"\n\n");
}

// Logout, shutdown, a service manager and Ctrl+C end a recording as the
// close box does: with the interval at five minutes no timed save comes, so
// every reading is in the last save's file, and the settings file is written.
TEST(Signals, EndTheRecordingWithTheLastSave) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    const MonitorWorld world(dir.Path("world"));
    SetSaveInterval(world, 300);
    TestPty pty;
    auto monitor = world.Run(pty.SlavePath());
    ASSERT_TRUE(monitor->WaitForOutput("recording\n", 30000)) << monitor->Output();
    pty.Write("#00010000");  // the session's first reading, saved like the rest
    std::this_thread::sleep_for(1500ms);
    std::string frames;
    std::vector<std::string> expected{TemperatureText(0x0001)};
    for (unsigned raw = 0x2000; raw < 0x2020; ++raw) {
      frames += platform::FormatC("#%04X0000", raw);
      expected.push_back(TemperatureText(raw));
    }
    pty.Write(frames);
    std::this_thread::sleep_for(2500ms);  // read by the reader thread long before
    monitor->Signal(sig);
    const int status = monitor->Wait(30000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor->Output();

    EXPECT_EQ(DataFileNames(world.Log()), std::vector<std::string>{"0000"});
    std::vector<std::string> got;
    for (const LoggedReading& r : LoadWithViewer(world.Log())) got.push_back(r.temperature);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(ReadFileBytes(world.root + "/start/conf.cnfg").size(), 24 + world.Log().size());
  }
}

// The program itself, no session started: SIGTERM runs the closing steps, the
// settings file among them, and the program ends normally.
TEST(Signals, QuorrelClosesOnSigterm) {
  TempDir dir;
  const MonitorWorld world(dir.Path("world"));
  ChildProcess monitor({QUORREL_PATH}, world.root + "/start", world.Environment("/nonexistent"),
                       world.root + "/output");
  // The settings it reads at start-up are written back with the missing ones:
  // then the window is up.
  const std::string registry = world.root + "/config/Quorrel/Quorrel.reg";
  ASSERT_TRUE(
      WaitUntil([&] { return ReadFileBytes(registry).find("\"MinT\"") != std::string::npos; }, 60000));
  const std::string settingsFile = world.root + "/start/conf.cnfg";
  EXPECT_FALSE(std::filesystem::exists(settingsFile));
  monitor.Signal(SIGTERM);
  const int status = monitor.Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
  EXPECT_EQ(ReadFileBytes(settingsFile).size(), 24 + world.Log().size());
}

// Links planted in the log folder and the start folder under the names the
// monitor writes are not followed: their targets keep their bytes, and each
// is a failed write, reported as such; the data file keeps its number, so
// the readings wait for it rather than going past it.
TEST(HostileFolder, LinksAreNotFollowed) {
  TempDir dir;
  const MonitorWorld world(dir.Path("world"));
  const std::vector<std::string> links = {world.Log() + "/0003", world.Log() + "/dirinfo",
                                          world.root + "/start/conf.cnfg"};
  for (size_t i = 0; i < links.size(); ++i) {
    WriteFileBytes(dir.Path("target" + std::to_string(i)), "target " + std::to_string(i));
    std::filesystem::create_symlink(dir.Path("target" + std::to_string(i)), links[i]);
  }
  PyrosimProcess sim({"--rate", "50", "--log", world.root + "/sent"});
  auto monitor = world.Run(sim.Device());
  ASSERT_TRUE(monitor->WaitForOutput("recording\n", 30000)) << monitor->Output();
  EXPECT_TRUE(monitor->WaitForOutput(kSaveFailed, 60000)) << monitor->Output();
  monitor->Signal(SIGTERM);
  const int status = monitor->Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor->Output();
  sim.Stop();

  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_TRUE(std::filesystem::is_symlink(links[i])) << links[i];
    EXPECT_EQ(ReadFileBytes(dir.Path("target" + std::to_string(i))), "target " + std::to_string(i));
  }
  const std::string output = monitor->Output();
  EXPECT_NE(output.find("message: Не удалось сохранить комментарий!\n"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(world.Log() + "/0002"));
  EXPECT_FALSE(std::filesystem::exists(world.Log() + "/0004"));
}

// Hard links to outside files planted at "0001", at dirinfo and at conf.cnfg
// are left as they are: the outside files keep their bytes, the user is
// told which file and why, and the readings wait for the name to be free.
TEST(HostileFolder, HardLinksAreNotWrittenThrough) {
  TempDir dir;
  const MonitorWorld world(dir.Path("world"));
  const std::vector<std::string> links = {world.Log() + "/0001", world.Log() + "/dirinfo",
                                          world.root + "/start/conf.cnfg"};
  const std::string outside(3000, 'o');
  for (size_t i = 0; i < links.size(); ++i) {
    WriteFileBytes(dir.Path("outside" + std::to_string(i)), outside);
    std::filesystem::create_hard_link(dir.Path("outside" + std::to_string(i)), links[i]);
  }
  PyrosimProcess sim({"--rate", "50", "--log", world.root + "/sent"});
  auto monitor = world.Run(sim.Device());
  ASSERT_TRUE(monitor->WaitForOutput("recording\n", 30000)) << monitor->Output();
  ASSERT_TRUE(monitor->WaitForOutput(kSaveFailed, 60000)) << monitor->Output();
  EXPECT_TRUE(monitor->WaitForOutput("0001: у этого файла есть другие жёсткие ссылки", 10000))
      << monitor->Output();
  std::filesystem::remove(links[0]);  // the name is free again: the readings follow
  for (int waited = 0; !std::filesystem::exists(world.Log() + "/0002") && waited < 300; ++waited)
    std::this_thread::sleep_for(100ms);
  monitor->Signal(SIGTERM);
  const int status = monitor->Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor->Output();
  sim.Stop();

  for (size_t i = 0; i < links.size(); ++i)
    EXPECT_EQ(ReadFileBytes(dir.Path("outside" + std::to_string(i))), outside) << links[i];
  EXPECT_EQ(std::filesystem::hard_link_count(dir.Path("outside1")), 2u);
  EXPECT_NE(monitor->Output().find("message: Не удалось сохранить комментарий!\n"), std::string::npos);
  const std::vector<LoggedReading> logged = ExpectWholeLinesThatLoad(world.Log());
  ExpectRunOfSentFrames(logged, ReadPyrosimLog(world.root + "/sent"));
}

// A FIFO where the monitor reads or writes a file makes neither open wait:
// the failure is reported at once and the program can still be closed.
TEST(HostileFolder, FifosDoNotHang) {
  struct Case {
    std::string what, fifo, message;
  };
  const std::vector<Case> cases = {
      {"data file", "log/0001", kSaveFailed},
      {"comment file", "log/dirinfo", "message: Не удалось сохранить комментарий!"},
      {"registry file", "config/Quorrel/Quorrel.reg", "message: Не удалось прочесть настройки из реестра"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const MonitorWorld world(dir.Path("world"));
    const std::string fifo = world.root + "/" + c.fifo;
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PyrosimProcess sim({"--rate", "50"});
    const auto started = std::chrono::steady_clock::now();
    auto monitor = world.Run(sim.Device());
    EXPECT_TRUE(monitor->WaitForOutput(c.message, 60000)) << monitor->Output();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("%s: message after %lld ms\n", c.what.c_str(), static_cast<long long>(took.count()));
    monitor->Signal(SIGTERM);
    const int status = monitor->Wait(30000);
    EXPECT_TRUE(WIFEXITED(status)) << status << monitor->Output();
    struct stat st {};
    EXPECT_TRUE(::stat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
  }
}

}  // namespace
}  // namespace testing_support
