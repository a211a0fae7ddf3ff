// Faults a recording session meets, through the real main dialog on a real
// pseudo-terminal: the pyrometer unplugged and back, silence, damaged input,
// ports that cannot be used, and a log folder that moves or cannot be used.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "platform/c_numbers.h"
#include "tests/faults/child_process.h"
#include "tests/faults/monitor_world.h"
#include "tests/monitor/ui/log_check.h"
#include "tests/monitor/ui/monitor_fixture.h"
#include "tests/support/cpu_time.h"
#include "tests/support/test_pty.h"

namespace testing_support {
namespace {

const std::string kChangeFailed = "Не удалось сменить папку.";

class MonitorFaultTest : public MonitorFixture {
 protected:
  std::string Log() const { return dir.Path("log"); }
  std::string LogFile(const std::string& name) const { return Log() + "/" + name; }

  // Starts a session in the log folder, saving every second, on COM1 as set.
  void StartSession() {
    std::filesystem::create_directories(Log());
    OpenDialog();
    dlg->m_session.m_settings.timeBetweenSaving = 1;
    SetText(1003, Log());
    // The port opens within the click; frames sent before it are discarded.
    startClickedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    Click(1);
    ASSERT_TRUE(dlg->m_session.m_recording) << ::testing::PrintToString(prompts.Texts());
  }
  int64_t startClickedMs = 0;
  // Presses Stop and returns how long the dialog took, in seconds.
  double StopSession() {
    const auto start = std::chrono::steady_clock::now();
    Click(1029);
    EXPECT_FALSE(dlg->m_session.m_recording);
    EXPECT_FALSE(dlg->m_reader.ThreadRunning());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::vector<std::string> Temperatures() {
    std::vector<std::string> out;
    for (const LoggedReading& r : LoadWithViewer(Log())) out.push_back(r.temperature);
    return out;
  }
  // Runs the simulator behind a link, as udev names an adapter, with COM1 on the link.
  void RunPyrosimBehindLink(std::vector<std::string> args) {
    args.insert(args.end(), {"--link", Link(), "--log", SimLog()});
    sim = std::make_unique<PyrosimProcess>(args);
    com1 = std::make_unique<ScopedEnvVar>("QUORREL_COM1", Link());
  }
  std::string Link() const { return dir.Path("ttyUSB0"); }
};

TEST_F(MonitorFaultTest, PyrometerUnpluggedAndBackLosesOnlyTheTimeAway) {
  RunPyrosimBehindLink({"--rate", "20", "--unplug-after", "2", "--plug-back-after", "3"});
  StartSession();
  // The link goes with the device.
  ASSERT_TRUE(WaitFor([&] { return !Exists(Link()); }, 30000));
  QTest::qWait(300);
  const double cpuBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  QTest::qWait(2000);
  // A reader spinning on the dead line would take most of it.
  EXPECT_LT(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore, 0.5);
  EXPECT_TRUE(dlg->m_session.m_recording);
  ASSERT_FALSE(sim->NextLine(30000).empty()) << "pyrosim did not plug back";
  const size_t filesAtPlugBack = DataFileNames(Log()).size();
  ASSERT_TRUE(WaitFor([&] { return DataFileNames(Log()).size() >= filesAtPlugBack + 3; }));
  const int64_t stopMs = NowMs();
  EXPECT_LT(StopSession(), 3.0);
  sim->Stop();
  EXPECT_TRUE(prompts.All().empty()) << "the device came back without a word";
  // The saves while it was away wrote nothing: the viewer reads on past them.
  ExpectNoEmptyFileAndNoGap(Log());

  const auto [before, after] = SplitAtGap(ReadPyrosimLog(SimLog()));
  ASSERT_FALSE(after.empty()) << "no gap in what pyrosim sent";
  const int64_t backMs = *SentMilliseconds(after.front());
  std::vector<LoggedReading> loggedBefore, loggedAfter;
  for (const LoggedReading& r : ExpectWholeLinesThatLoad(Log())) {
    (r.ms < backMs ? loggedBefore : loggedAfter).push_back(r);
  }
  ASSERT_GE(loggedBefore.size(), 10u);
  ASSERT_GE(loggedAfter.size(), 10u);
  ExpectRunOfSentFrames(loggedBefore, before);
  const size_t first = ExpectRunOfSentFrames(loggedAfter, after);
  // Opened again within a few seconds of the plug-back, and nothing sent
  // after that was lost up to the last second before Stop.
  EXPECT_LT(*SentMilliseconds(after[first]) - backMs, 5000);
  for (size_t k = first + loggedAfter.size(); k < after.size(); ++k) {
    ASSERT_GT(*SentMilliseconds(after[k]), stopMs - 1500) << "frame " << after[k].frame << " is missing";
  }
}

TEST_F(MonitorFaultTest, StopWhileTheDeviceIsGoneEndsAtOnceAndSavesWhatCame) {
  RunPyrosimBehindLink({"--rate", "20", "--unplug-after", "2"});
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return !Exists(Link()); }, 30000));
  QTest::qWait(1500);  // trying to open it again meanwhile
  EXPECT_LT(StopSession(), 3.0);
  sim->Stop();
  EXPECT_TRUE(prompts.All().empty());
  const std::vector<LoggedReading> logged = ExpectWholeLinesThatLoad(Log());
  ASSERT_GE(logged.size(), 10u);
  const std::vector<SentFrame> sent = ReadPyrosimLog(SimLog());
  const size_t first = ExpectRunOfSentFrames(logged, sent);
  // The frames the line still held at the unplug may be gone with it.
  EXPECT_GE(first + logged.size() + 3, sent.size());
}

