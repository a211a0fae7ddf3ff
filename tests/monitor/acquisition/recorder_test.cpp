#include "monitor/acquisition/recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>

#include "logformat/logformat.h"
#include "platform/local_clock.h"
#include "platform/unique_fd.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ReadFileBytes;

namespace {

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A log folder held open, as a session holds it, while the current folder is
// somewhere else.
class RecorderTest : public ::testing::Test {
 protected:
  bool Write(const std::string& name, int32_t count) {
    return recorder.Write(folder.Get(), name, count, periodStart);
  }
  void Push(const SystemTime& t, double temperature) { buffer.PushBack({t, temperature}); }
  std::string File(const std::string& name) { return ReadFileBytes(log + "/" + name); }

  testing_support::ScopedTimeZone tz{"UTC0"};
  testing_support::TempDir dir;
  const std::string log = dir.Path("log");
  const bool made = std::filesystem::create_directories(log);
  platform::UniqueFd folder{::open(log.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  SystemTime periodStart = MakeSystemTime(2006, 3, 7, 9, 5, 0);
  ReadingBuffer buffer;
  Recorder recorder{buffer};
};

}  // namespace

TEST_F(RecorderTest, WritesTheNewestReadingsUnderThePeriodStart) {
  Push(MakeSystemTime(2006, 3, 7, 9, 4, 0), 1.0);  // older than the slice
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 250), 880.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 750), 883.5);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 1, 0), 0.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 21, 40, 567), -0.1);
  ASSERT_TRUE(folder.Valid());
  EXPECT_TRUE(Write("0000", 4));
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.25 880\r\n0.75 883.5\r\n1 0\r\n1000.57 -0.1\r\n");
  // Readings stamped before the period start take negative offsets.
  periodStart = MakeSystemTime(2006, 3, 7, 9, 22, 0);
  EXPECT_TRUE(Write("0001", 2));
  EXPECT_EQ(File("0001"), "7.3.2006 9:22:0\r\n-1019 0\r\n-19.433 -0.1\r\n");
  // An existing file is written anew, whole.
  EXPECT_TRUE(Write("0000", 1));
  EXPECT_EQ(File("0000"), "7.3.2006 9:22:0\r\n-19.433 -0.1\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000", "0001"}));
}

// A name taken by something that is not a regular file is refused at open,
// and what is there keeps its bytes: a link's target, a FIFO that no reader
// holds open (opening it does not wait).
TEST_F(RecorderTest, NameTakenByAnythingButAFileFails) {
  struct Fault {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  testing_support::WriteFileBytes(dir.Path("precious"), "keep me");
  const Fault faults[] = {
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"a link to a file",
       [&](const std::string& path) { ASSERT_EQ(symlink(dir.Path("precious").c_str(), path.c_str()), 0); }},
      {"a dangling link",
       [&](const std::string& path) { ASSERT_EQ(symlink(dir.Path("none").c_str(), path.c_str()), 0); }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
  };
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    fault.make(log + "/0000");
    EXPECT_FALSE(Write("0000", 1));
    std::filesystem::remove(log + "/0000");
  }
  EXPECT_EQ(ReadFileBytes(dir.Path("precious")), "keep me");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none")));
  EXPECT_TRUE(Write("0000", 1));  // once the way is clear
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n10 2\r\n");
}

// A write that fails after the header (a full disk, a file-size limit) leaves
// the part written; the next write of that name holds the whole file.
TEST_F(RecorderTest, WriteThatFailsLeavesThePartWritten) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  {
    // Room for the header line, not for the reading's.
    testing_support::ScopedFileSizeLimit limit(20);
    EXPECT_FALSE(Write("0000", 1));
  }
  EXPECT_EQ(File("0000").substr(0, 16), "7.3.2006 9:5:0\r\n");
  EXPECT_TRUE(Write("0000", 1));
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n10 2\r\n");
}

TEST_F(RecorderTest, RemovedFolderGetsNothing) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  testing_support::CurrentDirGuard cwd;
  ASSERT_EQ(chdir(log.c_str()), 0);
  ASSERT_EQ(rmdir(log.c_str()), 0);  // still held open, and the current folder
  EXPECT_FALSE(Write("0000", 1));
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
  periodStart = local(change - 20);  // 2:59:40, the first time round
  buffer.PushBack({local(change - 10, 250), 1.0}, change - 10);
  buffer.PushBack({local(change + 10), 2.0}, change + 10);      // 2:00:10, the second time round
  buffer.PushBack({local(change + 1800), 3.0}, change + 1800);  // 2:30:00, the second time round
  EXPECT_TRUE(Write("0000", 3));
  EXPECT_EQ(File("0000"), "25.10.2026 2:59:40\r\n10.25 1\r\n30 2\r\n1820 3\r\n");

  // A period start in the repeated hour reads back as its first pass, as the
  // viewer takes it: the offsets count from there.
  periodStart = local(change + 1805);
  buffer.PushBack({local(change + 1810), 4.0}, change + 1810);
  EXPECT_TRUE(Write("0001", 1));
  EXPECT_EQ(File("0001"), "25.10.2026 2:30:5\r\n3605 4\r\n");
  EXPECT_EQ(platform::ToCalendarTime(local(change + 1805)) + 3605, change + 1810);
}

TEST_F(RecorderTest, NumbersKeepTheirFullStopUnderARussianLocale) {
  testing_support::ScopedNumericLocale russian("ru_RU.UTF-8");
  if (!russian.ok()) GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 750), 883.5);
  EXPECT_TRUE(Write("0000", 1));
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.75 883.5\r\n");
}

TEST(SaveTimerMilliseconds, IntervalToTimerPeriod) {
  // Below one second (a stored 0 or a negative number) counts as one second.
  const std::pair<int, int> cases[] = {{300, 300000}, {1, 1000},          {0, 1000},
                                       {-1, 1000},    {INT_MAX, INT_MAX}, {2147483, 2147483000}};
  for (const auto& [seconds, ms] : cases) EXPECT_EQ(SaveTimerMilliseconds(seconds), ms) << seconds;
}
