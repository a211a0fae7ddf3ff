#include "monitor/acquisition/recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/c_numbers.h"
#include "platform/local_clock.h"
#include "logformat/logformat.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ReadFileBytes;

namespace {

// Records the timer calls and answers the file-name dialog from a queue.
class TestHost final : public RecorderHost {
 public:
  std::vector<std::string> events;
  std::deque<std::optional<std::string>> names;

  void ArmTimer(int id, int ms) override { events.push_back(platform::FormatC("arm %d %d", id, ms)); }
  void KillTimer(int id) override { events.push_back(platform::FormatC("kill %d", id)); }
  std::optional<std::string> AskFileName() override {
    events.push_back("ask");
    if (names.empty()) return std::nullopt;
    std::optional<std::string> name = names.front();
    names.pop_front();
    return name;
  }
};

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class RecorderTest : public ::testing::Test {
 protected:
  RecorderTest() {
    std::filesystem::create_directories(log);
    EXPECT_EQ(chdir(log.c_str()), 0);
    recorder.m_periodStart = MakeSystemTime(2006, 3, 7, 9, 5, 0);
  }

  testing_support::ScopedTimeZone tz{"UTC0"};
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard cwd;
  const std::string log = dir.Path("log");
  platform::ManualClock clock;
  platform::ScopedClock scopedClock{clock};
  ReadingBuffer buffer;
  int interval = 300;
  TestHost host;
  Recorder recorder{buffer, interval, host};

  void Push(const SystemTime& t, double temperature) { buffer.PushBack({t, temperature}); }
  std::string File(const std::string& name) { return ReadFileBytes(log + "/" + name); }
};

}  // namespace

TEST_F(RecorderTest, WritesEveryUnsavedReadingUnderThePeriodStart) {
  // The session's first reading is written like every other.
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 250), 880.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 750), 883.5);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 1, 0), 0.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 21, 40, 567), -0.1);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 25, 0, 789));

  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.25 880\r\n0.75 883.5\r\n1 0\r\n1000.57 -0.1\r\n");
  EXPECT_EQ(recorder.m_lastSaved, buffer.At(0));
  EXPECT_EQ(recorder.m_fileNumber, 1);
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 25, 0));
  EXPECT_EQ(host.events, (std::vector<std::string>{"kill 2", "arm 2 300000"}));

  // The next file starts after the newest reading written, under the new period start.
  Push(MakeSystemTime(2006, 3, 7, 9, 24, 59, 900), 1.5);  // began before the save, arrived after
  Push(MakeSystemTime(2006, 3, 7, 9, 25, 2, 5), 2.5);
  interval = 60;  // read at every arming
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0001"), "7.3.2006 9:25:0\r\n-0.1 1.5\r\n2.005 2.5\r\n");
  EXPECT_EQ(host.events.back(), "arm 2 60000");
}

TEST_F(RecorderTest, NothingNewWritesNoFileAndKeepsTheNumber) {
  // No reading at all: no file, no timer call; the period moves on.
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0, 500));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(Files(log).empty());
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 6, 0));

  Push(MakeSystemTime(2006, 3, 7, 9, 6, 1), 900.0);
  EXPECT_TRUE(recorder.SaveReadings());
  ASSERT_EQ(recorder.m_fileNumber, 1);

  // Two saves without a reading between them (a silence, an unplugged
  // pyrometer): neither leaves a file or uses up a number.
  host.events.clear();
  for (int minute : {10, 15}) {
    clock.Set(MakeSystemTime(2006, 3, 7, 9, minute, 0, 500));
    EXPECT_TRUE(recorder.SaveReadings());
  }
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000"}));
  EXPECT_EQ(recorder.m_fileNumber, 1);
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 15, 0));

  // The readings after the silence take the next number, timed from the last save.
  Push(MakeSystemTime(2006, 3, 7, 9, 15, 3, 250), 910.0);
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0001"), "7.3.2006 9:15:0\r\n3.25 910\r\n");
}