TEST_F(MonitorFaultTest, TenSecondsOfSilenceThenStop) {
  TestPty pty;
  com1 = std::make_unique<ScopedEnvVar>("QUORREL_COM1", pty.SlavePath());
  StartSession();
  for (unsigned raw = 0x2000; raw < 0x2005; ++raw) {
    pty.Write(platform::FormatC("#%04X0000", raw));
    QTest::qWait(100);
  }
  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0000")); }));
  QTest::qWait(10000);
  EXPECT_TRUE(dlg->m_session.m_recording);
  EXPECT_LT(StopSession(), 3.0);
  EXPECT_TRUE(prompts.All().empty());
  // The first reading is saved like the rest; the saves of the silence leave no files.
  EXPECT_EQ(Temperatures(), (std::vector<std::string>{TemperatureText(0x2000), TemperatureText(0x2001),
                                                      TemperatureText(0x2002), TemperatureText(0x2003),
                                                      TemperatureText(0x2004)}));
  ExpectNoEmptyFileAndNoGap(Log());
  EXPECT_LE(DataFileNames(Log()).size(), 2u);
}

// Frames cut short, broken by stray bytes or restarted by "#", garbage between
// frames, everything arriving in chunks of random size at random moments,
// pauses in the middle of frames included.
TEST_F(MonitorFaultTest, GarbageSplitAndTruncatedFramesInRandomChunks) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const std::string hex = "0123456789ABCDEFabcdef";
  static const char kGarbage[] = "xZ\r\n \t\x7f\x80\xff\x00-+.G";
  const std::string garbage(kGarbage, sizeof kGarbage - 1);
  std::string stream;
  std::vector<std::string> expected;
  for (unsigned raw = 0x1000; raw < 0x1000 + 300; ++raw) {
    switch (pick(4)) {
      case 0:  // stray bytes, hex digits among them, outside any frame
        for (int n = pick(6); n > 0; --n)
          stream += pick(3) ? garbage[pick(static_cast<int>(garbage.size()))] : hex[pick(22)];
        break;
      case 1: {  // a frame cut short: a new "#" or a stray byte ends it
        stream += '#';
        for (int n = 1 + pick(7); n > 0; --n) stream += hex[pick(22)];
        if (pick(2)) stream += garbage[pick(static_cast<int>(garbage.size()))];
        break;
      }
      default:
        break;
    }
    stream += platform::FormatC(pick(2) ? "#%04X" : "#%04x", raw);
    for (int n = 0; n < 4; ++n) stream += hex[pick(22)];
    expected.push_back(TemperatureText(raw));
  }

  TestPty pty;
  com1 = std::make_unique<ScopedEnvVar>("QUORREL_COM1", pty.SlavePath());
  StartSession();
  for (size_t pos = 0; pos < stream.size();) {
    const size_t n = std::min(stream.size() - pos, static_cast<size_t>(1 + pick(40)));
    pty.Write(std::string_view(stream).substr(pos, n));
    pos += n;
    QTest::qWait(pick(30) == 0 ? 300 : pick(15));
  }
  // The last frame has reached the shared buffer: Stop saves it with the rest.
  ASSERT_TRUE(WaitFor([&] {
    dlg->m_reader.Lock();
    const monitor::ReadingBuffer& buffer = dlg->m_reader.Shared();
    const bool last = buffer.Size() > 0 && logformat::FormatG6(buffer.At(0)->temperature) == expected.back();
    dlg->m_reader.Unlock();
    return last;
  }));
  StopSession();
  EXPECT_TRUE(prompts.All().empty());
  EXPECT_EQ(Temperatures(), expected);
}

