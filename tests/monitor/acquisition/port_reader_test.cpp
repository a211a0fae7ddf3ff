#include "monitor/core/acquisition/port_reader.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "monitor/core/acquisition/frame_decoder.h"
#include "platform/local_clock.h"
#include "tests/support/cpu_time.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/record_lines.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/sent_frames.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pty.h"

namespace monitor {

namespace {

using namespace std::chrono_literals;
using testing_support::CpuSeconds;
using testing_support::PyrosimProcess;
using testing_support::ScopedEnvVar;
using testing_support::ScriptedPrompts;
using testing_support::TempDir;
using testing_support::TestPty;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Everything in the shared buffer, oldest first.
std::vector<Reading> SharedReadings(PortReader& reader) {
  reader.Lock();
  std::vector<Reading> out;
  for (int32_t age = reader.Shared().Size() - 1; age >= 0; --age) out.push_back(*reader.Shared().At(age));
  reader.Unlock();
  return out;
}

int32_t SharedSize(PortReader& reader) {
  reader.Lock();
  const int32_t size = reader.Shared().Size();
  reader.Unlock();
  return size;
}

// The readings must be one unbroken run of the frames pyrosim sent, each
// stamped when its "#" arrived; frames sent before the port was opened are
// gone with the flush, those after the reader stopped were never read.
void ExpectRunOfLog(const std::vector<Reading>& got, const std::string& log) {
  ASSERT_GE(got.size(), 20u) << "too few readings to prove anything";
  EXPECT_EQ(testing_support::MatchRunOfLog(got, testing_support::ReadPyrosimLog(log), 2000), "");
}

// Standard error goes to a file while it lives; Text() is what was written.
class StderrCapture {
 public:
  explicit StderrCapture(const std::string& path) : path_(path) {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~StderrCapture() { Restore(); }
  std::string Text() {
    Restore();
    return testing_support::ReadFileBytes(path_);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_ = -1;
};

class PortReaderTest : public ::testing::Test {
 protected:
  ScriptedPrompts prompts_;
  TempDir dir_;
};

TEST_F(PortReaderTest, OpenFailuresSayWhatAndWhy) {
  testing_support::WriteFileBytes(dir_.Path("plain"), "");
  TestPty pty;
  struct {
    std::string device;
    int baud;
    std::string message;
  } cases[] = {
      {dir_.Path("missing"), 9600,
       "Не удалось открыть порт!\n" + dir_.Path("missing") + ": " + std::string(std::strerror(ENOENT))},
      {dir_.Path("plain"), 9600,
       "Error! Can't create DCB structure\n" + dir_.Path("plain") + ": " + std::strerror(ENOTTY)},
      {pty.SlavePath(), 4000001,
       "Error! Can't create DCB structure\n" + pty.SlavePath() + ": " + std::strerror(EINVAL)},
  };
  for (const auto& c : cases) {
    ScopedEnvVar com2("QUORREL_COM2", c.device);
    prompts_.Clear();
    PortReader reader(prompts_);
    reader.m_portNumber = 2;
    reader.m_baudRate = c.baud;
    reader.m_devicePath = "/dev/null";  // the environment comes first
    EXPECT_FALSE(reader.Open());
    const auto shown = prompts_.All();
    ASSERT_EQ(shown.size(), 1u) << c.device;
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].caption, "");
    EXPECT_EQ(shown[0].icon, platform::MessageIcon::Error);
    EXPECT_FALSE(shown[0].question);
  }
}

TEST_F(PortReaderTest, PortNumberWithoutDeviceFailsToOpen) {
  ScopedEnvVar com7("QUORREL_COM7", "");
  PortReader reader(prompts_);
  reader.m_portNumber = 7;
  if (access("/dev/ttyS6", F_OK) == 0) GTEST_SKIP() << "this machine has /dev/ttyS6";
  EXPECT_FALSE(reader.Open());
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Не удалось открыть порт!\n/dev/ttyS6: " +
                                                       std::string(std::strerror(ENOENT))});
}