// A save whose file fails keeps the file's number and its readings; once the
// fault is gone, the same name holds them, each once.
TEST_F(RecorderTest, FailedFileIsWrittenAgainUnderTheSameNumber) {
  struct Fault {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // A link or a FIFO in the way is refused at open: the link's target keeps
  // its bytes, and opening the FIFO does not wait for a reader.
  testing_support::WriteFileBytes(dir.Path("precious"), "keep me");
  const Fault faults[] = {
      {"the name is taken by a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"a link to a file", [&](const std::string& path) { ASSERT_EQ(symlink(dir.Path("precious").c_str(), path.c_str()), 0); }},
      {"a dangling link", [&](const std::string& path) { ASSERT_EQ(symlink(dir.Path("none").c_str(), path.c_str()), 0); }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    for (const auto& e : std::filesystem::directory_iterator(log)) std::filesystem::remove_all(e.path());
    buffer.Clear();
    recorder.m_lastSaved = nullptr;
    recorder.m_fileNumber = 0;
    recorder.m_periodStart = MakeSystemTime(2006, 3, 7, 9, 5, 0);
    Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
    Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
    fault.make(log + "/0000");
    host.events.clear();
    clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0));
    EXPECT_FALSE(recorder.SaveReadings());
    EXPECT_EQ(recorder.m_fileNumber, 0);
    EXPECT_EQ(recorder.m_lastSaved, nullptr);
    EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 6, 0));
    EXPECT_EQ(host.events, (std::vector<std::string>{"kill 2", "arm 2 300000"}));

    std::filesystem::remove(log + "/0000");
    Push(MakeSystemTime(2006, 3, 7, 9, 6, 30), 3.0);
    clock.Set(MakeSystemTime(2006, 3, 7, 9, 7, 0));
    EXPECT_TRUE(recorder.SaveReadings());
    EXPECT_EQ(File("0000"), "7.3.2006 9:6:0\r\n-60 1\r\n-50 2\r\n30 3\r\n");
    EXPECT_EQ(Files(log), (std::vector<std::string>{"0000"}));
    EXPECT_EQ(recorder.m_fileNumber, 1);
    EXPECT_EQ(recorder.m_lastSaved, buffer.At(0));
  }
  EXPECT_EQ(ReadFileBytes(dir.Path("precious")), "keep me");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none")));
}

// A write that fails after the header (a full disk, a file-size limit)
// leaves a partial file; the next save writes it again whole.
TEST_F(RecorderTest, WriteThatFailsIsWrittenAgainWhole) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0));
  {
    // Room for the header line, not for the reading's.
    testing_support::ScopedFileSizeLimit limit(20);
    EXPECT_FALSE(recorder.SaveReadings());
  }
  EXPECT_EQ(File("0000").substr(0, 16), "7.3.2006 9:5:0\r\n");
  EXPECT_EQ(recorder.m_lastSaved, nullptr);
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 6, 0));

  clock.Set(MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0000"), "7.3.2006 9:6:0\r\n-50 2\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000"}));
}

TEST_F(RecorderTest, RemovedFolderGetsNothingAndEverySaveFails) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  ASSERT_EQ(rmdir(log.c_str()), 0);  // still the current folder

  for (int save = 0; save < 2; ++save) {
    EXPECT_FALSE(recorder.SaveReadings());
    EXPECT_EQ(recorder.m_lastSaved, nullptr);
  }
  EXPECT_EQ(recorder.m_fileNumber, 0);
  EXPECT_TRUE(Files(dir.path()).empty());  // nothing went anywhere else
}