TEST_F(MonitorFaultTest, PortInUseIsNotSharedWithAnotherProgram) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to open the port as an ordinary user";
  }
  TestPty pty;
  ::chmod(pty.SlavePath().c_str(), 0666);
  com1 = std::make_unique<ScopedEnvVar>("QUORREL_COM1", pty.SlavePath());
  StartSession();
  // An ordinary user's program cannot open the port while the session holds it.
  ChildProcess other({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", "/bin/sh",
                      "-c", "exec 3<>\"$0\" && echo opened", pty.SlavePath()},
                     "/", {}, dir.Path("other.out"));
  const int status = other.Wait(20000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << other.Output();
  EXPECT_NE(other.Output().find("busy"), std::string::npos) << other.Output();
  // The session is undisturbed.
  for (unsigned raw = 0x2000; raw < 0x2004; ++raw) pty.Write(platform::FormatC("#%04X0000", raw));
  ASSERT_TRUE(WaitFor([&] { return Temperatures().size() == 4; }));
  StopSession();
  EXPECT_TRUE(prompts.All().empty());
}

TEST_F(MonitorFaultTest, LogFolderRenamedDuringTheSessionKeepsItsFiles) {
  RunPyrosim({"--rate", "20"});
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0000")); }));
  const std::string renamed = dir.Path("renamed");
  std::filesystem::rename(Log(), renamed);
  ASSERT_TRUE(WaitFor([&] { return Exists(renamed + "/0002"); }));
  const int64_t stopMs = NowMs();
  StopSession();
  sim->Stop();
  EXPECT_TRUE(prompts.All().empty());
  EXPECT_FALSE(Exists(Log())) << "nothing goes to the old name";
  // dirinfo is written only after the reader runs: the click is the bound.
  ExpectEverySentReadingOnce(ExpectWholeLinesThatLoad(renamed), ReadPyrosimLog(SimLog()), startClickedMs,
                             stopMs);
}

TEST_F(MonitorFaultTest, FolderNameTooLongEndsStart) {
  std::string deep = dir.path();
  while (deep.size() < 5000) deep += "/" + std::string(200, 'd');
  const std::string cases[] = {
      dir.Path(std::string(300, 'n')),           // one name longer than a name can be
      dir.Path(std::string(300, 'n') + "/log"),  // the same, above the folder
      deep,                                      // a path longer than a path can be
  };
  OpenDialog();
  for (const std::string& path : cases) {
    SCOPED_TRACE(path.size());
    prompts.Clear();
    SetText(1003, path);
    Click(1);
    EXPECT_FALSE(dlg->m_session.m_recording);
    ASSERT_EQ(prompts.All().size(), 1u);
    EXPECT_EQ(prompts.All()[0].text, kChangeFailed);
    EXPECT_EQ(prompts.All()[0].caption, "Ошибка");
  }
  std::vector<std::string> made;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    made.push_back(std::filesystem::relative(e.path(), dir.path()));
  }
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made,
            (std::vector<std::string>{"config", "config/Quorrel", "config/Quorrel/Quorrel.reg", "start"}));
}

}  // namespace
}  // namespace testing_support
