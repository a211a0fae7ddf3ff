// The recorder's parts in this process: its command line, its answers, and
// a session that goes past data file "9999".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <thread>

#include "monitor/core/station/station.h"
#include "monitor/core/station/station_options.h"
#include "monitor/core/station/station_prompts.h"
#include "tests/monitor/ui/log_check.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pty.h"

namespace testing_support {
namespace {

using monitor::station::CommandLine;

// ParseCommandLine takes the whole argument list including the program name, so one is put in
// front.
CommandLine Parse(QStringList args) {
  args.prepend(QStringLiteral("quorrel-record"));
  return monitor::station::ParseCommandLine(args);
}

TEST(StationCommandLine, OptionsAndTheirDefaults) {
  const CommandLine all = Parse({"--device", "/dev/ttyUSB0", "--speed=19200", "--interval", "60", "--folder",
                                 "/srv/log", "--comment", "Печь", "--mqtt", "mqtt://h/t", "--mqtt-ca",
                                 "ca.pem", "--mqtt-credentials", "cred"});
  // On failure, text holds the parser's message.
  ASSERT_EQ(all.outcome, CommandLine::Outcome::Run) << all.text;
  EXPECT_EQ(all.options.device, "/dev/ttyUSB0");
  EXPECT_EQ(all.options.speed, 19200);
  EXPECT_EQ(all.options.interval, 60);
  EXPECT_EQ(all.options.folder, "/srv/log");
  EXPECT_EQ(all.options.comment, "Печь");
  EXPECT_EQ(all.options.mqttUrl, "mqtt://h/t");
  EXPECT_EQ(all.options.mqttCa, "ca.pem");
  EXPECT_EQ(all.options.mqttCredentials, "cred");

  // Missing, or empty as a unit's options file leaves them: the stored settings.
  for (const QStringList& args :
       {QStringList{},
        QStringList{"--device=", "--speed=", "--interval=", "--folder=", "--mqtt=", "--comment="}}) {
    // Empty values such as "--device=" count as absent: each option tests false, so the stored
    // settings apply.
    const CommandLine none = Parse(args);
    ASSERT_EQ(none.outcome, CommandLine::Outcome::Run) << none.text;
    EXPECT_FALSE(none.options.device || none.options.speed || none.options.interval || none.options.folder ||
                 none.options.mqttUrl);
    EXPECT_EQ(none.options.comment, "");
  }
  // A zero speed, a speed with trailing letters, a negative interval, and an option missing its
  // value are each usage errors.
  EXPECT_EQ(Parse({"--speed", "0"}).outcome, CommandLine::Outcome::UsageError);
  EXPECT_EQ(Parse({"--speed", "9600baud"}).outcome, CommandLine::Outcome::UsageError);
  EXPECT_EQ(Parse({"--interval", "-5"}).outcome, CommandLine::Outcome::UsageError);
  EXPECT_EQ(Parse({"--folder"}).outcome, CommandLine::Outcome::UsageError);
}

TEST(StationPrompts, AnswersWithoutAsking) {
  int rescued = 0;
  // The callback counts how often StationPrompts gives up on a failed save.
  monitor::station::StationPrompts prompts([&] { ++rescued; });
  // A yes-or-no question is always answered Yes.
  EXPECT_TRUE(prompts.AskYesNo("earlier recording?", "Предупреждение", platform::MessageIcon::Exclamation));
  // A failed last save: tried again twice, then rescued and given up.
  EXPECT_TRUE(prompts.AskRetryCancel("failed", "Ошибка", platform::MessageIcon::Error));
  EXPECT_TRUE(prompts.AskRetryCancel("failed", "Ошибка", platform::MessageIcon::Error));
  EXPECT_EQ(rescued, 0);
  // The third retry-or-cancel question in a row answers Cancel and runs the callback exactly once.
  EXPECT_FALSE(prompts.AskRetryCancel("failed", "Ошибка", platform::MessageIcon::Error));
  EXPECT_EQ(rescued, 1);
  // Line breaks, "\r\n" counted as one, become "; ". A non-empty caption goes first, followed by
  // ": ".
  EXPECT_EQ(monitor::station::OneLine("Не удалось открыть порт!\n/dev/x: No such file", ""),
            "Не удалось открыть порт!; /dev/x: No such file");
  EXPECT_EQ(monitor::station::OneLine("a\r\nb", "Ошибка"), "Ошибка: a; b");
}

// Standard error into a file while the object lives.
class CapturedStderr {
 public:
  // Keeps a duplicate of the real stderr, then puts the truncated capture file in place of
  // descriptor 2 and closes the extra descriptor.
  explicit CapturedStderr(const std::string& path) : path_(path), saved_(::dup(STDERR_FILENO)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  // Puts the saved stderr back and closes its duplicate.
  ~CapturedStderr() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // Can be read while the capture is still on, so failure messages show what was written so far.
  std::string Text() const { return ReadFileBytes(path_); }

 private:
  std::string path_;
  int saved_;
};

// Runs the Qt event loop in short slices until the condition holds, or returns false after the
// timeout. The recorder's reading and saving only happen while events are processed here.
template <typename Condition>
bool RunUntil(Condition condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Past "9999" the session goes on in a new folder beside the first, with
// its own dirinfo, numbered from "0000"; a name an earlier run took is
// passed over and left as it was. Nothing is asked and no reading is lost.
TEST(Station, GoesOnInANewFolderPastTheLastNumber) {
  int argc = 1;
  char name[] = "station_test";
  char* argv[] = {name, nullptr};
  // QCoreApplication keeps argc and argv, so both live on the stack for the whole test.
  QCoreApplication app(argc, argv);
  TempDir dir;
  // Keeps the recorder's stored settings inside the temporary folder.
  const ScopedEnvVar config("XDG_CONFIG_HOME", dir.Path("config").c_str());
  const std::string log = dir.Path("furnace");
  std::filesystem::create_directories(log);
  // "-2" already exists with an earlier run's file, so the folder after "furnace" must be "-3".
  std::filesystem::create_directories(log + "-2");
  WriteFileBytes(log + "-2/0000", "earlier run");
  // Captures stderr before the recorder starts, so all of its messages land in the file.
  CapturedStderr err(dir.Path("stderr"));
  TestPty pty;

  monitor::station::StationPrompts prompts;
  monitor::station::Station recorder(prompts, nullptr);
  monitor::station::StationOptions options;
  options.device = pty.SlavePath();
  options.interval = 1;
  // Given with a trailing separator, while Folder() later reports the new folder without one.
  options.folder = log + "/";
  options.comment = "Печь 2";
  ASSERT_TRUE(recorder.Start(options)) << err.Text();
  // The next save writes data file "9999", which is the last number before a new folder.
  recorder.Session().m_fileNumber = 9999;
  pty.Write("#2B5C0000");  // 836.8 °C
  // The interval is 1 second, so each reading is followed by waiting for the file it should
  // produce.
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(log + "/9999"); }, 20000)) << err.Text();
  pty.Write("#2B660000");
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(log + "-3/0000"); }, 20000)) << err.Text();
  pty.Write("#2B700000");
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(log + "-3/0001"); }, 20000)) << err.Text();
  recorder.Stop();

  EXPECT_EQ(recorder.Folder(), log + "-3");
  EXPECT_EQ(ReadFileBytes(log + "-2/0000"), "earlier run");
  EXPECT_FALSE(std::filesystem::exists(log + "-2/dirinfo"));
  // The new folder gets the same dirinfo as the first one, and "-2" gets none.
  EXPECT_EQ(ReadFileBytes(log + "-3/dirinfo"), ReadFileBytes(log + "/dirinfo"));
  // "9999" alone has no "0000" before it to load from: read as it is.
  const std::string last = ReadFileBytes(log + "/9999");
  // The reading was saved as the file's last line, ending in CRLF.
  EXPECT_TRUE(last.ends_with(" 836.8\r\n")) << last;
  std::vector<std::string> temperatures;
  // The two later readings are exactly what "-3" holds, so none was lost across the change of
  // folder.
  for (const LoggedReading& r : LoadWithViewer(log + "-3")) temperatures.push_back(r.temperature);
  EXPECT_EQ(temperatures, (std::vector<std::string>{"837.8", "838.8"}));
  // The change of folder is announced on stderr with the new path.
  EXPECT_NE(err.Text().find("recording goes on in " + log + "-3"), std::string::npos) << err.Text();
}

}  // namespace
}  // namespace testing_support