// The message an ordinary user (uid 65534, no groups) gets for the device, or
// nullopt when this process cannot switch to that user.
std::optional<std::string> OpenMessageAsNobody(const std::string& device) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0) {
      _exit(2);
    }
    ScriptedPrompts prompts;
    PortReader reader(prompts);
    reader.m_devicePath = device;
    const std::string text = reader.Open() ? "opened" : prompts.Texts().at(0);
    _exit(::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(out[1]);
  std::string text;
  char chunk[512];
  for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

TEST_F(PortReaderTest, DeviceOfAnotherUserOrInUseSaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to open the device as another user";
  ScopedEnvVar com1("QUORREL_COM1", "");
  TestPty pty;
  ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0600), 0);
  const std::optional<std::string> denied = OpenMessageAsNobody(pty.SlavePath());
  if (!denied) GTEST_SKIP() << "cannot switch to uid 65534";
  EXPECT_EQ(*denied, "Не удалось открыть порт!\n" + pty.SlavePath() + ": " + std::strerror(EACCES) +
                         "\nДобавьте пользователя в группу dialout (sudo usermod "
                         "-a -G dialout $USER) и войдите в систему заново.");

  ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0666), 0);
  PortReader holder(prompts_);
  holder.m_devicePath = pty.SlavePath();
  ASSERT_TRUE(holder.Open());
  EXPECT_EQ(OpenMessageAsNobody(pty.SlavePath()), "Не удалось открыть порт!\n" + pty.SlavePath() + ": " +
                                                      std::strerror(EBUSY) +
                                                      "\nПорт занят другой программой.");
}

