// quorrel-record as a program: against the simulated pyrometer on a
// pseudo-terminal, without a display, ended by signals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "logformat/logformat.h"
#include "logformat/notes_file.h"
#include "platform/cp1251.h"
#include "tests/monitor/station/station_world.h"
#include "tests/monitor/ui/log_check.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/record_lines.h"
#include "tests/support/sent_frames.h"
#include "tests/support/temp_dir.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

// dirinfo is written after the port opens and the reader runs: frames sent
// up to this long before its time may already be recorded.
constexpr int64_t kOpenToCommentMs = 3000;

int64_t MtimeMs(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// Every frame sent while the port was open is in the folder exactly once:
// a run of the frames before the unplug from the start on, and a run of
// those after it from the reopening on, up to the last second before the end.
void ExpectEveryFrameAroundUnplug(const std::string& log, const std::vector<SentFrame>& sent, int64_t startMs,
                                  int64_t stopMs) {
  const auto [before, after] = SplitAtGap(sent);
  ASSERT_FALSE(after.empty()) << "no gap in what pyrosim sent";
  const int64_t backMs = *SentMilliseconds(after.front());
  std::vector<LoggedReading> loggedBefore, loggedAfter;
  for (const LoggedReading& r : LoadWithViewer(log))
    (r.ms < backMs ? loggedBefore : loggedAfter).push_back(r);
  ASSERT_GE(loggedBefore.size(), 10u);
  ASSERT_GE(loggedAfter.size(), 10u);
  // Before the unplug: from the port's opening on; the frame that the unplug
  // cut off may be missing.
  ExpectEverySentReadingOnce(loggedBefore, before, startMs, *SentMilliseconds(before.back()) + 1,
                             startMs - kOpenToCommentMs);
  // After it: reopened within a few seconds, nothing missing from there on.
  const std::vector<LoggedReading> frames = *SentReadings(after);
  const SentRun run = LongestRun(loggedAfter, frames);
  ASSERT_EQ(run.length, loggedAfter.size()) << "the readings after the plug-back are not one run of frames";
  EXPECT_LT(frames[run.first].ms - backMs, 5000);
  for (size_t k = run.first + run.length; k < frames.size(); ++k) {
    ASSERT_GT(frames[k].ms, stopMs - 1500) << "frame " << k << " after the plug-back is missing";
  }
}

bool WaitUntilExists(const std::string& path, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

bool HasRecord(const std::string& output, const std::string& start) {
  const std::vector<std::string> records = RecordTexts(output);
  return std::any_of(records.begin(), records.end(),
                     [&](const std::string& t) { return t.starts_with(start); });
}

// The acceptance run: a missing folder made, the device unplugged and back,
// saves that fail and then succeed, and SIGTERM.
TEST(QuorrelRecord, KeepsEveryFrameAcrossUnplugFailedSaveAndSigterm) {
  TempDir dir;
  const StationWorld world(dir.Path("world"));
  const std::string link = dir.Path("ttyUSB0");
  PyrosimProcess sim({"--rate", "20", "--link", link, "--unplug-after", "3", "--plug-back-after", "2",
                      "--log", dir.Path("sent")});
  auto recorder = world.Run(
      {"--device", link, "--interval", "1", "--folder", world.Log(), "--comment", "Печь 1\nобразец A"});
  ASSERT_TRUE(recorder->WaitForOutput("Quorrel: recording into ", 30000)) << recorder->Output();
  const int64_t startMs = MtimeMs(world.Log() + "/dirinfo");
  EXPECT_EQ(ReadFileBytes(world.Log() + "/dirinfo"), platform::Utf8ToCp1251("Печь 1\r\r\nобразец A"));

  ASSERT_TRUE(recorder->WaitForOutput("serial device back", 30000)) << recorder->Output();
  std::this_thread::sleep_for(1500ms);
  // A folder in the way of the next data file: the saves fail, keep their
  // readings and the number, until it goes.
  const size_t next = DataFileNames(world.Log()).size();
  std::vector<std::string> blocked;
  for (size_t n = next; n < next + 2; ++n) {
    const std::string path = world.Log() + "/" + logformat::DataFileName(static_cast<int>(n));
    if (::mkdir(path.c_str(), 0755) == 0) blocked.push_back(path);
  }
  ASSERT_TRUE(recorder->WaitForOutput("could not save the readings", 30000)) << recorder->Output();
  std::this_thread::sleep_for(1500ms);
  for (const std::string& path : blocked) ASSERT_EQ(::rmdir(path.c_str()), 0) << path;
  ASSERT_TRUE(recorder->WaitForOutput("readings saved again", 30000)) << recorder->Output();
  std::this_thread::sleep_for(1500ms);

  const int64_t stopMs = NowMs();
  recorder->Signal(SIGTERM);
  const int status = recorder->Wait(30000);
  sim.Stop();
  const std::string output = recorder->Output();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << output;

  ExpectNoEmptyFileAndNoGap(world.Log());
  ExpectEveryFrameAroundUnplug(world.Log(), ReadPyrosimLog(dir.Path("sent")), startMs, stopMs);
  // The session's record: one line each, in order.
  for (const char* line :
       {"recording into ", "serial device lost: ", "serial device back: ", "saved ",
        "could not save the readings to data file ", "readings saved again", "recording stopped"}) {
    EXPECT_TRUE(HasRecord(output, line)) << line << "\n" << output;
  }
  EXPECT_LT(output.find("serial device lost"), output.find("serial device back"));
  EXPECT_LT(output.find("readings saved again"), output.find("recording stopped"));
  // The recorder never asks: the missing folder was made, as Yes does.
  EXPECT_NE(output.find("answered Yes"), std::string::npos) << output;
}

// Notes from `quorrel-record --note` reach the running recorder's folder at
// once; a limit crossed by the pyrometer goes on its record.
TEST(QuorrelRecord, NotesFromTheCommandLineAndAnAlarm) {
  TempDir dir;
  const StationWorld world(dir.Path("world"));
  std::filesystem::create_directories(world.Log());
  // Nobody to take the note yet: said, and exit 1.
  auto early = world.Run({"--note", "too early"});
  EXPECT_EQ(WEXITSTATUS(early->Wait(30000)), 1) << early->Output();
  EXPECT_NE(early->Output().find("no running quorrel-record"), std::string::npos) << early->Output();

  PyrosimProcess sim({"--rate", "20", "--constant", "12732"});  // 1000.0 °C
  auto recorder = world.Run(
      {"--device", sim.Device(), "--interval", "600", "--folder", world.Log(), "--high-limit", "990"});
  ASSERT_TRUE(recorder->WaitForOutput("quorrel-record --note TEXT adds one", 30000)) << recorder->Output();
  // Only its owner can reach the socket.
  struct stat st {};
  ASSERT_EQ(::stat((world.root + "/run/quorrel-record.socket").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(ReadFileBytes(world.Log() + "/limits"), "high 990\n");

  auto note = world.Run({"--note", "шихта\tзагружена"});
  EXPECT_EQ(WEXITSTATUS(note->Wait(30000)), 0) << note->Output();
  EXPECT_NE(note->Output().find("ok"), std::string::npos) << note->Output();
  // On the disk when --note returns, before any save.
  const logformat::NotesRead notes = logformat::ParseNotes(ReadFileBytes(world.Log() + "/notes"));
  ASSERT_EQ(notes.notes.size(), 1u);
  EXPECT_EQ(notes.notes[0].text, "шихта загружена");
  EXPECT_LT(std::abs(notes.notes[0].calendarMs - NowMs()), 10000);
  EXPECT_TRUE(DataFileNames(world.Log()).empty());

  ASSERT_TRUE(recorder->WaitForOutput("alarm: temperature 1000.0 °C above the high limit 990 °C", 30000))
      << recorder->Output();
  recorder->Signal(SIGTERM);
  const int status = recorder->Wait(30000);
  sim.Stop();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << recorder->Output();
  // Gone with the recorder: the next --note finds nobody.
  EXPECT_NE(::stat((world.root + "/run/quorrel-record.socket").c_str(), &st), 0);
}

// SIGINT and SIGHUP end the recording like SIGTERM, with the last save.
TEST(QuorrelRecord, SigintAndSighupMakeTheLastSave) {
  for (const int sig : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    const StationWorld world(dir.Path("world"));
    std::filesystem::create_directories(world.Log());
    PyrosimProcess sim({"--rate", "20", "--log", dir.Path("sent")});
    // A save interval far off: every reading is in the last save's file.
    auto recorder = world.Run({"--device", sim.Device(), "--interval", "600", "--folder", world.Log()});
    ASSERT_TRUE(recorder->WaitForOutput("recording into", 30000)) << recorder->Output();
    const int64_t startMs = MtimeMs(world.Log() + "/dirinfo");
    std::this_thread::sleep_for(2s);
    const int64_t stopMs = NowMs();
    recorder->Signal(sig);
    const int status = recorder->Wait(30000);
    sim.Stop();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << recorder->Output();
    EXPECT_EQ(DataFileNames(world.Log()), std::vector<std::string>{"0000"});
    ExpectEverySentReadingOnce(LoadWithViewer(world.Log()), ReadPyrosimLog(dir.Path("sent")), startMs, stopMs,
                               startMs - kOpenToCommentMs);
  }
}

// The command line: help and version on stdout, a usage error exits 64, all
// without a display; a port that cannot be opened ends the program with 1,
// so that a service manager starts it again.
TEST(QuorrelRecord, CommandLineAndStartFailures) {
  TempDir dir;
  const StationWorld world(dir.Path("world"));
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string output;
  };
  const Case cases[] = {
      {{"--help"}, 0, "--mqtt-credentials <FILE>"},
      {{"--version"}, 0, "quorrel-record 1.0.0.1\n"},
      {{"--bogus"}, 64, "Unknown option 'bogus'"},
      {{"--speed", "fast"}, 64, "--speed: not a line speed"},
      {{"--interval", "0"}, 64, "--interval: a whole number of seconds, at least 1"},
      {{"extra"}, 64, "unexpected argument \"extra\""},
      {{"--folder", world.Log(), "--device", dir.Path("no-such-device")}, 1, "Не удалось открыть порт!"},
      {{"--folder", world.Log(), "--mqtt", "http://host/topic"}, 1, "mqtt:// or mqtts://"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    auto recorder = world.Run(c.args);
    const int status = recorder->Wait(30000);
    ASSERT_TRUE(WIFEXITED(status)) << recorder->Output();
    EXPECT_EQ(WEXITSTATUS(status), c.exit) << recorder->Output();
    EXPECT_NE(recorder->Output().find(c.output), std::string::npos) << recorder->Output();
  }
}

// Quorrel --start, as a desktop autostart entry runs it: a session with the
// stored settings as soon as the window shows, ended by SIGTERM with the
// last save.
TEST(QuorrelStart, RecordsWithTheStoredSettingsAtOnce) {
  TempDir dir;
  const StationWorld world(dir.Path("world"));
  std::filesystem::create_directories(world.root + "/config/Quorrel");
  std::filesystem::create_directories(world.Log());
  PyrosimProcess sim({"--rate", "20", "--log", dir.Path("sent")});
  WriteFileBytes(world.root + "/config/Quorrel/Quorrel.reg",
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n\"BaudRate\"=dword:00002580\n"
                 "\"PortNumber\"=dword:00000001\n\"TimeBetweenSaving\"=dword:00000001\n\"SavingPath\"=\"" +
                     world.Log() + "\"\n\"DevicePath1\"=\"" + sim.Device() + "\"\n\n");
  std::vector<std::pair<std::string, std::string>> env = world.Environment();
  for (auto& [name, value] : env) {
    if (name == "QT_QPA_PLATFORM") value = "offscreen";  // a window, on no screen
  }
  ChildProcess monitor({QUORREL_PATH, "--start"}, world.root, env, world.root + "/output");
  ASSERT_TRUE(WaitUntilExists(world.Log() + "/0001", 30000)) << monitor.Output();
  monitor.Signal(SIGTERM);
  const int status = monitor.Wait(30000);
  sim.Stop();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
  EXPECT_GE(LoadWithViewer(world.Log()).size(), 20u);
}

}  // namespace
}  // namespace testing_support