// Offsets are the time elapsed between the calendar seconds, so readings on
// both sides of the hour the clocks go back keep their order and spacing.
TEST_F(RecorderTest, OffsetsAcrossTheAutumnChangeAreElapsedTime) {
  testing_support::ScopedTimeZone berlin("Europe/Berlin");
  // 25 Oct 2026: 03:00 CEST becomes 02:00 CET at 01:00 UTC.
  const platform::CalendarTime change = 1792890000;
  const auto local = [](platform::CalendarTime t, int ms = 0) {
    platform::SystemTime out;
    EXPECT_TRUE(platform::BreakDownLocal(t, out));
    out.wDayOfWeek = 0;
    out.wMilliseconds = static_cast<uint16_t>(ms);
    return out;
  };
  recorder.m_periodStart = local(change - 20);  // 2:59:40, the first time round
  buffer.PushBack({local(change - 10, 250), 1.0}, change - 10);
  buffer.PushBack({local(change + 10), 2.0}, change + 10);      // 2:00:10, the second time round
  buffer.PushBack({local(change + 1800), 3.0}, change + 1800);  // 2:30:00, the second time round
  clock.SetInstant(change + 1805);
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0000"), "25.10.2026 2:59:40\r\n10.25 1\r\n30 2\r\n1820 3\r\n");

  // A period start in the repeated hour reads back as its first pass, as the
  // viewer takes it: the offsets count from there.
  EXPECT_EQ(recorder.m_periodStart, local(change + 1805));
  buffer.PushBack({local(change + 1810), 4.0}, change + 1810);
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0001"), "25.10.2026 2:30:5\r\n3605 4\r\n");
  EXPECT_EQ(platform::ToCalendarTime(local(change + 1805)) + 3605, change + 1810);
}

TEST_F(RecorderTest, AfterFile9999TheTypedNameIsAskedForEverySave) {
  recorder.m_fileNumber = 9999;
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("9999"), "7.3.2006 9:5:0\r\n0 1\r\n10 2\r\n");
  EXPECT_EQ(recorder.m_fileNumber, 10000);

  // Nothing new: no question.
  host.events.clear();
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_TRUE(host.events.empty());

  // OK with a name: the file in the log folder, in the normal format.
  Push(MakeSystemTime(2006, 3, 7, 9, 6, 10), 3.0);
  host.names = {std::string("extra")};
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("extra"), "7.3.2006 9:6:0\r\n10 3\r\n");
  EXPECT_EQ(host.events, (std::vector<std::string>{"kill 2", "ask", "arm 2 300000"}));

  // Cancel: nothing written, nothing moves, the timer runs again.
  Push(MakeSystemTime(2006, 3, 7, 9, 7, 10), 4.0);
  const Reading* marker = recorder.m_lastSaved;
  host.names = {std::nullopt};
  host.events.clear();
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 8, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(host.events, (std::vector<std::string>{"kill 2", "ask", "arm 2 300000"}));
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_EQ(recorder.m_lastSaved, marker);

  // An empty name cannot be created.
  host.names = {std::string()};
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 9, 0));
  EXPECT_FALSE(recorder.SaveReadings());
  EXPECT_EQ(recorder.m_lastSaved, marker);
  EXPECT_EQ(recorder.m_fileNumber, 10000);

  host.names = {std::string("later")};
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("later"), "7.3.2006 9:9:0\r\n-110 4\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"9999", "extra", "later"}));
}

TEST(SaveTimerMilliseconds, IntervalToTimerPeriod) {
  // Below one second (a stored 0 or a negative number) counts as one second.
  const std::pair<int, int> cases[] = {{300, 300000}, {1, 1000},          {0, 1000},
                                       {-1, 1000},    {INT_MAX, INT_MAX}, {2147483, 2147483000}};
  for (const auto& [seconds, ms] : cases) EXPECT_EQ(SaveTimerMilliseconds(seconds), ms) << seconds;
}

TEST_F(RecorderTest, NumbersKeepTheirFullStopUnderARussianLocale) {
  testing_support::ScopedNumericLocale russian("ru_RU.UTF-8");
  if (!russian.ok()) GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 750), 883.5);
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.75 883.5\r\n");
}