TEST_F(PortReaderTest, EveryFrameSentArrivesInOrder) {
  // Stray bytes, broken frames and a long silence inside a frame on the way.
  PyrosimProcess sim({"--rate", "40", "--garbage", "--broken", "--pause-every", "1.5", "--pause-for", "2.5",
                      "--seed", "7", "--log", dir_.Path("sent")});
  ScopedEnvVar com1("QUORREL_COM1", sim.Device());
  PortReader reader(prompts_);
  ASSERT_TRUE(reader.Open());
  reader.StartThread();
  EXPECT_TRUE(reader.ThreadRunning());
  std::this_thread::sleep_for(5s);
  // The reader first: closing pyrosim's end drops what is still unread.
  reader.RequestStop();
  reader.WaitForThread();
  EXPECT_FALSE(reader.ThreadRunning());
  ASSERT_EQ(sim.Stop(), 0);
  ExpectRunOfLog(SharedReadings(reader), dir_.Path("sent"));
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(PortReaderTest, ReadingsWaitWhileTheLockIsHeldAndFollowInOrder) {
  PyrosimProcess sim({"--rate", "50", "--seed", "11", "--log", dir_.Path("sent")});
  ScopedEnvVar com1("QUORREL_COM1", sim.Device());
  PortReader reader(prompts_);
  ASSERT_TRUE(reader.Open());
  reader.StartThread();
  ASSERT_TRUE(WaitUntil([&] { return SharedSize(reader) > 0; }, 10s));

  // As a modal message box would: hold the lock, and take it again inside.
  reader.Lock();
  const int32_t held = reader.Shared().Size();
  std::this_thread::sleep_for(3s);
  reader.Lock();
  EXPECT_EQ(reader.Shared().Size(), held);  // the reader thread never waited for us
  reader.Unlock();
  reader.Unlock();

  ASSERT_TRUE(WaitUntil([&] { return SharedSize(reader) > held + 100; }, 10s))
      << "the readings kept back did not follow";
  reader.RequestStop();
  reader.WaitForThread();
  ASSERT_EQ(sim.Stop(), 0);
  ExpectRunOfLog(SharedReadings(reader), dir_.Path("sent"));
}

TEST_F(PortReaderTest, StopOnASilentLineEndsSoonAndClosesThePort) {
  TestPty pty;
  ScopedEnvVar com1("QUORREL_COM1", pty.SlavePath());
  PortReader reader(prompts_);
  ASSERT_TRUE(reader.Open());
  reader.StartThread();
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(pty.SlaveClosed());

  const auto start = std::chrono::steady_clock::now();
  reader.RequestStop();
  reader.WaitForThread();
  // One 500 ms read time-out, with room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_FALSE(reader.ThreadRunning());
  EXPECT_TRUE(pty.SlaveClosed());  // the thread closed the port

  // The next session opens the same device again.
  ASSERT_TRUE(reader.Open());
  reader.StartThread();
  pty.Write("#0AAC0000");
  EXPECT_TRUE(WaitUntil([&] { return SharedSize(reader) == 1; }, 10s));
  reader.RequestStop();
  reader.WaitForThread();
  EXPECT_TRUE(prompts_.All().empty());
}

// A device on which the terminal's read time-out has no effect (a
// pseudo-terminal's master side, opened through /dev/ptmx): every wait is
// poll's, so Stop still ends the reader within about one time-out.
TEST_F(PortReaderTest, DeviceThatIgnoresTheReadTimeOutStillStops) {
  if (::access("/dev/ptmx", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/ptmx here";
  ScopedEnvVar com1("QUORREL_COM1", "/dev/ptmx");
  PortReader reader(prompts_);
  ASSERT_TRUE(reader.Open()) << ::testing::PrintToString(prompts_.Texts());
  reader.StartThread();
  std::this_thread::sleep_for(700ms);  // the reader waits on the device
  const auto start = std::chrono::steady_clock::now();
  reader.RequestStop();
  reader.WaitForThread();
  const auto took = std::chrono::steady_clock::now() - start;
  std::printf("stopped in %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  // One 500 ms wait, with room for a slow machine.
  EXPECT_LT(took, 3s);
  EXPECT_FALSE(reader.ThreadRunning());
}

// Devices that get unplugged are reached through a link, as udev names an
// adapter: the number of a freed pseudo-terminal soon goes to another one.
TEST_F(PortReaderTest, UnpluggedDeviceDoesNotSpinAndStillStops) {
  const std::string link = dir_.Path("ttyUSB0");
  PyrosimProcess sim({"--rate", "20", "--link", link, "--unplug-after", "1"});
  ScopedEnvVar com1("QUORREL_COM1", link);
  PortReader reader(prompts_);
  ASSERT_TRUE(reader.Open());
  reader.StartThread();
  ASSERT_TRUE(WaitUntil([&] { return SharedSize(reader) > 0; }, 10s));
  std::this_thread::sleep_for(1500ms);  // well past the unplug

  const double cpuBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  std::this_thread::sleep_for(2500ms);  // two attempts to open it again at least
  // A thread spinning on the dead line would use most of this time.
  EXPECT_LT(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore, 0.5);
  EXPECT_TRUE(reader.ThreadRunning());  // it keeps trying until told to stop

  const auto start = std::chrono::steady_clock::now();
  reader.RequestStop();
  reader.WaitForThread();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(PortReaderTest, PluggedBackDeviceIsOpenedAgainAndNothingSentAfterIsLost) {
  const std::string link = dir_.Path("ttyUSB0");
  PyrosimProcess sim({"--rate", "40", "--seed", "5", "--link", link, "--unplug-after", "2",
                      "--plug-back-after", "2", "--log", dir_.Path("sent")});
  ScopedEnvVar com1("QUORREL_COM1", link);
  StderrCapture record(dir_.Path("stderr"));
  PortReader reader(prompts_);
  ASSERT_TRUE(reader.Open());
  reader.StartThread();
  ASSERT_FALSE(sim.NextLine(30000).empty()) << "pyrosim did not plug back";
  const int32_t atPlugBack = SharedSize(reader);
  ASSERT_TRUE(WaitUntil([&] { return SharedSize(reader) > atPlugBack + 40; }, 20s))
      << "no readings after the device came back";
  std::this_thread::sleep_for(2s);
  const std::optional<int64_t> stoppedAt = testing_support::LocalMilliseconds(platform::Clock().Now());
  reader.RequestStop();
  reader.WaitForThread();
  ASSERT_EQ(sim.Stop(), 0);
  EXPECT_TRUE(prompts_.All().empty()) << "the reopening is silent";
  // ... but recorded on stderr, a line each, for the desktop's journal.
  const std::string text = record.Text();
  EXPECT_EQ(testing_support::RecordTexts(text),
            (std::vector<std::string>{"serial device lost: " + link, "serial device back: " + link}))
      << text;

  // The log's gap is the time unplugged; split both sides there.
  const auto [sentBefore, sentAfter] =
      testing_support::SplitAtGap(testing_support::ReadPyrosimLog(dir_.Path("sent")));
  ASSERT_FALSE(sentAfter.empty()) << "no gap in what pyrosim sent";
  const int64_t pluggedBackAt = *testing_support::SentMilliseconds(sentAfter.front());
  std::vector<Reading> before, after;
  for (const Reading& r : SharedReadings(reader)) {
    (*testing_support::LocalMilliseconds(r.time) < pluggedBackAt ? before : after).push_back(r);
  }

  EXPECT_EQ(testing_support::MatchRunOfLog(before, sentBefore, 2000), "");
  size_t first = 0;
  ASSERT_EQ(testing_support::MatchRunOfLog(after, sentAfter, 2000, &first), "");
  // Tried about once a second: back within a few seconds of the plug-back.
  EXPECT_LT(*testing_support::SentMilliseconds(sentAfter[first]) - pluggedBackAt, 5000);
  // From the reopening to the stop, every frame sent arrived (those of the
  // last moments may still have been on their way).
  for (size_t i = first + after.size(); i < sentAfter.size(); ++i) {
    ASSERT_GT(*testing_support::SentMilliseconds(sentAfter[i]), *stoppedAt - 2000)
        << "frame " << sentAfter[i].frame << " sent " << sentAfter[i].time << " is missing";
  }
}

TEST_F(PortReaderTest, AFrameCutShortByTheUnplugIsDropped) {
  const std::string link = dir_.Path("ttyUSB0");
  auto first = std::make_unique<TestPty>();
  testing_support::PointLink(link, first->SlavePath());
  ScopedEnvVar com1("QUORREL_COM1", link);
  PortReader reader(prompts_);
  ASSERT_TRUE(reader.Open());
  reader.StartThread();
  first->Write("#2D2A0000#2D2A00");
  ASSERT_TRUE(WaitUntil([&] { return SharedSize(reader) == 1; }, 10s));
  std::this_thread::sleep_for(300ms);  // time to take in the cut frame too

  TestPty second;
  second.TouchSlave();
  testing_support::PointLink(link, second.SlavePath());
  first.reset();  // pulled out in the middle of a frame
  ASSERT_TRUE(WaitUntil([&] { return !second.SlaveClosed(); }, 20s)) << "the device was not opened again";
  // The open discards what came before it: send until something arrives.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (SharedSize(reader) < 2 && std::chrono::steady_clock::now() < until) {
    second.Write("0000#0AAC0000");
    WaitUntil([&] { return SharedSize(reader) >= 2; }, 500ms);
  }
  reader.RequestStop();
  reader.WaitForThread();

  const std::vector<Reading> got = SharedReadings(reader);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0].temperature, FrameDecoder::Temperature(0x2D2A));
  // "0000" would have completed the cut frame: only 0 degree frames follow.
  for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].temperature, 0.0) << i;
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(PortReaderTest, ClearSharedAndDestructionWithARunningThread) {
  TestPty pty;
  ScopedEnvVar com1("QUORREL_COM1", pty.SlavePath());
  {
    PortReader reader(prompts_);
    ASSERT_TRUE(reader.Open());
    reader.StartThread();
    pty.Write("#2D2A0000#0AAC0000");
    ASSERT_TRUE(WaitUntil([&] { return SharedSize(reader) == 2; }, 10s));
    reader.ClearShared();
    EXPECT_EQ(SharedSize(reader), 0);
    pty.Write("#00000000");
    ASSERT_TRUE(WaitUntil([&] { return SharedSize(reader) == 1; }, 10s));
    EXPECT_EQ(SharedReadings(reader)[0].temperature, FrameDecoder::Temperature(0));
  }  // the destructor stops and waits for the thread
  EXPECT_TRUE(pty.SlaveClosed());
}

}  // namespace

}  // namespace monitor
